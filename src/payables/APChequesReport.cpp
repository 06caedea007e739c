/*
 * Describes the printed payments list as a list layout and feeds it the list's own statement and
 * parameters, so the report shows the same rows in the same order.
 */
#include "payables/APChequesReport.h"

#include "ledger/VoucherPrintColumns.h"
#include "platform/ui/Formats.h"

namespace {

report::ListLayout chequeList(bool outstanding)
{
    using report::ListColumn;
    report::ListLayout l;
    // Only the caption depends on outstanding. The rows come from the statement alone.
    l.title = outstanding ? QStringLiteral("Pembayaran Hutang (Outstanding)") : QStringLiteral("Pembayaran Hutang");
    l.columns = {
        ListColumn(QStringLiteral("ChequeDate"), QStringLiteral("Tanggal"), 62, Qt::AlignLeft,
                   QStringLiteral("dd mmm yy")),
        ListColumn(QStringLiteral("ChequeNo"), QStringLiteral("No. Referensi"), 70),
        ListColumn(QStringLiteral("ChequeAmount"), QStringLiteral("Jumlah"), 85, Qt::AlignRight, ui::MoneyFormat),
        ListColumn(QStringLiteral("VendorNo"), QStringLiteral("No. Supplier"), 70),
        ListColumn(QStringLiteral("VendorName"), QStringLiteral("Nama"), 140).growing(),
        ledger::periodColumn(45),
        // As wide as their captions need in bold.
        ListColumn(QStringLiteral("Posted"), QStringLiteral("Posting"), 55, Qt::AlignHCenter).yesNo(),
        ListColumn(QStringLiteral("Reconciled"), QStringLiteral("Penyesuaian"), 66, Qt::AlignHCenter).yesNo(),
    };
    // Only the amount is summed at the end.
    l.totals = {QStringLiteral("ChequeAmount")};
    return l;
}

}  // namespace

TrptAPCheques::TrptAPCheques(db::Database& db, const QString& statement, const QVariantMap& params, bool outstanding,
                             bool quickReportA4)
    : report::ListReport(chequeList(outstanding), sqlRows(db, statement, params), quickReportA4)
{}
