#include "manufacturing/QuantityAvailable.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

#include "platform/db/Database.h"

namespace manufacturing {

namespace {

// The items of inventory types in the report's order; the selection's condition ends the WHERE.
QString itemStatement(const QString& selection)
{
    return QStringLiteral(
               "SELECT I.ItemID, I.ItemNo, I.ItemDescription, I.ItemTypeID, I.Backorderable, I.MinimumQty, T.TypeName\n"
               "FROM Item I INNER JOIN ItemType T ON T.ItemTypeID = I.ItemTypeID\n"
               "WHERE T.Inventory = 1 AND I.DeletedAt IS NULL") +
           selection + QStringLiteral("\nORDER BY T.TypeName, I.ItemNo, I.ItemID");
}

// One item's open sales-order and purchase-order lines, in the order of their requested dates.
// They are found from the item (CROSS JOIN keeps SQLite from starting at every open order
// instead; its join condition stands in WHERE, where every engine takes it). Lines of one
// order with the same quantity and date stay apart (UNION ALL). SQLite sorts a compound
// select only by its result columns.
//
// The quantity shipped or received of an order line is what its posted shipments and receipts
// hold: that is what the stock already shows. An order line's own `QtyShipped`/`QtyReceived`
// also holds the documents saved but not yet posted, whose goods have not moved yet.
const char* const LinesStatement =
    "SELECT 'SO' AS OrderType, O.OrderID, D.QtyOrdered,\n"
    "(SELECT COALESCE(SUM(SD.QtyShipped), 0) FROM ShipDet SD JOIN Shipment S ON S.ShipmentID = SD.ShipmentID\n"
    " WHERE SD.OrderID = D.OrderID AND SD.Seq = D.Seq AND S.Posted = 1 AND S.DeletedAt IS NULL) AS QtyShipped,\n"
    "D.Completed, O.OrderNo, O.RequestedShipDate AS RequestedDate, C.CustomerName AS CustVendName,\n"
    "C.AllowBackorders\n"
    "FROM SOrdDet D\n"
    "CROSS JOIN SOrder O\n"
    "LEFT OUTER JOIN Customer C ON C.CustomerID = O.CustomerID\n"
    "WHERE D.ItemID = :ItemID AND O.OrderID = D.OrderID AND O.OrderStatus = 2 AND O.DeletedAt IS NULL\n"
    "UNION ALL\n"
    "SELECT 'PO', O.OrderID, D.QtyOrdered * VI.QtyPerVItem,\n"
    "(SELECT COALESCE(SUM(RD.QtyReceived), 0) FROM IRecDet RD JOIN IReceipt R ON R.ReceiptID = RD.ReceiptID\n"
    " WHERE RD.OrderID = D.OrderID AND RD.Seq = D.Seq AND R.Posted = 1 AND R.DeletedAt IS NULL)\n"
    " * VI.QtyPerVItem, D.Completed,\n"
    "O.PurchaseOrderNo, O.RequestedReceiptDate, V.VendorName, 0\n"
    "FROM VendItem VI\n"
    "CROSS JOIN POrdDet D\n"
    "INNER JOIN POrder O ON O.OrderID = D.OrderID\n"
    "LEFT OUTER JOIN Vendor V ON V.VendorID = O.VendorID\n"
    "WHERE VI.ItemID = :ItemID AND D.VItemID = VI.VItemID AND O.OrderStatus = 2 AND O.DeletedAt IS NULL\n"
    "ORDER BY RequestedDate, OrderType, OrderNo";

QSet<int64_t> orderIds(db::Database& db, const char* sql)
{
    QSet<int64_t> out;
    db::Statement st(db, sql);
    while (st.step()) out.insert(st.getInt64(0));
    return out;
}

// The below-minimum walk: from the start, line by line until the first point below the
// minimum; whether the item ends there below it.
bool fallsBelowMinimum(double start, double minimum, const std::vector<double>& quantities)
{
    double b = start;
    if (b >= minimum)
        for (double q : quantities) {
            b += q;
            if (b < minimum) break;
        }
    return minimum > b;
}

}  // namespace

QString QuantityAvailableSelection::label(const QString& belowMinText) const
{
    QStringList parts;
    if (itemTypeId > 0) parts << QStringLiteral("Tipe: ") + typeName;
    if (itemId > 0) parts << QStringLiteral("Item: ") + itemText;
    if (belowMinOnly) parts << belowMinText;
    return parts.join(QStringLiteral("     "));
}

double openQuantity(const OpenOrderLine& line)
{
    if (line.kind == OpenOrderLine::Kind::Sales) {
        double r = line.qtyOrdered;
        if (line.orderUnderway) {
            r = 0;
            if (!line.completed && line.backorderable) {
                r = std::max(0.0, line.qtyOrdered - line.qtyShipped);
                if (!line.allowsBackorders) r = 0;
            }
        }
        return -r;
    }
    if (!line.orderUnderway) return line.qtyOrdered;
    return line.completed ? 0 : std::max(0.0, line.qtyOrdered - line.qtyShipped);
}

struct QuantityAvailableProjection::Impl {
    Impl(db::Database& db, const QuantityAvailableSelection& selection, const QString& condition)
        : belowMinOnly(selection.belowMinOnly),
          shipped(orderIds(db, "SELECT DISTINCT OrderID FROM Shipment WHERE Posted = 1")),
          received(orderIds(db, "SELECT DISTINCT OrderID FROM IReceipt WHERE Posted = 1 AND OrderID IS NOT NULL")),
          items(db, itemStatement(condition).toStdString()),
          lines(db, LinesStatement)
    {
        db::Statement st(
            db, "SELECT ItemID, SUM(QtyOnHand - COALESCE(QtyShippedNotYetUpd,0)) FROM IBalance GROUP BY ItemID");
        while (st.step()) available.insert(st.getInt64(0), st.getDouble(1));
        if (selection.itemTypeId > 0) items.bind(":SelItemTypeID", selection.itemTypeId);
        if (selection.itemId > 0) items.bind(":SelItemID", selection.itemId);
    }

    // The item's lines: every quantity into the below-minimum walk, those that change the stock
    // into the item.
    void readLines(ItemAvailability& item, bool backorderable, std::vector<double>& walk);

    bool belowMinOnly;
    QHash<int64_t, double> available;
    QSet<int64_t> shipped, received;
    db::Statement items, lines;
    bool done = false;
};

void QuantityAvailableProjection::Impl::readLines(ItemAvailability& item, bool backorderable,
                                                   std::vector<double>& walk)
{
    enum Col { OrderType, OrderID, QtyOrdered, QtyShipped, Completed, OrderNo, RequestedDate, CustVendName,
               AllowBackorders };
    lines.reset();
    lines.bind(":ItemID", item.itemId);
    while (lines.step()) {
        OpenOrderLine line;
        line.kind = lines.getText(OrderType) == QLatin1String("PO") ? OpenOrderLine::Kind::Purchase
                                                                    : OpenOrderLine::Kind::Sales;
        line.qtyOrdered = lines.getDouble(QtyOrdered);
        line.qtyShipped = lines.getDouble(QtyShipped);
        line.completed = lines.getBool(Completed);
        const int64_t orderId = lines.getInt64(OrderID);
        line.orderUnderway =
            line.kind == OpenOrderLine::Kind::Sales ? shipped.contains(orderId) : received.contains(orderId);
        line.backorderable = backorderable;
        line.allowsBackorders = lines.getBool(AllowBackorders);
        const double quantity = openQuantity(line);
        walk.push_back(quantity);
        const QString orderNo = lines.getText(OrderNo);
        if (quantity == 0 || orderNo.isEmpty()) continue;
        const double before = item.lines.empty() ? item.startBalance : item.lines.back().balance;
        AvailabilityLine shown;
        shown.requestedDate = lines.getDate(RequestedDate);
        shown.orderType = lines.getText(OrderType);
        shown.orderNo = orderNo;
        shown.quantity = quantity;
        shown.balance = before + quantity;
        shown.name = lines.getText(CustVendName);
        shown.belowMinimum = item.minimumQty > shown.balance;
        item.lines.push_back(std::move(shown));
    }
    lines.reset();
}

QuantityAvailableProjection::QuantityAvailableProjection(db::Database& db, const QuantityAvailableSelection& selection)
{
    QString condition;
    if (selection.itemTypeId > 0) condition += QStringLiteral(" AND (I.ItemTypeID = :SelItemTypeID)");
    if (selection.itemId > 0) condition += QStringLiteral(" AND (I.ItemID = :SelItemID)");
    d_ = std::make_unique<Impl>(db, selection, condition);
}

QuantityAvailableProjection::~QuantityAvailableProjection() = default;

bool QuantityAvailableProjection::next(ItemAvailability& item)
{
    enum Col { ItemID, ItemNo, Description, ItemTypeID, Backorderable, MinimumQty, TypeName };
    std::vector<double> walk;
    while (!d_->done && d_->items.step()) {
        item = ItemAvailability();
        item.itemId = d_->items.getInt(ItemID);
        item.itemNo = d_->items.getText(ItemNo);
        item.description = d_->items.getText(Description);
        item.itemTypeId = d_->items.getInt(ItemTypeID);
        item.typeName = d_->items.getText(TypeName);
        item.minimumQty = d_->items.getDouble(MinimumQty);
        item.startBalance = d_->available.value(item.itemId, 0.0);
        walk.clear();
        d_->readLines(item, d_->items.getBool(Backorderable), walk);
        if (!d_->belowMinOnly || fallsBelowMinimum(item.startBalance, item.minimumQty, walk)) return true;
    }
    d_->done = true;
    d_->items.reset();
    return false;
}

std::vector<ItemAvailability> projectQuantityAvailable(db::Database& db, const QuantityAvailableSelection& selection)
{
    QuantityAvailableProjection projection(db, selection);
    std::vector<ItemAvailability> out;
    for (ItemAvailability item; projection.next(item);) out.push_back(std::move(item));
    return out;
}

}  // namespace manufacturing
