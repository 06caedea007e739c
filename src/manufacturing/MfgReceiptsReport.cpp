/*
 * Lays out the printed production receipts list as one fixed set of columns. The rows come from
 * running the list window's own statement with its parameters, so the print follows the list's
 * filter and order.
 */
#include "manufacturing/MfgReceiptsReport.h"

#include "ledger/VoucherPrintColumns.h"

namespace {

report::ListLayout receiptsLayout()
{
    using report::ListColumn;
    report::ListLayout l;
    l.title = QStringLiteral("Penerimaan Produksi");
    // The columns print left to right in this order. The item description is the only column
    // marked growing, and Posted prints through yesNo.
    l.columns = {
        ledger::periodColumn(50),
        ListColumn(QStringLiteral("ReceiptNo"), QStringLiteral("No. Penerimaan"), 85),
        ListColumn(QStringLiteral("ReceiptDate"), QStringLiteral("Tanggal"), 75, Qt::AlignLeft,
                   QStringLiteral("dd mmm yyyy")),
        ListColumn(QStringLiteral("WarehouseName"), QStringLiteral("Gudang"), 100),
        ListColumn(QStringLiteral("Posted"), QStringLiteral("Posting"), 45).yesNo(),
        ListColumn(QStringLiteral("MfgOrderNo"), QStringLiteral("No. Order"), 65),
        ListColumn(QStringLiteral("QtyReceived"), QStringLiteral("Qty"), 55, Qt::AlignRight,
                   QStringLiteral("#,##0.####")),
        ListColumn(QStringLiteral("ItemDescription"), QStringLiteral("Item"), 150).growing(),
    };
    return l;
}

}  // namespace

// The layout and the rows are both ready before the shared list report is built from them.
TrptMfgReceipts::TrptMfgReceipts(db::Database& db, const QString& sql, const QVariantMap& params, bool quickReportA4)
    : report::ListReport(receiptsLayout(), sqlRows(db, sql, params), quickReportA4)
{}
