#include "InventoryFixture.h"
#include "inventory/ItemAccounts.h"

using namespace inventory_test;
using inventory::ItemAccount;
using inventory::ItemAccountPurpose;

namespace {

class ItemAccountsTest : public InventoryFixture {};

TEST_F(ItemAccountsTest, TheItemsOwnAccountElseTheCompanyDefaultElseARefusalNamingTheItem)
{
    // Tepung has all three accounts of its own, with sub-accounts; Gula only sub-accounts
    // (which belong to no account of its own); Roti and Ongkos Kirim none.
    db().exec(
        "UPDATE Item SET SalesGLAccountID = 4, SalesSubAccount1ID = 1, SalesSubAccount2ID = 7,"
        " COGSGLAccountID = 2, COGSSubAccount3ID = 9, InventoryGLAccountID = 1 WHERE ItemID = 10000;"
        "UPDATE Item SET SalesSubAccount1ID = 1, COGSGLAccountID = NULL, COGSSubAccount2ID = 7 WHERE ItemID = 10001;"
        "UPDATE Company SET DfltSalesGLAccountID = 3, DfltCOGSGLAccountID = 0, DfltInventoryGLAccountID = 5");
    struct Case {
        int64_t itemId;
        ItemAccountPurpose purpose;
        ItemAccount expected;  // GLAccountID 0: refused with `message`
        const char* message;
    };
    const Case cases[] = {
        {10000, ItemAccountPurpose::Sales, {4, 1, 7, {}}, ""},
        {10000, ItemAccountPurpose::CostOfGoods, {2, {}, {}, 9}, ""},
        {10000, ItemAccountPurpose::Inventory, {1, {}, {}, {}}, ""},
        {10001, ItemAccountPurpose::Sales, {3, {}, {}, {}}, ""},
        {10001, ItemAccountPurpose::Inventory, {5, {}, {}, {}}, ""},
        {10001,
         ItemAccountPurpose::CostOfGoods,
         {},
         "Item '1002' tidak memiliki akun HPP dan perusahaan tidak memiliki akun default."},
        {10002,
         ItemAccountPurpose::CostOfGoods,
         {},
         "Item '1003' tidak memiliki akun HPP dan perusahaan tidak memiliki akun default."},
        {99999, ItemAccountPurpose::Sales, {}, "Item dengan ID 99999 tidak ditemukan."},
    };
    // The run's reader and the one-off routine answer alike, also when used over and over.
    inventory::ItemAccounts run(db());
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.itemId);
            SCOPED_TRACE(static_cast<int>(c.purpose));
            if (c.expected.GLAccountID) {
                EXPECT_EQ(run.of(c.itemId, c.purpose), c.expected);
                EXPECT_EQ(inventory::itemAccount(db(), c.itemId, c.purpose), c.expected);
                continue;
            }
            for (const auto& read :
                 {std::function<void()>([&] { run.of(c.itemId, c.purpose); }),
                  std::function<void()>([&] { inventory::itemAccount(db(), c.itemId, c.purpose); })}) {
                try {
                    read();
                    ADD_FAILURE() << "not refused";
                } catch (const std::runtime_error& e) {
                    EXPECT_STREQ(e.what(), c.message);
                }
            }
        }

    // Without any defaults the sales account of an item without one is refused too.
    db().exec("UPDATE Company SET DfltSalesGLAccountID = NULL");
    EXPECT_THROW(inventory::itemAccount(db(), 10003, ItemAccountPurpose::Sales), std::runtime_error);
    EXPECT_EQ(inventory::companyDefaultAccount(db(), ItemAccountPurpose::Inventory), std::optional<int64_t>(5));
    EXPECT_EQ(inventory::companyDefaultAccount(db(), ItemAccountPurpose::CostOfGoods), std::nullopt);
}

}  // namespace
