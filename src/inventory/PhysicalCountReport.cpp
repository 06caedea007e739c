/*
 * Prints count lines as a list report. TrptPhysicalCount reads its rows through sqlRows with the
 * statement and parameters it is given, and lays them out with countSheet. The variance column is
 * computed per row from the two quantities.
 */
#include "inventory/PhysicalCountReport.h"

#include "platform/db/DatasetField.h"

namespace {

report::ListLayout countSheet()
{
    using report::Context;
    using report::ListColumn;
    // The format shared by the three quantity columns prints up to seven decimals, matching the
    // list's variance.
    const QString quantity = QStringLiteral("0.#######");
    report::ListLayout l;
    l.title = QStringLiteral("Stok Opname");
    l.columns = {
        ListColumn(QStringLiteral("ItemNo"), QStringLiteral("No. Item"), 60),
        ListColumn(QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi"), 160).growing(),
        ListColumn(QStringLiteral("WarehouseName"), QStringLiteral("Gudang"), 80),
        ListColumn(QStringLiteral("SystemQtyOnHand"), QStringLiteral("Qty Sistem"), 72, Qt::AlignRight, quantity),
        ListColumn(QStringLiteral("PhysicalQtyOnHand"), QStringLiteral("Qty Fisik"), 72, Qt::AlignRight, quantity),
        ListColumn(QStringLiteral("Variance"), QStringLiteral("Selisih"), 72, Qt::AlignRight, quantity)
            .computedBy([](const Context& c) -> QVariant {
                // An uncounted line counts as 0, as in the list.
                return db::variantToDouble(c.value(QStringLiteral("PhysicalQtyOnHand"))) -
                       db::variantToDouble(c.value(QStringLiteral("SystemQtyOnHand")));
            }),
        ListColumn(QStringLiteral("CountDate"), QStringLiteral("Tanggal"), 62, Qt::AlignHCenter,
                   QStringLiteral("dd mmm yy")),
    };
    return l;
}

}  // namespace

TrptPhysicalCount::TrptPhysicalCount(db::Database& db, const QString& statement, const QVariantMap& params,
                                     bool quickReportA4)
    : report::ListReport(countSheet(), sqlRows(db, statement, params), quickReportA4)
{}
