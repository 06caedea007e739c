/*
 * Sets up the printed bank list: a two-column layout over rows read by the report's own query.
 * That query has no deleted-bank filter, so every bank is printed, in name order.
 */
#include "bank/BanksReport.h"

namespace {

report::ListLayout bankList()
{
    using report::ListColumn;
    report::ListLayout l;
    l.title = QStringLiteral("Bank dan Kas");
    l.columns = {
        ListColumn(QStringLiteral("BankName"), QStringLiteral("Nama"), 250),
        ListColumn(QStringLiteral("CurrencyName"), QStringLiteral("Mata Uang"), 150),
    };
    return l;
}

}  // namespace

TrptBanks::TrptBanks(db::Database& db, bool quickReportA4)
    : report::ListReport(bankList(),
                         sqlRows(db, QStringLiteral("SELECT B.BankName, C. CurrencyName\n"
                                                    "FROM Bank B LEFT OUTER JOIN Currency C ON C.CurrencyID = B.CurrencyID\n"
                                                    "ORDER BY BankName")),
                         quickReportA4)
{
    title = QStringLiteral("Banks");   // the print job's and export's name
}
