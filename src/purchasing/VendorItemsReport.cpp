/*
 * Builds the printed vendor item list as a landscape list layout of ten columns. Its rows come
 * from one SQL statement that joins each vendor item to its stock item, its vendor and that
 * vendor's currency, with the list's condition and order lines appended as they are given. The
 * last column is not read from the rows but worked out for each line from the vendor cost, the
 * exchange rate and the quantity per vendor item.
 */
#include "purchasing/VendorItemsReport.h"

#include <QStringList>

#include "platform/ui/Formats.h"
#include "purchasing/VendorItemCost.h"

namespace {

// Thousands grouping with two fixed and up to three more decimals; a negative prints in brackets
// instead of with a minus sign.
const QString CostFormat = QStringLiteral("#,###,##0.00###;(#,###,##0.00###)");

report::ListLayout vendorItemsLayout()
{
    using report::ListColumn;
    report::ListLayout l;
    l.title = QStringLiteral("Item Supplier");
    l.landscape = true;
    // Two columns share the caption "Keterangan" and two share "Harga": the first of each pair is
    // the vendor's, the second the stock item's.
    l.columns = {
        ListColumn(QStringLiteral("VendorName"), QStringLiteral("Supplier"), 140),
        ListColumn(QStringLiteral("VItemNo"), QStringLiteral("No. Item Supplier"), 110),
        ListColumn(QStringLiteral("VItemDescription"), QStringLiteral("Keterangan"), 170).growing(),
        ListColumn(QStringLiteral("Preference"), QStringLiteral("Pref"), 35, Qt::AlignRight),
        ListColumn(QStringLiteral("VCost"), QStringLiteral("Harga"), 85, Qt::AlignRight, CostFormat),
        ListColumn(QStringLiteral("VCostDate"), QStringLiteral("Tanggal"), 70, Qt::AlignLeft,
                   QStringLiteral("dd mmm yy")),
        ListColumn(QStringLiteral("QtyPerVItem"), QStringLiteral("Jumlah"), 55, Qt::AlignRight),
        ListColumn(QStringLiteral("ItemNo"), QStringLiteral("No. Item"), 70),
        ListColumn(QStringLiteral("ItemDescription"), QStringLiteral("Keterangan"), 170).growing(),
        ListColumn(QStringLiteral("Cost"), QStringLiteral("Harga"), 90, Qt::AlignRight, CostFormat)
            .computedBy([](const report::Context& c) {
                // ExchangeRate is null when the vendor or its currency finds no row in the outer
                // joins; how such a null is treated is left to vendorItemCostValue.
                return purchasing::vendorItemCostValue(c.value(QStringLiteral("VCost")),
                                                       c.value(QStringLiteral("ExchangeRate")),
                                                       c.value(QStringLiteral("QtyPerVItem")));
            }),
    };
    return l;
}

}  // namespace

// The condition and order are appended after the joins as they are, so the condition must be a
// whole WHERE clause or empty, and every parameter it names must be in `params`; since all joins
// are outer, a vendor item with no matching item or vendor still prints, with those columns empty.
TrptVendorItems::TrptVendorItems(db::Database& db, const QString& condition, const QString& order,
                                 const QVariantMap& params, bool quickReportA4)
    : report::ListReport(
          vendorItemsLayout(),
          sqlRows(
              db,
              QStringList{QStringLiteral("SELECT VI.*, I.ItemNo, I.ItemDescription, V.VendorName, C.ExchangeRate"),
                          QStringLiteral("FROM VendItem VI"),
                          QStringLiteral("LEFT OUTER JOIN Item I ON I.ItemID = VI.ItemID"),
                          QStringLiteral("LEFT OUTER JOIN Vendor V ON V.VendorID = VI.VendorID"),
                          QStringLiteral("LEFT OUTER JOIN Currency C ON C.CurrencyID = V.CurrencyID"), condition, order}
                  .join(QLatin1Char('\n')),
              params),
          quickReportA4)
{}
