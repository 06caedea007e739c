/*
 * Builds the SQL behind the run lookups. batchSql() rewrites a one-key lookup into a statement
 * that reads many staged keys at once. The three factories give the statement and row reader for
 * live accounts, for the account a table names, and for a currency's rate with its accounts.
 */
#include "core/RunLookup.h"

#include "core/DocumentPosting.h"

#include <cctype>
#include <stdexcept>

namespace core {

std::string batchSql(const std::string& sql)
{
    // The FROM of the statement itself, not of a subquery in its columns.
    size_t from = std::string::npos;
    int depth = 0;
    for (size_t i = 0; i + 6 <= sql.size(); ++i) {
        const char c = sql[i];
        if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (depth == 0 && (i == 0 || std::isspace(static_cast<unsigned char>(sql[i - 1]))) &&
                 sql.compare(i, 4, "FROM") == 0 && std::isspace(static_cast<unsigned char>(sql[i + 4]))) {
            from = i;
            break;
        }
    }
    const size_t id = sql.find(":id");
    // Only the first :id is checked against the FROM.
    if (from == std::string::npos || id == std::string::npos || id < from)
        throw std::logic_error("A lookup's statement names its key as :id after its FROM: " + sql);
    // The select list keeps its columns and gets the key appended last, where RunLookup::expect
    // reads it.
    std::string batch = sql.substr(0, from);
    while (!batch.empty() && std::isspace(static_cast<unsigned char>(batch.back()))) batch.pop_back();
    // The staged keys drive: each key row is crossed with the original FROM, and the original
    // filters, with :id replaced by the key, keep only that key's rows.
    batch += ", k.c0\nFROM staged_rows(:keys) k CROSS JOIN ";
    // Copies the text after "FROM " and swaps each :id for k.c0; e.g. "SELECT a FROM t WHERE id =
    // :id" becomes "SELECT a, k.c0\nFROM staged_rows(:keys) k CROSS JOIN t WHERE id = k.c0".
    for (size_t at = from + 5, next; at < sql.size(); at = next + 3) {
        next = sql.find(":id", at);
        if (next == std::string::npos) {
            batch += sql.substr(at);
            break;
        }
        batch += sql.substr(at, next - at) + "k.c0";
    }
    return batch;
}

RunLookup<std::optional<int64_t>> liveAccounts(db::Database& db)
{
    // A deleted or absent account returns no row, which RunLookup turns into Row{}, an empty
    // optional.
    return {db, "SELECT GLAccountID FROM GLAccnt WHERE GLAccountID = :id AND DeletedAt IS NULL",
            [](const db::Statement& a) { return std::optional<int64_t>(a.getInt64(0)); }};
}

RunLookup<std::optional<int64_t>> accountsOf(db::Database& db, const std::string& table, const std::string& key,
                                             const std::string& column)
{
    return {db,
            "SELECT G.GLAccountID FROM " + table + " T\n" + "JOIN GLAccnt G ON G.GLAccountID = T." + column +
                " AND G.DeletedAt IS NULL\nWHERE T." + key + " = :id",
            [](const db::Statement& a) { return optionalId(a, 0); }};
}

RunLookup<CurrencyAccounts> currencyAccounts(db::Database& db, const std::vector<std::string>& columns,
                                             const std::string& party)
{
    // Column 0 is the rate, and each requested column i gets its own alias Gi, read back at
    // position i + 1, so the accounts come out in the order of `columns`; LEFT JOIN keeps the row
    // when an account is missing or deleted.
    std::string select = "SELECT Cu.ExchangeRate", joins;
    for (size_t i = 0; i < columns.size(); ++i) {
        std::string g("G");
        g.append(std::to_string(i));
        select += ", " + g + ".GLAccountID";
        joins += "LEFT JOIN GLAccnt " + g + " ON " + g + ".GLAccountID = Cu." + columns[i] + " AND " + g +
                 ".DeletedAt IS NULL\n";
    }
    // With a party, the party table drives and the currency is left-joined, so a party whose
    // currency is absent still yields a row, with a NULL rate.
    const std::string from = party.empty() ? "FROM Currency Cu\n"
                                           : "FROM " + party +
                                                 " P\nLEFT OUTER JOIN Currency Cu ON Cu.CurrencyID = "
                                                 "P.CurrencyID\n";
    const std::string where = party.empty() ? "WHERE Cu.CurrencyID = :id" : "WHERE P." + party + "ID = :id";
    const size_t count = columns.size();
    return {db, select + "\n" + from + joins + where, [count](const db::Statement& c) {
                // found is true whenever a row came back, while a key without a row gets Row{},
                // whose found is false; a NULL rate reads as 0.
                CurrencyAccounts found{true, c.isNull(0) ? 0.0 : c.getDouble(0), {}};
                for (size_t i = 0; i < count; ++i) found.accounts.push_back(optionalId(c, int(i) + 1));
                return found;
            }};
}

}  // namespace core
