#pragma once
// What a stock report is asked to cover: one warehouse, one item type, both or neither. It
// gives the condition line of the report's query over `IBalance B` joined to `Item I`, which
// always leaves deleted items out, with its values bound, and the caption of the report's
// selection label.

#include <QString>
#include <QVariantMap>

namespace inventory {

struct StockSelection {
    int warehouseId = 0;  // 0: every warehouse
    QString warehouseName;
    int itemTypeId = 0;  // 0: every item type
    QString typeName;

    // "WHERE (B.WarehouseID = :SelWarehouseID) AND I.DeletedAt IS NULL  AND (I.ItemTypeID =
    // :SelItemTypeID) ", with the parts that were not chosen left out.
    QString condition() const;
    // The values the condition names.
    QVariantMap parameters() const;
    // "Gudang: Pusat     Tipe: Barang Dagang", "Gudang: Pusat", "Tipe: Barang Dagang" or "".
    QString label() const;
};

}  // namespace inventory
