/*
 * Computes the available quantity shared by the totals window and its print, and lays out the
 * printed totals as a list report. The report's rows come from the statement and parameters it is
 * given.
 */
#include "inventory/InvTotalsReport.h"

#include "inventory/StockReportFrame.h"
#include "platform/db/DatasetField.h"

namespace inventory {

QVariant quantityAvailable(const QVariant& onHand, const QVariant& shippedNotYetUpdated)
{
    // Nothing on hand gives an empty value rather than minus the shipped quantity. For example, on
    // hand 10 with shipped 3 gives 7, while an empty on hand with shipped 3 gives empty.
    if (onHand.isNull()) return {};
    const double shipped = shippedNotYetUpdated.isNull() ? 0.0 : db::variantToDouble(shippedNotYetUpdated);
    return db::variantToDouble(onHand) - shipped;
}

}  // namespace inventory

namespace {

report::ListLayout totalsList()
{
    using report::ListColumn;
    report::ListLayout l;
    l.title = QStringLiteral("Total Persediaan");
    l.columns = {
        ListColumn(QStringLiteral("ItemNo"), QStringLiteral("No. Item"), 90),
        ListColumn(QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi"), 220).growing(),
        ListColumn(QStringLiteral("WarehouseName"), QStringLiteral("Gudang"), 130),
        ListColumn(QStringLiteral("QtyAvailable"), QStringLiteral("Stok"), 70, Qt::AlignRight,
                   inventory::StockQuantityFormat)
            .computedBy([](const report::Context& c) {
                return inventory::quantityAvailable(c.value(QStringLiteral("QtyOnHand")),
                                                    c.value(QStringLiteral("QtyShippedNotYetUpd")));
            }),
    };
    return l;
}

}  // namespace

TrptInvTotals::TrptInvTotals(db::Database& db, const QString& statement, const QVariantMap& params, bool quickReportA4)
    : report::ListReport(totalsList(), sqlRows(db, statement, params), quickReportA4)
{}
