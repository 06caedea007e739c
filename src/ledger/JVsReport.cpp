/*
 * Lays out the printed journal list and fills it with the rows of the list's own statement and
 * parameters.
 */
#include "ledger/JVsReport.h"

#include "ledger/VoucherPrintColumns.h"
#include "platform/ui/Formats.h"

namespace {

report::ListLayout journalList()
{
    report::ListLayout l;
    l.title = QStringLiteral("Jurnal Umum");
    using report::ListColumn;
    // The columns print in this order; the description column grows to take the remaining width,
    // and the period column comes from the shared voucher print helper.
    l.columns = {
        ListColumn(QStringLiteral("JVNumber"), QStringLiteral("No. Jurnal"), 55),
        ListColumn(QStringLiteral("Source"), QStringLiteral("Sumber"), 40),
        ListColumn(QStringLiteral("TransType"), QStringLiteral("Tipe"), 35),
        ListColumn(QStringLiteral("TransDate"), QStringLiteral("Tanggal"), 55, Qt::AlignLeft,
                   QStringLiteral("dd mmm yy")),
        ListColumn(QStringLiteral("JVAmount"), QStringLiteral("Jumlah"), 85, Qt::AlignRight, ui::MoneyFormat),
        ListColumn(QStringLiteral("TransDescription"), QStringLiteral("Deskripsi"), 230).growing(),
        ledger::periodColumn(50),
        ListColumn(QStringLiteral("Posted"), QStringLiteral("Posting"), 40).yesNo(),
    };
    return l;
}

}  // namespace

// The rows come from running the given statement with its parameters on the same database.
TrptJVs::TrptJVs(db::Database& db, const QString& statement, const QVariantMap& params, bool quickReportA4)
    : report::ListReport(journalList(), sqlRows(db, statement, params), quickReportA4)
{
}
