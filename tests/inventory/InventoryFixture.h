#pragma once
// A company open on the program's connection (with the small chart of accounts of the ledger's
// picker tests) holding a stocked and a non-stocked item type, two warehouses and a few items.

#include <QLineEdit>
#include <QtTest/QTest>

#include "ledger/PickerFixture.h"

namespace inventory_test {

class InventoryFixture : public ledger_test::PickerFixture {
protected:
    void SetUp() override
    {
        PickerFixture::SetUp();
        db().exec(
            "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES"
            " (1, 'Barang Dagang', 1, 1), (2, 'Jasa', 0, 1);"
            "INSERT INTO Warehse (WarehouseID, WarehouseName, WHAddressLine1, WHAddressLine3) VALUES"
            " (1, 'Pusat', 'Jl. Merdeka 1', 'Blok B'), (2, 'Cabang', NULL, NULL);"
            "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, Material, Sold) VALUES"
            " (10000, '1001', 'Tepung', 1, 0, 1, 1), (10001, '1002', 'Gula', 1, 0, 1, 1),"
            " (10002, '1003', 'Roti', 1, 0, 0, 1), (10003, '1004', 'Ongkos Kirim', 2, 0, 0, 1);"
            "INSERT INTO ItemCtl (NextItemNo, NextItemID) VALUES (1005, 10004);");
    }

    // Typed and handed over as leaving the box does.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
        else QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    QVariant scalar(const std::string& sql)
    {
        auto st = db().prepare(sql);
        return st.step() ? st.getValue(0) : QVariant();
    }
};

}  // namespace inventory_test
