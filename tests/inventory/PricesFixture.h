#pragma once
// The inventory company with two price lists ("Umum", the company's default, and "Grosir"), an unsold item and a
// deleted sold one, and a few prices: Umum holds 1,234.5678, 12.345 and -12.345 for the
// first three items, Grosir 7 for the first and 50 for Ongkos Kirim.

#include "InventoryFixture.h"
#include "core/Session.h"
#include "inventory/ItemSearchForm.h"
#include "inventory/ItemsForm.h"
#include "inventory/PricesForm.h"
#include "platform/ui/WindowRegistry.h"

namespace inventory_test {

class PricesFixture : public InventoryFixture {
protected:
    void SetUp() override
    {
        InventoryFixture::SetUp();
        inventory::registerItemsWindows();
        inventory::registerItemSearchWindow();
        inventory::registerPricesWindows();
        db().exec(
            "INSERT INTO PriceLst (PriceListID, PriceListName) VALUES (1, 'Umum'), (2, 'Grosir');"
            "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, Sold, DeletedAt) VALUES"
            " (10004, '1005', 'Garam', 1, 0, 0, NULL), (10005, '1006', 'Ragi Lama', 1, 0, 1, '2024-01-02 08:00:00');"
            "INSERT INTO Price (PriceListID, ItemID, UnitPrice) VALUES"
            " (1, 10000, 12345678), (1, 10001, 123450), (1, 10002, -123450), (2, 10000, 70000), (2, 10003, 500000);"
            "UPDATE Company SET DfltPriceListID = 1;");
        core::Session::current().company().load(db());
    }
    void TearDown() override
    {
        // The item list's Harga goes with the prices window.
        inventory::setItemViews({});
        InventoryFixture::TearDown();
    }

    TfrmPrices* list()
    {
        auto* l = ui::WindowRegistry::instance().findOrCreate<TfrmPrices>("frmPrices");
        l->show();
        return l;
    }

    // "ItemID=price" for every row of the list, by item.
    QStringList prices(int priceListId)
    {
        auto st = db().prepare("SELECT ItemID, UnitPrice FROM Price WHERE PriceListID = :List ORDER BY ItemID");
        st.bind(":List", priceListId);
        QStringList out;
        while (st.step())
            out << QString::number(st.getInt64(0)) + QLatin1Char('=') +
                       (st.isNull(1) ? QStringLiteral("null") : QString::fromStdString(st.getMoney(1).toString()));
        return out;
    }
};

}  // namespace inventory_test
