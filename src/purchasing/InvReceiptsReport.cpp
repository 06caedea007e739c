/*
 * Lays out the printed receipts list as a ListReport. receiptsLayout() fixes the title and
 * columns. The constructor feeds in the rows of the SQL and parameters the list passes, so the
 * print follows the list's filter and order.
 */
#include "purchasing/InvReceiptsReport.h"

#include "ledger/VoucherPrintColumns.h"
#include "platform/ui/YesNo.h"

namespace {

report::ListLayout receiptsLayout()
{
    using report::ListColumn;
    report::ListLayout l;
    l.title = QStringLiteral("Penerimaan Persediaan");
    // The ledger's period column is 50 pixels wide here and right-aligned, as it is in the list.
    report::ListColumn period = ledger::periodColumn(50);
    period.align = Qt::AlignRight;
    l.columns = {
        period,
        ListColumn(QStringLiteral("ReceiptNo"), QStringLiteral("No. Penerimaan"), 85),
        ListColumn(QStringLiteral("ReceiptDate"), QStringLiteral("Tanggal"), 65, Qt::AlignLeft,
                   QStringLiteral("dd mmm yy")),
        ListColumn(QStringLiteral("WarehouseName"), QStringLiteral("Gudang"), 110),
        ListColumn(QStringLiteral("Posted"), QStringLiteral("Posting"), 45, Qt::AlignLeft, ui::YesNo),
        ListColumn(QStringLiteral("PurchaseOrderNo"), QStringLiteral("PO"), 70),
        ListColumn(QStringLiteral("VendorName"), QStringLiteral("Supplier"), 150).growing(),
    };
    return l;
}

}  // namespace

TrptInvReceipts::TrptInvReceipts(db::Database& db, const QString& sql, const QVariantMap& params, bool quickReportA4)
    : report::ListReport(receiptsLayout(), sqlRows(db, sql, params), quickReportA4)
{}
