/*
 * Lays out the printed returns list and fills it from the list's own statement and parameters.
 */
#include "purchasing/POReturnsReport.h"

#include "ledger/VoucherPrintColumns.h"
#include "platform/ui/YesNo.h"

namespace {

report::ListLayout returnsLayout()
{
    using report::ListColumn;
    report::ListLayout l;
    l.title = QStringLiteral("Retur Pembelian");
    // The shared ledger period column, right-aligned here as it is in the list window.
    report::ListColumn period = ledger::periodColumn(50);
    period.align = Qt::AlignRight;
    l.columns = {
        ListColumn(QStringLiteral("ReturnDate"), QStringLiteral("Tanggal"), 65, Qt::AlignLeft,
                   QStringLiteral("dd mmm yy")),
        ListColumn(QStringLiteral("ReturnNo"), QStringLiteral("No. Retur"), 70),
        ListColumn(QStringLiteral("ReceiptNo"), QStringLiteral("No. Penerimaan"), 85),
        ListColumn(QStringLiteral("VendorName"), QStringLiteral("Supplier"), 150).growing(),
        ListColumn(QStringLiteral("WarehouseName"), QStringLiteral("Gudang"), 110),
        period,
        ListColumn(QStringLiteral("Posted"), QStringLiteral("Posting"), 45, Qt::AlignLeft, ui::YesNo),
    };
    return l;
}

}  // namespace

// The rows come from running the list's current statement with its bound values, so the print
// keeps the list's filter and order.
TrptPOReturns::TrptPOReturns(db::Database& db, const QString& sql, const QVariantMap& params, bool quickReportA4)
    : report::ListReport(returnsLayout(), sqlRows(db, sql, params), quickReportA4)
{}
