#pragma once
// A row a posting run reads once per key, for what nothing of the run changes (a party's
// currency accounts, a bank's account): the statement, `:id` bound to the key, is stepped on
// the key's first use and its row kept, instead of being joined again for every document.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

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
RunLookup<std::optional<int64_t>> liveAccounts(db::Database& db);

// The live ledger account a row of `table` names in `column`, by the row's `key`: a bank's
// (Bank, BankID, BankGLAccountID), a tax's (Tax, TaxID, TaxGLAccountID). An account 0 is none.
RunLookup<std::optional<int64_t>> accountsOf(db::Database& db, const std::string& table, const std::string& key,
                                             const std::string& column);

// A currency's rate and its live accounts in `columns` (ARGLAccountID, …; 0 is none), in that
// order: by the currency's identifier, or, where `party` names one ("Customer", "Vendor"), by
// the party's identifier through the party's currency. `found`: the currency or party is there.
struct CurrencyAccounts {
    bool found = false;
    double rate = 0;
    std::vector<std::optional<int64_t>> accounts;
    std::optional<int64_t> account(size_t i) const { return i < accounts.size() ? accounts[i] : std::nullopt; }
};
RunLookup<CurrencyAccounts> currencyAccounts(db::Database& db, const std::vector<std::string>& columns,
                                             const std::string& party = {});

}  // namespace core
