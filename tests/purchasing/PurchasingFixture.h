#pragma once
// The payables' company (vendors A-01 Abadi Jaya in Rupiah, B-02 bumi Raya in USD at 15,000,
// suspended, …) with vendor 7 "Sinar" and vendor 10007 "Karya D'Jaya", three items (Tepung
// and Gula purchased, Roti not) and five vendor items: 1 T-1 of bumi Raya (USD 100 for 12
// units), 2 G-1 and 3 T-7 (suspended) of Sinar, 4 X-9 of Sinar (deleted) and 5 AB-1 of
// Karya D'Jaya.

#include "inventory/InventoryModule.h"
#include "payables/PayablesFixture.h"
#include "purchasing/PurchasingModule.h"

namespace purchasing_test {

class PurchasingFixture : public payables_test::PayablesFixture {
protected:
    void SetUp() override
    {
        PayablesFixture::SetUp();
        db().exec(
            "INSERT INTO Vendor (VendorID, VendorNo, VendorName, CurrencyID, Suspended, Phone, EMail) VALUES"
            " (7, 'S-07', 'Sinar', 1, 0, '022-777', NULL), (10007, 'K-07', 'Karya D''Jaya', 1, 0, NULL, 'k@d.id');"
            "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, Purchased) VALUES"
            " (10000, '1001', 'Tepung', 0, 0, 1), (10001, '1002', 'Gula', 0, 0, 1), (10002, '1003', 'Roti', 0, 0, 0);"
            "INSERT INTO ItemCtl (NextItemNo, NextItemID, NextVItemID) VALUES (1004, 10003, 6);"
            "INSERT INTO VendItem (VItemID, VItemNo, VItemDescription, VCost, VCostDate, VendorID, ItemID,"
            " QtyPerVItem, Preference, Suspended, Notes, DeletedAt) VALUES"
            " (1, 'T-1', 'Tepung Segitiga', 1000000, '2024-01-10', 10001, 10000, 12, 1, 0, 'Impor', NULL),"
            " (2, 'G-1', 'Gula Pasir', 125000000, NULL, 7, 10001, 1, 2, 0, NULL, NULL),"
            " (3, 'T-7', 'Tepung Cakra', 10000, NULL, 7, 10000, 3, 3, 1, NULL, NULL),"
            " (4, 'X-9', 'Tepung Lama', 10000, NULL, 7, 10000, 1, 3, 0, NULL, '2024-02-01 08:00:00'),"
            " (5, 'AB-1', 'Abc Gula', 20000, NULL, 10007, 10001, 1, 3, 0, NULL, NULL);");
        inventory::registerInventoryWindows();
        purchasing::registerPurchasingWindows();
    }
};

}  // namespace purchasing_test
