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
#include "platform/db/StagedRows.h"

namespace core {

// The statement of a lookup ("SELECT … FROM t … WHERE … :id …") over the keys staged as `:keys`:
// each row with its key last, the keys driving.
std::string batchSql(const std::string& sql);

template <class Row> class RunLookup {
public:
    // `read` makes the kept row from the statement's row; a key without a row (or none) gives
    // Row{}.
    RunLookup(db::Database& db, const std::string& sql, std::function<Row(const db::Statement&)> read)
        : db_(db), sql_(sql), st_(db, sql), read_(std::move(read))
    {}

    // Reads the rows of the keys not read yet in one statement, ahead of the documents that ask
    // for them (a chunk's items or parties), in place of a statement per key as each is first
    // asked for.
    void expect(const std::vector<int64_t>& keys)
    {
        db::StagedRows wanted(1);
        std::vector<int64_t> added;
        for (int64_t k : keys)
            if (rows_.emplace(k, Row{}).second) {  // none unless the statement finds its row
                wanted.add(k);
                added.push_back(k);
            }
        if (wanted.empty()) return;
        if (!batch_) batch_.emplace(db_, batchSql(sql_));
        try {
            // The key is the last column (a server's statement knows its columns once bound).
            wanted.readWith(*batch_, ":keys",
                            [&](const db::Statement& r) { rows_[r.getInt64(r.columnCount() - 1)] = read_(r); });
        } catch (...) {
            for (int64_t k : added) rows_.erase(k);
            throw;
        }
    }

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
    db::Database& db_;
    std::string sql_;
    std::optional<db::Statement> batch_;
    db::Statement st_;
    std::function<Row(const db::Statement&)> read_;
    std::unordered_map<int64_t, Row> rows_;
    const Row none_{};
};

// For a chunk read row by row: each document with the key it looks up, given its row by
// `apply(document, row)` once every key is read at once (RunLookup::expect).
template <class Row, class Doc, class Apply>
void lookUpAll(RunLookup<Row>& lookup, const std::vector<std::pair<Doc*, std::optional<int64_t>>>& asked,
               Apply&& apply)
{
    std::vector<int64_t> keys;
    for (const auto& [doc, key] : asked)
        if (key) keys.push_back(*key);
    lookup.expect(keys);
    for (const auto& [doc, key] : asked) apply(*doc, lookup.of(key));
}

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
