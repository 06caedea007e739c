#include "ledger/CurrenciesReport.h"

namespace {

report::ListLayout currencyList()
{
    using report::ListColumn;
    report::ListLayout l;
    l.title = QStringLiteral("Mata Uang");
    l.columns = {
        ListColumn(QStringLiteral("CurrencyName"), QStringLiteral("Nama"), 150),
        ListColumn(QStringLiteral("ExchangeRate"), QStringLiteral("Nilai Tukar"), 90, Qt::AlignRight),
    };
    return l;
}

}  // namespace

// A currency deleted from the list is no longer one the firm uses, so the print leaves it out
// as the list does.
TrptCurrencies::TrptCurrencies(db::Database& db, bool quickReportA4)
    : report::ListReport(currencyList(),
                         sqlRows(db, QStringLiteral("SELECT CurrencyName, ExchangeRate\nFROM Currency\n"
                                                    "WHERE DeletedAt IS NULL\nORDER BY CurrencyName")),
                         quickReportA4)
{
    title = QStringLiteral("Currencies");   // the print job's and export's name
}
