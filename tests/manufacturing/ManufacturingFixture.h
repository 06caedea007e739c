#pragma once
// The inventory's company (items 1001 Tepung and 1002 Gula are materials) with two made
// items: 1005 Kue (batch 50; 40 % flour with 2 % waste and 10 % sugar; 3 hours of Mixer
// "Mixing" and 1 hour of Oven "Panggang" per batch) and 1006 Donat (batch 0, suspended,
// 50 % flour). Resources 1 Mixer and 2 Oven; counters for orders not yet set.

#include "../inventory/InventoryFixture.h"
#include "manufacturing/ManufacturingModule.h"

namespace manufacturing_test {

class ManufacturingFixture : public inventory_test::InventoryFixture {
protected:
    void SetUp() override
    {
        InventoryFixture::SetUp();
        db().exec(
            "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, Manufactured,"
            " QtyProducedPerBatch, Suspended) VALUES"
            " (10004, '1005', 'Kue', 1, 0, 1, 50, 0), (10005, '1006', 'Donat', 1, 0, 1, 0, 1);"
            "INSERT INTO ItemMtl (ItemID, Seq, MaterialItemID, UtopianQty, WastePC) VALUES"
            " (10004, 1, 10000, 40, 2), (10004, 2, 10001, 10, 0), (10005, 1, 10000, 50, 0);"
            "INSERT INTO Resource (ResourceID, ResourceName, StandardCostHr, GLAccountID) VALUES"
            " (1, 'Mixer', 250000, 1), (2, 'Oven', 500000, 2);"
            "INSERT INTO ItemRes (ItemID, Seq, ResourceID, Hours, Task) VALUES"
            " (10004, 1, 1, 3, 'Mixing'), (10004, 2, 2, 1, 'Panggang')");
        manufacturing::registerManufacturingWindows();
    }

    QStringList rows(const char* sql) { return testing_support::rowsAsText(db(), {sql}); }

    // The rows of a dataset as "a|b|c" texts of the fields.
    static QStringList lines(const db::Dataset& ds, std::initializer_list<const char*> fields)
    {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r) {
            QStringList row;
            for (const char* f : fields) row << ds.record(r).asString(QString::fromLatin1(f));
            out << row.join('|');
        }
        return out;
    }
    static QStringList column(const db::Dataset& ds, const char* field) { return lines(ds, {field}); }
};

}  // namespace manufacturing_test
