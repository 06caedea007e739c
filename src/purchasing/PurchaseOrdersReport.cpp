/*
 * Lays out the printed purchase order list over the rows returned by the list's own SQL. The
 * status name and a yes/no printed text are worked out per row, and the order amounts are
 * totalled.
 */
#include "purchasing/PurchaseOrdersReport.h"

#include "core/SharedRoutines.h"
#include "platform/report/DataSource.h"
#include "platform/ui/YesNo.h"

namespace {

report::ListLayout orderList(const QString& title)
{
    using report::ListColumn;
    report::ListLayout l;
    l.title = title;
    const QString date = QStringLiteral("dd mmm yy");
    l.columns = {
        ListColumn(QStringLiteral("VendorNo"), QStringLiteral("Supplier"), 65),
        ListColumn(QStringLiteral("VendorName"), QStringLiteral("Nama"), 160),
        ListColumn(QStringLiteral("PurchaseOrderNo"), QStringLiteral("No. Order"), 65),
        ListColumn(QStringLiteral("OrderDate"), QStringLiteral("Tanggal"), 65, Qt::AlignLeft, date),
        ListColumn(QStringLiteral("RequestedReceiptDate"), QStringLiteral("Minta Terima"), 70, Qt::AlignLeft, date),
        ListColumn(QStringLiteral("StatusName"), QStringLiteral("Status"), 70).computedBy([](const report::Context& c) {
            // Works from each row's numeric OrderStatus and Printed values, so the list SQL must
            // select both even though neither is shown as its own column.
            return QVariant(core::OrderStatusName(c.value(QStringLiteral("OrderStatus")).toInt()));
        }),
        ListColumn(QStringLiteral("OrderAmount"), QStringLiteral("Total"), 90, Qt::AlignRight,
                   QStringLiteral("#,###,##0.00#;(#,###,##0.00#)")),
        ListColumn(QStringLiteral("PrintedText"), QStringLiteral("Cetak"), 40).computedBy([](const report::Context& c) {
            return QVariant(ui::yesNoText(c.value(QStringLiteral("Printed")).toBool()));
        }),
    };
    l.totals = {QStringLiteral("OrderAmount")};
    return l;
}

}  // namespace

TrptPurchaseOrders::TrptPurchaseOrders(db::Database& db, const QString& listSql, const QVariantMap& params,
                                       const QString& reportTitle, bool quickReportA4)
    : report::ListReport(orderList(reportTitle), sqlRows(db, listSql, params), quickReportA4)
{
    // The caption passed in heads the printed page. This title is set after the base is built, so
    // it replaces whatever the base set.
    title = QStringLiteral("Purchase Orders");
}
