#include "manufacturing/QuantityAvailable.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

#include "platform/db/Database.h"

namespace manufacturing {

namespace {

// The item's own row first, then its open sales-order and purchase-order lines, all of items
// of inventory types; the selection's condition ends each WHERE. Lines of one order with the
// same item, quantity and date stay apart (UNION ALL). SQLite sorts a compound select only
// by its result columns.
//
// The quantity shipped or received of an order line is what its posted shipments and receipts
// hold: that is what the stock already shows. An order line's own `QtyShipped`/`QtyReceived`
// also holds the documents saved but not yet posted, whose goods have not moved yet.
QString itemStatement(const QString& selection)
{
    const QString itemColumns = QStringLiteral(
        "I.ItemID, I.ItemNo, I.ItemDescription, I.ItemTypeID, I.Backorderable, I.MinimumQty, T.TypeName, ");
    const QString itemJoin = QStringLiteral("INNER JOIN ItemType T ON T.ItemTypeID = I.ItemTypeID");
    const QString live = QStringLiteral("WHERE T.Inventory = 1 AND I.DeletedAt IS NULL");
    return QStringList{
        "SELECT 0 AS RowKind, 'SO' AS OrderType, " + itemColumns,
        "0 AS OrderID, 0 AS QtyOrdered, 0 AS QtyShipped, 0 AS Completed, '' AS OrderNo, NULL AS RequestedDate,",
        "NULL AS CustVendName, 0 AS AllowBackorders",
        "FROM Item I",
        itemJoin,
        live + selection,
        "UNION ALL",
        "SELECT 1, 'SO', " + itemColumns,
        "O.OrderID, D.QtyOrdered,",
        "(SELECT COALESCE(SUM(SD.QtyShipped), 0) FROM ShipDet SD JOIN Shipment S ON S.ShipmentID = SD.ShipmentID",
        " WHERE SD.OrderID = D.OrderID AND SD.Seq = D.Seq AND S.Posted = 1 AND S.DeletedAt IS NULL),",
        "D.Completed, O.OrderNo, O.RequestedShipDate,",
        "C.CustomerName, C.AllowBackorders",
        "FROM SOrdDet D",
        "INNER JOIN SOrder O ON O.OrderID = D.OrderID",
        "INNER JOIN Item I ON I.ItemID = D.ItemID",
        itemJoin,
        "LEFT OUTER JOIN Customer C ON C.CustomerID = O.CustomerID",
        live + " AND O.OrderStatus = 2 AND O.DeletedAt IS NULL" + selection,
        "UNION ALL",
        "SELECT 1, 'PO', " + itemColumns,
        "O.OrderID, D.QtyOrdered * VI.QtyPerVItem,",
        "(SELECT COALESCE(SUM(RD.QtyReceived), 0) FROM IRecDet RD JOIN IReceipt R ON R.ReceiptID = RD.ReceiptID",
        " WHERE RD.OrderID = D.OrderID AND RD.Seq = D.Seq AND R.Posted = 1 AND R.DeletedAt IS NULL)",
        " * VI.QtyPerVItem, D.Completed,",
        "O.PurchaseOrderNo, O.RequestedReceiptDate, V.VendorName, 0",
        "FROM POrdDet D",
        "INNER JOIN POrder O ON O.OrderID = D.OrderID",
        "INNER JOIN VendItem VI ON VI.VItemID = D.VItemID",
        "INNER JOIN Item I ON I.ItemID = VI.ItemID",
        itemJoin,
        "LEFT OUTER JOIN Vendor V ON V.VendorID = O.VendorID",
        live + " AND O.OrderStatus = 2 AND O.DeletedAt IS NULL" + selection,
        "ORDER BY TypeName, ItemNo, ItemID, RowKind, RequestedDate, OrderType, OrderNo"}
        .join(QLatin1Char('\n'));
}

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

std::vector<ItemAvailability> projectQuantityAvailable(db::Database& db, const QuantityAvailableSelection& selection)
{
    QString condition;
    if (selection.itemTypeId > 0) condition += QStringLiteral(" AND (I.ItemTypeID = :SelItemTypeID)");
    if (selection.itemId > 0) condition += QStringLiteral(" AND (I.ItemID = :SelItemID)");

    QHash<int64_t, double> available;
    {
        db::Statement st(
            db, "SELECT ItemID, SUM(QtyOnHand - COALESCE(QtyShippedNotYetUpd,0)) FROM IBalance GROUP BY ItemID");
        while (st.step()) available.insert(st.getInt64(0), st.getDouble(1));
    }
    const QSet<int64_t> shipped = orderIds(db, "SELECT DISTINCT OrderID FROM Shipment WHERE Posted = 1");
    const QSet<int64_t> received =
        orderIds(db, "SELECT DISTINCT OrderID FROM IReceipt WHERE Posted = 1 AND OrderID IS NOT NULL");

    std::vector<ItemAvailability> out;
    std::vector<double> walk;
    auto finishItem = [&] {
        if (out.empty()) return;
        const ItemAvailability& item = out.back();
        if (selection.belowMinOnly && !fallsBelowMinimum(item.startBalance, item.minimumQty, walk)) out.pop_back();
    };

    db::Statement st(db, itemStatement(condition).toStdString());
    if (selection.itemTypeId > 0) st.bind(":SelItemTypeID", selection.itemTypeId);
    if (selection.itemId > 0) st.bind(":SelItemID", selection.itemId);
    enum Col {
        RowKind,
        OrderType,
        ItemID,
        ItemNo,
        Description,
        ItemTypeID,
        Backorderable,
        MinimumQty,
        TypeName,
        OrderID,
        QtyOrdered,
        QtyShipped,
        Completed,
        OrderNo,
        RequestedDate,
        CustVendName,
        AllowBackorders
    };
    bool backorderable = false;
    while (st.step()) {
        if (st.getInt(RowKind) == 0) {
            finishItem();
            walk.clear();
            ItemAvailability item;
            item.itemId = st.getInt(ItemID);
            item.itemNo = st.getText(ItemNo);
            item.description = st.getText(Description);
            item.itemTypeId = st.getInt(ItemTypeID);
            item.typeName = st.getText(TypeName);
            item.minimumQty = st.getDouble(MinimumQty);
            item.startBalance = available.value(item.itemId, 0.0);
            backorderable = st.getBool(Backorderable);
            out.push_back(std::move(item));
            continue;
        }
        if (out.empty()) continue;
        ItemAvailability& item = out.back();
        OpenOrderLine line;
        line.kind =
            st.getText(OrderType) == QLatin1String("PO") ? OpenOrderLine::Kind::Purchase : OpenOrderLine::Kind::Sales;
        line.qtyOrdered = st.getDouble(QtyOrdered);
        line.qtyShipped = st.getDouble(QtyShipped);
        line.completed = st.getBool(Completed);
        const int64_t orderId = st.getInt64(OrderID);
        line.orderUnderway =
            line.kind == OpenOrderLine::Kind::Sales ? shipped.contains(orderId) : received.contains(orderId);
        line.backorderable = backorderable;
        line.allowsBackorders = st.getBool(AllowBackorders);
        const double quantity = openQuantity(line);
        walk.push_back(quantity);
        const QString orderNo = st.getText(OrderNo);
        if (quantity == 0 || orderNo.isEmpty()) continue;
        const double before = item.lines.empty() ? item.startBalance : item.lines.back().balance;
        AvailabilityLine shown;
        shown.requestedDate = st.getDate(RequestedDate);
        shown.orderType = st.getText(OrderType);
        shown.orderNo = orderNo;
        shown.quantity = quantity;
        shown.balance = before + quantity;
        shown.name = st.getText(CustVendName);
        shown.belowMinimum = item.minimumQty > shown.balance;
        item.lines.push_back(std::move(shown));
    }
    finishItem();
    return out;
}

}  // namespace manufacturing
