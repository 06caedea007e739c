#include "core/RunLookup.h"

#include "core/DocumentPosting.h"

namespace core {

RunLookup<std::optional<int64_t>> liveAccounts(db::Database& db)
{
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
    std::string select = "SELECT Cu.ExchangeRate", joins;
    for (size_t i = 0; i < columns.size(); ++i) {
        std::string g("G");
        g.append(std::to_string(i));
        select += ", " + g + ".GLAccountID";
        joins += "LEFT JOIN GLAccnt " + g + " ON " + g + ".GLAccountID = Cu." + columns[i] + " AND " + g +
                 ".DeletedAt IS NULL\n";
    }
    const std::string from = party.empty() ? "FROM Currency Cu\n"
                                           : "FROM " + party +
                                                 " P\nLEFT OUTER JOIN Currency Cu ON Cu.CurrencyID = "
                                                 "P.CurrencyID\n";
    const std::string where = party.empty() ? "WHERE Cu.CurrencyID = :id" : "WHERE P." + party + "ID = :id";
    const size_t count = columns.size();
    return {db, select + "\n" + from + joins + where, [count](const db::Statement& c) {
                CurrencyAccounts found{true, c.isNull(0) ? 0.0 : c.getDouble(0), {}};
                for (size_t i = 0; i < count; ++i) found.accounts.push_back(optionalId(c, int(i) + 1));
                return found;
            }};
}

}  // namespace core
