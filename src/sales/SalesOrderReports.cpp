/*
 * Builds three list reports over sales documents: one row per shipment, one row per shipped line,
 * and one row per returned line. Each report's SQL is assembled by statement(), which puts the
 * WHERE clause from ShippingReportSelection just before the closing ORDER BY. The same selection
 * also supplies the bound parameters and the title label, so condition(), parameters() and label()
 * must all test the same fields. The layouts share the amount and date formats, the currency
 * column and per-currency totals. The line reports work out each subtotal from quantity, price and
 * gross weight rather than reading a stored amount.
 */
#include "sales/SalesOrderReports.h"

#include <QStringList>

#include "platform/db/DatasetField.h"
#include "platform/report/DataSource.h"
#include "receivables/LineAmount.h"

namespace {

using sales::ShippingReportSelection;

// Two sections, positive then negative, so negative amounts print in parentheses without a minus
// sign.
const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");
const QString DateFormat = QStringLiteral("dd mmm yy");

// `lines` must end with the ORDER BY line and hold at least one line, since insertion at size() -
// 1 puts the WHERE clause before the last line.
QString statement(QStringList lines, const ShippingReportSelection& selection, bool wholeShipments)
{
    // The selection goes before the last line, the order.
    lines.insert(lines.size() - 1, selection.condition(wholeShipments));
    // Joining with newlines keeps the separate fragments apart; without them, "...O.Salesman2ID"
    // would run straight into "WHERE" and yield one broken token.
    return lines.join(QLatin1Char('\n'));
}

report::ListColumn amount(const QString& field, const QString& caption, double width)
{
    return {field, caption, width, Qt::AlignRight, AmountFormat};
}

// A line's subtotal, valued as every sales line is (lots times price, in cents).
report::ListColumn lineAmount(const QString& qtyField)
{
    // Computed for each row, because ShipDet and SORetDet rows are selected without any stored
    // extended amount.
    return amount(QStringLiteral("ExtAmount"), QStringLiteral("Subtotal"), 90)
        .computedBy([qtyField](const report::Context& c) {
            const QVariant qty = c.value(qtyField);
            const QVariant price = c.value(QStringLiteral("UnitPrice"));
            // A line lacking either a quantity or a price shows an empty subtotal rather than
            // zero.
            if (qty.isNull() || price.isNull()) return QVariant();
            const auto value = receivables::lineAmount(qty.toDouble(), db::variantToMoney(price),
                                                       c.value(QStringLiteral("UnitWgtGross")).toDouble());
            // A lineAmount() result with no value also leaves the cell empty.
            return value ? db::moneyValue(*value) : QVariant();
        });
}

// The currency of each document before its amounts, and a total per currency: amounts of
// two currencies are never added.
report::ListColumn currency()
{
    return report::ListColumn(QStringLiteral("CurrencyName"), QStringLiteral("Mata Uang"), 70).growing();
}

// Every layout gets the selection label in its title and totals that restart at each change of
// CurrencyName.
report::ListLayout withSelection(report::ListLayout layout)
{
    layout.titleLabels = {QStringLiteral("lblSelection")};
    layout.totalsPer = QStringLiteral("CurrencyName");
    return layout;
}

report::ListLayout shipmentsLayout()
{
    // The OrderAmount named in the closing list is the only column listed there.
    return withSelection({QStringLiteral("Pengiriman Penjualan"),
                          {{QStringLiteral("OrderNo"), QStringLiteral("No. Order"), 66},
                           {QStringLiteral("CustomerName"), QStringLiteral("Konsumen"), 150},
                           {QStringLiteral("ShippedDate"), QStringLiteral("Tgl Kirim"), 60, Qt::AlignLeft, DateFormat},
                           currency(),
                           amount(QStringLiteral("OrderAmount"), QStringLiteral("Total"), 85),
                           {QStringLiteral("CarrierName"), QStringLiteral("Kurir"), 80},
                           {QStringLiteral("Driver"), QStringLiteral("Sopir"), 80},
                           {QStringLiteral("InvoiceNo"), QStringLiteral("No. Invoice"), 72}},
                          {QStringLiteral("OrderAmount")}});
}

// Shared by the shipment-line and return-line reports. Only the number, date and quantity fields
// differ. The subtotal is worked out from the same quantity field that is shown in "Qty Order".
report::ListLayout linesLayout(const QString& title, const QString& noField, const QString& noCaption,
                               const QString& dateField, const QString& dateCaption, const QString& qtyField)
{
    return withSelection({title,
                          {{noField, noCaption, 66},
                           {QStringLiteral("CustomerName"), QStringLiteral("Konsumen"), 130},
                           {dateField, dateCaption, 60, Qt::AlignLeft, DateFormat},
                           {qtyField, QStringLiteral("Qty Order"), 55, Qt::AlignRight},
                           {QStringLiteral("ItemDescription"), QStringLiteral("Item"), 130},
                           currency(),
                           amount(QStringLiteral("UnitPrice"), QStringLiteral("Harga"), 75),
                           lineAmount(qtyField)},
                          {QStringLiteral("ExtAmount")}});
}

}  // namespace

namespace sales {

// When `wholeShipments` is true, the statement has no ShipDet alias D. The item test then keeps
// every shipment that holds the item in any line, and all of that shipment's lines stay in. When
// it is false, D is joined per line, and only matching lines remain. For example, customerId 7
// with itemId 0 gives "WHERE O.DeletedAt IS NULL AND (O.CustomerID = :SelCustomerID)".
QString ShippingReportSelection::condition(bool wholeShipments) const
{
    // Rows soft-deleted through DeletedAt are excluded even when nothing is selected.
    QString out = QStringLiteral("WHERE O.DeletedAt IS NULL");
    if (customerId > 0) out += QStringLiteral(" AND (O.CustomerID = :SelCustomerID)");
    if (itemId > 0)
        out += wholeShipments ? QStringLiteral(
                                    " AND (O.ShipmentID IN (SELECT D.ShipmentID FROM ShipDet D"
                                    " WHERE (D.ItemID = :SelItemID)))")
                              : QStringLiteral(" AND (D.ItemID = :SelItemID)");
    return out;
}

QVariantMap ShippingReportSelection::parameters() const
{
    // A placeholder is bound only under the same test that adds it to condition(), so no parameter
    // is ever left without its placeholder, and no placeholder without its parameter.
    QVariantMap out;
    if (customerId > 0) out.insert(QStringLiteral("SelCustomerID"), customerId);
    if (itemId > 0) out.insert(QStringLiteral("SelItemID"), itemId);
    return out;
}

QString ShippingReportSelection::label() const
{
    // Empty when neither a customer nor an item is selected.
    QStringList parts;
    if (customerId > 0) parts << QStringLiteral("Customer: ") + customerName;
    if (itemId > 0) parts << QStringLiteral("Item: ") + itemText;
    // For example, both set gives "Customer: <name>     Item: <text>", with five spaces between
    // the two parts.
    return parts.join(QStringLiteral("     "));
}

}  // namespace sales

using sales::ShippingReportSelection;

// A shipment without a driver, or with one no longer on the staff list, is listed all the same.
TrptSalesOrderStatus::TrptSalesOrderStatus(db::Database& db, const ShippingReportSelection& selection,
                                           bool quickReportA4)
    : report::ListReport(
          shipmentsLayout(),
          sqlRows(db,
                  statement({"SELECT O.OrderID, O.OrderNo, O.CustomerID, O.InvoiceNo, O.ShippedDate, O.WarehouseID,",
                             "C.CustomerName, W.WarehouseName, O.OrderAmount, Cu.CurrencyName, CR.CarrierName,",
                             "CASE WHEN S2.FirstName <> '' AND S2.LastName <> ''"
                             " THEN S2.FirstName || ' ' || S2.LastName"
                             " ELSE COALESCE(S2.FirstName, '') || COALESCE(S2.LastName, '') END AS Driver",
                             "FROM Shipment O", "LEFT OUTER JOIN Customer C ON C.CustomerID = O.CustomerID",
                             "LEFT OUTER JOIN Currency Cu ON Cu.CurrencyID = C.CurrencyID",
                             "LEFT OUTER JOIN Warehse W ON W.WarehouseID = O.WarehouseID",
                             "LEFT OUTER JOIN Carrier CR ON CR.CarrierID = O.CarrierID",
                             "LEFT OUTER JOIN Salesman S2 ON S2.SalesmanID = O.Salesman2ID",
                             "ORDER BY O.OrderNo, O.ShippedDate"},
                            selection, true),
                  selection.parameters()),
          quickReportA4)
{
    // Fills the label that withSelection() placed in the title.
    setTitleLabel(QStringLiteral("lblSelection"), selection.label());
    report::Group& order = master().addGroup(QStringLiteral("OrderID"));
    // A zero-height group header, used only to reset the per-order line count before the first row
    // of each OrderID.
    order.setHeader(0).beforePrint = [this](report::Context&) { OrderLinesPrinted = 0; };
    master().detail().afterPrint = [this](report::Context&) { ++OrderLinesPrinted; };
    // The order footer prints only after two or more rows of the same OrderID. A single-row order
    // would simply repeat its own amount in the footer.
    order.setFooter(kLineHeight).beforePrint = [this](report::Context& c) { c.print = OrderLinesPrinted > 1; };
}

// Inner joins to Customer and Item mean a line is left out when its item or its shipment's
// customer is missing. A missing currency still leaves an empty currency cell.
TrptSalesOrderDetail::TrptSalesOrderDetail(db::Database& db, const ShippingReportSelection& selection,
                                           bool quickReportA4)
    : report::ListReport(
          linesLayout(QStringLiteral("Pengiriman Penjualan Rinci"), QStringLiteral("OrderNo"),
                      QStringLiteral("No. Order"), QStringLiteral("ShippedDate"), QStringLiteral("Tgl Kirim"),
                      QStringLiteral("QtyShipped")),
          sqlRows(db,
                  statement({"SELECT O.ShipmentID, O.OrderNo, O.ShippedDate, O.CustomerID, C.CustomerName,",
                             "D.Seq, D.QtyShipped, D.ItemID, D.ItemOvDesc, I.ItemDescription, I.UnitWgtGross,",
                             "D.UnitPrice, Cu.CurrencyName", "FROM Shipment O",
                             "INNER JOIN Customer C ON C.CustomerID = O.CustomerID",
                             "LEFT OUTER JOIN Currency Cu ON Cu.CurrencyID = C.CurrencyID",
                             "INNER JOIN ShipDet D ON O.ShipmentID = D.ShipmentID",
                             "INNER JOIN Item I ON I.ItemID = D.ItemID", "ORDER BY O.OrderNo, D.Seq"},
                            selection, false),
                  selection.parameters()),
          quickReportA4)
{
    setTitleLabel(QStringLiteral("lblSelection"), selection.label());
}

// Same layout as the shipment lines, over SOReturn and SORetDet. The selection's D.ItemID test
// therefore applies to return lines, and its customer and DeletedAt tests apply to the return
// header.
TrptSOReturnDetail::TrptSOReturnDetail(db::Database& db, const ShippingReportSelection& selection, bool quickReportA4)
    : report::ListReport(
          linesLayout(QStringLiteral("Retur Penjualan Rinci"), QStringLiteral("ReturnNo"), QStringLiteral("No. Retur"),
                      QStringLiteral("ReturnDate"), QStringLiteral("Tgl Retur"), QStringLiteral("QtyReturn")),
          sqlRows(db,
                  statement({"SELECT O.ShipmentID, O.SOReturnID, O.ReturnNo, O.ReturnDate, O.CustomerID,"
                             " C.CustomerName,",
                             "D.Seq, D.QtyReturn, D.ItemID, D.ItemOvDesc, I.ItemDescription, I.UnitWgtGross,",
                             "D.UnitPrice, Cu.CurrencyName", "FROM SOReturn O",
                             "INNER JOIN Customer C ON C.CustomerID = O.CustomerID",
                             "LEFT OUTER JOIN Currency Cu ON Cu.CurrencyID = C.CurrencyID",
                             "INNER JOIN SORetDet D ON O.SOReturnID = D.SOReturnID",
                             "INNER JOIN Item I ON I.ItemID = D.ItemID", "ORDER BY O.ReturnNo, D.Seq"},
                            selection, false),
                  selection.parameters()),
          quickReportA4)
{
    setTitleLabel(QStringLiteral("lblSelection"), selection.label());
}
