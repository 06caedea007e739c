/*
 * Scans every warehouse lookup row by index and keeps the smallest WarehouseID, so the cursor
 * never moves; with no rows the result is null.
 */
#include "core/FirstWarehouse.h"

#include "core/LookUpsData.h"

namespace core {

QVariant firstWarehouseId()
{
    const db::Query& warehouses = dmLookUps().tblWarehse();
    QVariant first;
    for (int row = 0; row < warehouses.recordCount(); ++row) {
        const QVariant id = warehouses.record(row).value(QStringLiteral("WarehouseID"));
        if (first.isNull() || id.toLongLong() < first.toLongLong()) first = id;
    }
    return first;
}

}  // namespace core
