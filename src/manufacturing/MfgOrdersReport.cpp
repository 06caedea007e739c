/*
 * Lays out the printed production order list and fills it with the rows of the list window's own
 * SQL and parameters, so the printout follows that window's filter and sort. orderList builds the
 * columns under the given title. Two columns are computed per row instead of read: the status name
 * from OrderStatus and a yes/no text from BillofMtlPrinted.
 */
#include "manufacturing/MfgOrdersReport.h"

#include "core/SharedRoutines.h"
#include "platform/report/DataSource.h"
#include "platform/ui/YesNo.h"

namespace {

report::ListLayout orderList(const QString& title)
{
    using report::ListColumn;
    report::ListLayout l;
    l.title = title;
    const QString qty = QStringLiteral("#,###,##0.####;(#,###,##0.####)");
    l.columns = {
        ListColumn(QStringLiteral("OrderDate"), QStringLiteral("Tanggal"), 70, Qt::AlignLeft,
                   QStringLiteral("dd/mm/yyyy")),
        ListColumn(QStringLiteral("MfgOrderNo"), QStringLiteral("No. Order"), 65),
        ListColumn(QStringLiteral("RequestedReceiptDate"), QStringLiteral("Minta Selesai"), 80, Qt::AlignLeft,
                   QStringLiteral("dd/mm/yyyy")),
        ListColumn(QStringLiteral("StatusName"), QStringLiteral("Status"), 70).computedBy([](const report::Context& c) {
            // OrderStatus is read as an int, so a null status reads as 0, and
            // core::OrderStatusName turns it into its display name.
            return QVariant(core::OrderStatusName(c.value(QStringLiteral("OrderStatus")).toInt()));
        }),
        ListColumn(QStringLiteral("QtyOrdered"), QStringLiteral("Qty"), 65, Qt::AlignRight, qty),
        ListColumn(QStringLiteral("ItemNo"), QStringLiteral("No. Item"), 80),
        ListColumn(QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi"), 200),
        ListColumn(QStringLiteral("Printed"), QStringLiteral("Cetak"), 40).computedBy([](const report::Context& c) {
            // A null BillofMtlPrinted reads as false.
            return QVariant(ui::yesNoText(c.value(QStringLiteral("BillofMtlPrinted")).toBool()));
        }),
    };
    return l;
}

}  // namespace

TrptMfgOrders::TrptMfgOrders(db::Database& db, const QString& listSql, const QVariantMap& params,
                             const QString& reportTitle, bool quickReportA4)
    : report::ListReport(orderList(reportTitle), sqlRows(db, listSql, params), quickReportA4)
{
    // Set after the base is built. It is separate from reportTitle, which goes into the layout
    // passed to the base.
    title = QStringLiteral("Manufacturing Orders");
}
