/*
 * Turns a warehouse and item-type choice into a query condition, its bound values and a caption;
 * each named parameter is bound only when its clause is written.
 */
#include "inventory/StockSelection.h"

namespace inventory {

QString StockSelection::condition() const
{
    QString line = QStringLiteral("WHERE ");
    // Example: warehouse 3 alone gives "WHERE (B.WarehouseID = :SelWarehouseID) AND I.DeletedAt IS
    // NULL "; neither gives "WHERE I.DeletedAt IS NULL ".
    if (warehouseId > 0)
        line += QStringLiteral("(B.WarehouseID = :SelWarehouseID) AND ");
    else if (itemTypeId > 0)
        line += QStringLiteral("(I.ItemTypeID = :SelItemTypeID) AND ");
    line += QStringLiteral("I.DeletedAt IS NULL ");
    // With both chosen, the type test comes after the deleted test, because the first branch
    // already took the warehouse.
    if (warehouseId > 0 && itemTypeId > 0) line += QStringLiteral(" AND (I.ItemTypeID = :SelItemTypeID) ");
    return line;
}

QVariantMap StockSelection::parameters() const
{
    QVariantMap values;
    if (warehouseId > 0) values.insert(QStringLiteral("SelWarehouseID"), warehouseId);
    if (itemTypeId > 0) values.insert(QStringLiteral("SelItemTypeID"), itemTypeId);
    return values;
}

QString StockSelection::label() const
{
    QString text;
    if (warehouseId > 0) text = QStringLiteral("Gudang: ") + warehouseName;
    if (itemTypeId > 0) {
        if (!text.isEmpty()) text += QStringLiteral("     ");
        text += QStringLiteral("Tipe: ") + typeName;
    }
    return text;
}

}  // namespace inventory
