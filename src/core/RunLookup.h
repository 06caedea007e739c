#pragma once
// A row a posting run reads once per key, for what nothing of the run changes (a party's
// currency accounts, a bank's account): the statement, `:id` bound to the key, is stepped on
// the key's first use and its row kept, instead of being joined again for every document.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/db/Database.h"

namespace core {

template <class Row> class RunLookup {
public:
    // `read` makes the kept row from the statement's row; a key without a row (or none) gives
    // Row{}.
    RunLookup(db::Database& db, const std::string& sql, std::function<Row(const db::Statement&)> read)
        : st_(db, sql), read_(std::move(read))
    {}

    const Row& of(std::optional<int64_t> key)
    {
        if (!key) return none_;
        const auto found = rows_.find(*key);
        if (found != rows_.end()) return found->second;
        st_.bind(":id", *key);
        Row row = st_.step() ? read_(st_) : Row{};
        st_.reset();
        return rows_.emplace(*key, std::move(row)).first->second;
    }

private:
    db::Statement st_;
    std::function<Row(const db::Statement&)> read_;
    std::unordered_map<int64_t, Row> rows_;
    const Row none_{};
};

// An account by its identifier, while it is not deleted.
inline RunLookup<std::optional<int64_t>> liveAccounts(db::Database& db)
{
    return {db, "SELECT GLAccountID FROM GLAccnt WHERE GLAccountID = :id AND DeletedAt IS NULL",
            [](const db::Statement& a) { return std::optional<int64_t>(a.getInt64(0)); }};
}

// A tax's ledger account by the tax's identifier, while the account is not deleted.
inline RunLookup<std::optional<int64_t>> taxAccounts(db::Database& db)
{
    return {db,
            "SELECT G.GLAccountID FROM Tax T\n"
            "JOIN GLAccnt G ON G.GLAccountID = T.TaxGLAccountID AND G.DeletedAt IS NULL\n"
            "WHERE T.TaxID = :id",
            [](const db::Statement& t) { return std::optional<int64_t>(t.getInt64(0)); }};
}

// A bank's ledger account by the bank's identifier, while the account is not deleted.
inline RunLookup<std::optional<int64_t>> bankAccounts(db::Database& db)
{
    return {db,
            "SELECT GB.GLAccountID FROM Bank B\n"
            "JOIN GLAccnt GB ON GB.GLAccountID = B.BankGLAccountID AND GB.DeletedAt IS NULL\n"
            "WHERE B.BankID = :id",
            [](const db::Statement& b) {
                const int64_t account = b.getInt64(0);
                return account ? std::optional<int64_t>(account) : std::nullopt;  // 0 is none
            }};
}

}  // namespace core
