// The production receipt posting on a real company file: materials out, the product in at the
// cost of its materials and resources, the cost roll-up, the voucher, the order, and what bad
// input, another user or a failure does to a run.

#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "ManufacturingFixture.h"
#include "manufacturing/MfgReceiptsPostForm.h"
#include "manufacturing/ProductionReceiptPosting.h"
#include "manufacturing/ReceiptCalculation.h"
#include "platform/ui/PostingDialog.h"
#include "support/PosterRace.h"
#include "support/PostingEquivalence.h"
#include "support/TestDoubles.h"

using namespace manufacturing_test;

namespace {

// Each test starts from the fixture database with ledger accounts 1, 2, 3, 4 and 9 added and the
// item and resource accounts set by accounts(). receipt() writes receipts with the Total a save
// would store, and postAll() runs one posting over every unposted receipt.
class ProductionReceiptPostingTest : public ManufacturingFixture {
protected:
    void SetUp() override
    {
        ManufacturingFixture::SetUp();
        testing_support::addAccounts(db(), {1, 2, 3, 4, 9});
        accounts();
    }
    // Materials on account 1, the product on 2; Mixer at 10.00 an hour on 3, Oven on 4.
    void accounts()
    {
        // The company's default inventory account is cleared so an item without its own account is
        // refused instead of falling back. StandardCostHr is in ten-thousandths, so 100000 is
        // 10.00 an hour. Resource 2 keeps the hourly cost it already has.
        db().exec(
            "UPDATE Item SET InventoryGLAccountID = 1 WHERE ItemID IN (10000, 10001, 10002);"
            "UPDATE Item SET InventoryGLAccountID = 2, InventorySubAccount1ID = 1 WHERE ItemID = 10004;"
            "UPDATE Resource SET StandardCostHr = 100000, GLAccountID = 3 WHERE ResourceID = 1;"
            "UPDATE Resource SET GLAccountID = 4 WHERE ResourceID = 2;"
            "UPDATE Company SET DfltInventoryGLAccountID = NULL");
    }

    // A receipt of `mixing` Kue into warehouse 1; formula lines (item, qty, unit cost, price in
    // ten-thousandths), then material lines, then resource lines (resource, hours).
    struct Mtl {
        // qty is SQL text so decimals go in as typed. price is the line's total, qty × unitCost,
        // both in ten-thousandths (30 × 25000 = 750000). warehouse is where the material is taken
        // from.
        int item;
        const char* qty;
        int unitCost;
        int price;
        int warehouse = 2;
    };
    struct Res {
        int resource;
        // Hours are SQL text too; they are parsed with stod only to price the stored Total.
        const char* hours;
    };
    void receipt(int id, const char* mixing, std::vector<Mtl> formula, std::vector<Mtl> materials = {},
                 std::vector<Res> resources = {}, const char* orderId = "NULL")
    {
        // Receipt N gets number 'M-N' and a date of 2024-03-1 followed by N's last digit, so
        // receipt 1 is dated the 11th and receipt 2 the 12th, while ids of ten and above wrap
        // back. The product goes to warehouse 1, period 3 of 2024, unposted.
        db().exec(
            "INSERT INTO MReceipt (ReceiptID, ReceiptNo, GLYear, GLPeriod, ReceiptDate, OrderID, ItemID,"
            " WarehouseID, MtlWarehouseID, QtyReceived, QtyMixing, Posted) VALUES (" +
            std::to_string(id) + ", 'M-" + std::to_string(id) + "', 2024, 3, '2024-03-1" + std::to_string(id % 10) +
            "', " + orderId + ", 10004, 1, 2, 3, " + mixing + ", 0)");
        // Formula and material lines share one Seq count, so a material line continues after the
        // formula lines; resource lines start again at 1.
        int seq = 0;
        for (const auto* set : {&formula, &materials}) {
            const char* table = set == &formula ? "MRecMtl" : "MRecMtl2";
            for (const Mtl& m : *set)
                db().exec(std::string("INSERT INTO ") + table +
                          " (ReceiptID, Seq, MaterialItemID, WarehouseID, QtyUsed, UnitCost, UnitPrice) VALUES (" +
                          std::to_string(id) + ", " + std::to_string(++seq) + ", " + std::to_string(m.item) + ", " +
                          std::to_string(m.warehouse) + ", " + m.qty + ", " + std::to_string(m.unitCost) + ", " +
                          std::to_string(m.price) + ")");
        }
        seq = 0;
        for (const Res& r : resources)
            db().exec("INSERT INTO MRecRes (ReceiptID, Seq, ResourceID, HoursUsed) VALUES (" + std::to_string(id) +
                      ", " + std::to_string(++seq) + ", " + std::to_string(r.resource) + ", " + r.hours + ")");
        // The Total its save stores: the lines at cents, the resources at their hourly costs now.
        db::Money total;
        for (const auto* set : {&formula, &materials})
            for (const Mtl& m : *set) total += db::Money::fromRaw(m.price).roundedToCents();
        std::vector<std::pair<qint64, double>> hours;
        for (const Res& r : resources) hours.emplace_back(r.resource, std::stod(r.hours));
        // Resources are priced at the hourly costs in the database now. A later change to
        // StandardCostHr therefore makes the stored Total disagree with what posting recomputes.
        total += manufacturing::resourceLinesCost(db(), hours);
        db().prepare("UPDATE MReceipt SET TotalAmount = :total WHERE ReceiptID = :id")
            .bind(":total", total)
            .bind(":id", id)
            .exec();
    }
    // The example: 30 flour and 10 sugar at 2.50 (75 and 25), 3 hours of Mixer (30), 150 made.
    void example(int id, const char* orderId = "NULL")
    {
        receipt(id, "150", {{10000, "30", 25000, 750000}, {10001, "10", 25000, 250000}}, {}, {{1, "3"}}, orderId);
    }
    manufacturing::ProductionReceiptPosting::Result postAll()
    {
        manufacturing::ProductionReceiptPosting posting(db());
        // One post() call over the whole list unposted() returns at this moment.
        return posting.post(posting.unposted());
    }
    QString postedIds()
    {
        // group_concat gives NULL when nothing is posted, which reads as an empty string.
        return scalar(
                   "SELECT group_concat(ReceiptID, ',') FROM (SELECT ReceiptID FROM MReceipt WHERE Posted = 1"
                   " ORDER BY 1)")
            .toString();
    }
    // Rows of item|warehouse|quantity on hand, ordered by item and warehouse.
    QStringList balances() { return rows("SELECT ItemID, WarehouseID, QtyOnHand FROM IBalance ORDER BY 1, 2"); }
    // Every voucher sums to 0.
    void expectBalancedVouchers()
    {
        // A voucher whose lines do not sum to zero would be listed here.
        EXPECT_EQ(rows("SELECT JVID FROM JVDet GROUP BY JVID HAVING SUM(GLAmount) <> 0"), QStringList{});
    }
    QStringList everything()
    {
        // A snapshot of every table a posting writes, used to show that a failed run left each row
        // as it was.
        return testing_support::rowsAsText(
            db(), {"SELECT * FROM MReceipt ORDER BY ReceiptID", "SELECT * FROM IHist", "SELECT * FROM IBalance",
                   "SELECT ItemID, WgtAvgCost, StandardCost FROM Item ORDER BY 1", "SELECT * FROM MOrder",
                   "SELECT * FROM JV", "SELECT * FROM JVDet", "SELECT * FROM JVCtl"});
    }
    std::unique_ptr<db::Database> otherUser()
    {
        // A second connection to the same company file, acting as another user.
        return testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    }
};

TEST_F(ProductionReceiptPostingTest, MaterialsLeaveTheProductComesInAndTheVoucherCarriesTheCost)
{
    db().exec("INSERT INTO MOrder (OrderID, MfgOrderNo, ItemID, OrderStatus) VALUES (7, 'MO-7', 10004, 2)");
    example(1, "7");
    const auto r = postAll();
    EXPECT_EQ(r.posted, 1);
    EXPECT_EQ(r.message(), "");
    EXPECT_EQ(postedIds(), "1");
    // The product's unit cost 8667 is 130.00 ÷ 150 = 0.86666… to four places. Stock moves are
    // dated by the receipt, and the voucher below is dated today.
    EXPECT_EQ(rows("SELECT ItemID, WarehouseID, GLYear, GLPeriod, TransType, TransDate, Quantity, UnitCost,"
                   " TransDescription, ReceiptID FROM IHist ORDER BY IHistID"),
              (QStringList{"10000|2|2024|3|5|2024-03-11|30|25000|Mfg Usage: M-1|1",
                           "10001|2|2024|3|5|2024-03-11|10|25000|Mfg Usage: M-1|1",
                           "10004|1|2024|3|4|2024-03-11|150|8667|Mfg Receipt: M-1|1"}));
    EXPECT_EQ(balances(), (QStringList{"10000|2|-30", "10001|2|-10", "10004|1|150"}));
    const QString today = db::Clock::instance().today().toString(Qt::ISODate);
    EXPECT_EQ(rows("SELECT Source, TransType, TransDate, TransDescription, AdjustmentID, GLYear, GLPeriod, JVAmount,"
                   " Posted FROM JV"),
              QStringList{"MF|Inv|" + today + "|Mfg Receipt M-1|1|2024|3|1300000|0"});
    // Flour's 75.00 and sugar's 25.00 are credited to account 1 and Mixer's 3 × 10.00 to account
    // 3. The product is debited 130.00 on account 2, sub-account 1.
    EXPECT_EQ(rows("SELECT Seq, GLAccountID, SubAccount1ID, GLAmount FROM JVDet ORDER BY Seq"),
              (QStringList{"1|1||-750000", "2|1||-250000", "3|3||-300000", "4|2|1|1300000"}));
    // Nothing on hand before: the product takes the receipt's unit cost.
    EXPECT_EQ(scalar("SELECT WgtAvgCost FROM Item WHERE ItemID = 10004").toInt(), 8667);
    // The order the receipt names moves from status 2 to 3 when the receipt posts.
    EXPECT_EQ(scalar("SELECT OrderStatus FROM MOrder WHERE OrderID = 7").toInt(), 3);
    expectBalancedVouchers();
}

TEST_F(ProductionReceiptPostingTest, TheProductsCostRollsByItsCostingMethod)
{
    // The first case averages across warehouses. 100 on hand in warehouse 2 at 1.0000, plus 150
    // received into warehouse 1 at 0.8667, gives (1,000,000 + 1,300,050) ÷ 250 = 9200.2, stored as
    // 9200. With -150 on hand before, the receipt leaves 0 and the cost is kept. The standard-cost
    // type puts the receipt's unit cost into StandardCost and leaves WgtAvgCost alone.
    const struct {
        const char* name;
        const char* before;
        const char* mixing;
        int wgtAvgCost;
        int standardCost;
    } cases[] = {
        {"100 at 1.0000 and 150 at 130.00 average 0.9200",
         "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES (10004, 2, 100, 0);"
         "UPDATE Item SET WgtAvgCost = 10000 WHERE ItemID = 10004",
         "150", 9200, 0},
        {"a cost of 0 takes the unit cost",
         "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES (10004, 2, 100, 0);"
         "UPDATE Item SET WgtAvgCost = 0 WHERE ItemID = 10004",
         "150", 8667, 0},
        {"nothing on hand after the receipt keeps the cost",
         "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES (10004, 2, -150, 0);"
         "UPDATE Item SET WgtAvgCost = 10000 WHERE ItemID = 10004",
         "150", 10000, 0},
        {"standard cost takes the unit cost whatever is on hand",
         "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (3, 'Standar', 1, 2);"
         "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES (10004, 2, 100, 0);"
         "UPDATE Item SET ItemTypeID = 3, WgtAvgCost = 10000, StandardCost = 20000 WHERE ItemID = 10004",
         "150", 10000, 8667},
        {"standard cost with nothing on hand after keeps the cost",
         "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (3, 'Standar', 1, 2);"
         "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES (10004, 2, -150, 0);"
         "UPDATE Item SET ItemTypeID = 3, StandardCost = 20000 WHERE ItemID = 10004",
         "150", 0, 20000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no receipts, history or balances, and with the product back on
        // item type 1 with both costs 0.
        db().exec(
            "DELETE FROM MReceipt; DELETE FROM MRecMtl; DELETE FROM MRecMtl2; DELETE FROM MRecRes; DELETE FROM IHist;"
            "DELETE FROM IBalance; DELETE FROM ItemType WHERE ItemTypeID = 3;"
            "UPDATE Item SET ItemTypeID = 1, WgtAvgCost = 0, StandardCost = 0 WHERE ItemID = 10004");
        db().exec(c.before);
        receipt(1, c.mixing, {{10000, "30", 25000, 750000}, {10001, "10", 25000, 250000}}, {}, {{1, "3"}});
        EXPECT_EQ(postAll().posted, 1);
        EXPECT_EQ(scalar("SELECT WgtAvgCost FROM Item WHERE ItemID = 10004").toInt(), c.wgtAvgCost);
        EXPECT_EQ(scalar("SELECT StandardCost FROM Item WHERE ItemID = 10004").toInt(), c.standardCost);
    }
    expectBalancedVouchers();
}

TEST_F(ProductionReceiptPostingTest, MaterialLinesCountLikeFormulaLinesAndTheSecondReceiptSeesTheFirst)
{
    // 1: flour 75 in the formula, sugar 15 as a material of warehouse 1, the Oven at 0 an hour.
    db().exec("UPDATE Resource SET StandardCostHr = 0 WHERE ResourceID = 2");
    // Receipt 1 costs 75.00 + 15.00 + 0 = 90.00 for 100 made, 0.9000 each. Receipt 2 costs 24 ×
    // 2.50 = 60.00 for 50 made, 1.2000 each. Sugar is taken from warehouse 1, so its balance shows
    // there.
    receipt(1, "100", {{10000, "30", 25000, 750000}}, {{10001, "12", 12500, 150000, 1}}, {{2, "1"}});
    // 2: 50 made at 60.00, one day later.
    receipt(2, "50", {{10000, "24", 25000, 600000}});
    const auto r = postAll();
    EXPECT_EQ(r.posted, 2);
    // Flour leaves warehouse 2 twice: 30 + 24 = 54.
    EXPECT_EQ(balances(), (QStringList{"10000|2|-54", "10001|1|-12", "10004|1|150"}));
    EXPECT_EQ(rows("SELECT ReceiptID, ItemID, Quantity, UnitCost FROM IHist WHERE TransType = 4 ORDER BY IHistID"),
              (QStringList{"1|10004|100|9000", "2|10004|50|12000"}));
    // (100 × 0.90 + 50 × 1.20) ÷ 150 = 1.00.
    EXPECT_EQ(scalar("SELECT WgtAvgCost FROM Item WHERE ItemID = 10004").toInt(), 10000);
    // Oven's zero-cost hour still gets a voucher line of 0 on account 4.
    EXPECT_EQ(rows("SELECT J.AdjustmentID, D.GLAccountID, D.GLAmount FROM JVDet D JOIN JV J ON J.JVID = D.JVID"
                   " ORDER BY J.AdjustmentID, D.Seq"),
              (QStringList{"1|1|-750000", "1|1|-150000", "1|4|0", "1|2|900000", "2|1|-600000", "2|2|600000"}));
    expectBalancedVouchers();
}

// One run over every receipt against one run per receipt, on two files seeded alike: receipts
// of one product rolling its cost one after the other, formula and material lines, resources
// with and without their own account, two receipts of one order, one refused for a resource
// that is gone, one another user changed after the count and a product used as its own material.
TEST_F(ProductionReceiptPostingTest, OneRunOverAllReceiptsWritesWhatARunPerReceiptWrites)
{
    // Receipts 1 and 2 both name order 1. Resource 2 loses its account but keeps sub-account 7,
    // and the company's resource account 9 takes its hours.
    db().exec(
        "INSERT INTO MOrder (OrderID, MfgOrderNo, ItemID, OrderStatus) VALUES (1, 'MO-1', 10004, 2);"
        "UPDATE Resource SET GLAccountID = NULL, SubAccount1ID = 7 WHERE ResourceID = 2;"
        "UPDATE Company SET DfltResourceGLAccntID = 9");
    example(1, "1");
    receipt(2, "50", {{10000, "24", 25000, 600000}}, {{10001, "12", 12500, 150000, 1}}, {{2, "1"}}, "1");
    // Receipt 3 charges its hour to resource 5; it is the receipt the comment above expects to be
    // refused.
    receipt(3, "10", {{10002, "2", 25000, 50000}}, {}, {{5, "1"}});
    receipt(4, "20", {{10000, "4", 25000, 100000}}, {}, {{1, "2"}});
    example(5);
    // The product used up as its own material: its average rolls from what the usage left.
    receipt(6, "5", {{10004, "3", 10000, 30000}}, {}, {{1, "0.5"}});
    // The copy is taken after seeding, so both files start alike before either is posted.
    const auto other = testing_support::companyCopy(db(), dir.path() + QStringLiteral("/copy.abs"));

    manufacturing::ProductionReceiptPosting mine(db()), theirs(*other);
    // The statement is the other user's change to receipt 4, made after the count.
    testing_support::expectSamePosting(
        mine, db(), theirs, *other,
        "UPDATE MReceipt SET Comments = 'diubah' WHERE ReceiptID = 4", 4, 1);
    // Both receipts of order 1 have posted, so the order ends at status 3.
    EXPECT_EQ(scalar("SELECT OrderStatus FROM MOrder WHERE OrderID = 1").toInt(), 3);
    // Each table is compared row by row, ordered by the key given with it.
    testing_support::expectSameTables(db(), *other,
                                      {{"MReceipt", "ReceiptID"},
                                       {"MOrder", "OrderID"},
                                       {"Item", "ItemID"},
                                       {"IHist", "IHistID"},
                                       {"IBalance", "rowid"},
                                       {"JV", "JVID"},
                                       {"JVDet", "JVID, Seq"},
                                       {"JVCtl", "NextJVID"},
                                       {"sqlite_sequence", "name"}});
}

TEST_F(ProductionReceiptPostingTest, AReceiptThatCannotBePostedIsLeftUnpostedAndNamed)
{
    const struct {
        const char* name;
        const char* setup;
        const char* message;
    } cases[] = {
        {"nothing produced", "UPDATE MReceipt SET QtyMixing = 0 WHERE ReceiptID = 2",
         "Penerimaan produksi berikut tidak diposting karena jumlah produksinya 0: 'M-2'."},
        {"a material without an inventory account", "UPDATE Item SET InventoryGLAccountID = NULL WHERE ItemID = 10002",
         "Item '1003' tidak memiliki akun inventori dan perusahaan tidak memiliki akun default. Penerimaan produksi "
         "berikut tidak diposting: 'M-2'."},
        {"a product without an inventory account", "UPDATE Item SET InventoryGLAccountID = 0 WHERE ItemID = 10004",
         "Item '1005' tidak memiliki akun inventori dan perusahaan tidak memiliki akun default. Penerimaan produksi "
         "berikut tidak diposting: 'M-1', 'M-2'."},
        {"a resource that is gone", "DELETE FROM Resource WHERE ResourceID = 2",
         "Sumber daya dengan ID 2 tidak ditemukan. Penerimaan produksi berikut tidak diposting: 'M-2'."},
        {"a resource without an account, the company without one",
         "UPDATE Resource SET GLAccountID = NULL WHERE ResourceID = 2; UPDATE Company SET DfltResourceGLAccntID = 0",
         "Sumber daya 'Oven' tidak memiliki akun dan perusahaan tidak memiliki akun sumber daya standar. Penerimaan "
         "produksi berikut tidak diposting: 'M-2'."},
        {"a period no total carries", "UPDATE MReceipt SET GLPeriod = 13 WHERE ReceiptID = 2",
         "Penerimaan produksi berikut tidak diposting karena jurnalnya tidak dapat dibuat (periode tidak sesuai atau "
         "jumlah terlalu besar): 'M-2'."},
        {"no warehouse", "UPDATE MReceipt SET WarehouseID = NULL WHERE ReceiptID = 2",
         "Penerimaan produksi berikut tidak diposting karena gudangnya tidak diisi: 'M-2'."},
        {"a material's stock account that is not there",
         "UPDATE Item SET InventoryGLAccountID = 999 WHERE ItemID = 10002",
         "Penerimaan produksi berikut tidak diposting karena akunnya tidak ada atau sudah dihapus: 'M-2'."},
        {"a resource's account deleted", "UPDATE GLAccnt SET DeletedAt = '2024-01-01 00:00:00' WHERE GLAccountID = 4",
         "Penerimaan produksi berikut tidak diposting karena akunnya tidak ada atau sudah dihapus: 'M-2'."},
        {"more made than a quantity holds", "UPDATE MReceipt SET QtyMixing = 1.2e16 WHERE ReceiptID = 2",
         "Penerimaan produksi berikut tidak diposting karena jumlah barang atau saldo persediaan yang dihasilkannya "
         "melebihi batas yang diizinkan"},
        {"the product's warehouse not there", "UPDATE MReceipt SET WarehouseID = 99 WHERE ReceiptID = 2",
         "Penerimaan produksi berikut tidak diposting karena gudangnya tidak ada atau sudah dihapus: 'M-2'."},
        {"a material's warehouse deleted",
         "INSERT INTO Warehse (WarehouseID, WarehouseName, DeletedAt) VALUES (3, 'Lama', '2024-01-01 00:00:00');"
         "UPDATE MRecMtl SET WarehouseID = 3 WHERE ReceiptID = 2 AND Seq = 2",
         "Penerimaan produksi berikut tidak diposting karena gudangnya tidak ada atau sudah dihapus: 'M-2'."},
        {"a material deleted", "UPDATE Item SET DeletedAt = '2024-01-01 00:00:00' WHERE ItemID = 10002",
         "Penerimaan produksi berikut tidak diposting karena itemnya tidak ada atau sudah dihapus: 'M-2'."},
        {"a resource's sub-account not there", "UPDATE Resource SET SubAccount1ID = 99 WHERE ResourceID = 2",
         "Penerimaan produksi berikut tidak diposting karena sub-akunnya tidak ada atau sudah dihapus: 'M-2'."},
        {"an hourly cost raised since the save", "UPDATE Resource SET StandardCostHr = 600000 WHERE ResourceID = 2",
         "Penerimaan produksi berikut tidak diposting karena biayanya berubah sejak disimpan; buka dan simpan lagi: "
         "'M-2'."},
        {"a stored Total its lines do not come to", "UPDATE MReceipt SET TotalAmount = 9999999 WHERE ReceiptID = 2",
         "Penerimaan produksi berikut tidak diposting karena biayanya berubah sejak disimpan; buka dan simpan lagi: "
         "'M-2'."},
    };
    // Receipt 2 costs 4 × 2.50 + 2 × 2.50 + one Oven hour at 50.00 = 65.00. Each setup spoils
    // receipt 2 alone, except the product without an account, which both receipts share and so
    // refuses both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resource 2 is deleted and inserted again because one case deletes it. accounts() must
        // run after this, since it is what gives the new Oven row account 4.
        db().exec(
            "DELETE FROM MReceipt; DELETE FROM MRecMtl; DELETE FROM MRecMtl2; DELETE FROM MRecRes;"
            "DELETE FROM IHist; DELETE FROM IBalance; DELETE FROM JV; DELETE FROM JVDet; DELETE FROM Resource WHERE "
            "ResourceID = 2;"
            "UPDATE GLAccnt SET DeletedAt = NULL; UPDATE Item SET DeletedAt = NULL; DELETE FROM Warehse WHERE "
            "WarehouseID = 3;"
            "INSERT INTO Resource (ResourceID, ResourceName, StandardCostHr) VALUES (2, 'Oven', 500000)");
        accounts();
        example(1);
        receipt(2, "10", {{10000, "4", 25000, 100000}, {10002, "2", 25000, 50000}}, {}, {{2, "1"}});
        db().exec(c.setup);
        const auto r = postAll();
        // Only the start is compared, since most messages end in the refused receipts' names and
        // one expected text stops before them.
        EXPECT_TRUE(r.message().startsWith(QString::fromUtf8(c.message))) << r.message().toStdString();
        // Nothing of a refused receipt is written; the others post.
        EXPECT_EQ(rows("SELECT DISTINCT ReceiptID FROM IHist ORDER BY 1"),
                  postedIds().isEmpty() ? QStringList{} : postedIds().split(','));
        // One voucher per posted receipt; every other receipt stays unposted.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV").toInt(), r.posted);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM MReceipt WHERE Posted = 0").toInt(), 2 - r.posted);
        expectBalancedVouchers();
    }
}

// A receipt the stock cannot take (a warehouse or material that is not there or is deleted) or
// whose costs moved since its save, in the middle of a run, is refused by name and left as it
// was; the others post exactly as a run without it does.
TEST_F(ProductionReceiptPostingTest, AReceiptSpoiledMidRunIsRefusedAloneAndTheRestPostAsWithoutIt)
{
    const struct {
        const char* spoil;
        const char* reason;
    } cases[] = {
        {"UPDATE MReceipt SET WarehouseID = 99 WHERE ReceiptID = 2", "gudangnya tidak ada atau sudah dihapus"},
        {"UPDATE Warehse SET DeletedAt = '2024-01-01 00:00:00' WHERE WarehouseID = 1;"
         " UPDATE MRecMtl SET WarehouseID = 1 WHERE ReceiptID = 2; UPDATE MReceipt SET WarehouseID = 2",
         "gudangnya tidak ada atau sudah dihapus"},
        {"UPDATE Item SET DeletedAt = '2024-01-01 00:00:00' WHERE ItemID = 10002",
         "itemnya tidak ada atau sudah dihapus"},
        {"UPDATE Resource SET StandardCostHr = 600000 WHERE ResourceID = 2", "biayanya berubah sejak disimpan"},
        {"UPDATE MReceipt SET TotalAmount = 9999999 WHERE ReceiptID = 2", "biayanya berubah sejak disimpan"},
    };
    // round gives each case its own file name for the copy.
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spoil);
        // Undoes the previous case's spoiling: deleted items and warehouses are restored and Oven
        // goes back to 50.00 an hour.
        db().exec(
            "DELETE FROM MReceipt; DELETE FROM MRecMtl; DELETE FROM MRecMtl2; DELETE FROM MRecRes; DELETE FROM IHist;"
            " DELETE FROM IBalance; DELETE FROM JV; DELETE FROM JVDet; UPDATE Item SET DeletedAt = NULL;"
            " UPDATE Warehse SET DeletedAt = NULL; UPDATE Resource SET StandardCostHr = 500000 WHERE ResourceID = 2");
        example(1);
        receipt(2, "10", {{10000, "4", 25000, 100000}, {10002, "2", 25000, 50000}}, {}, {{2, "1"}});
        example(3);
        // The second statement marks receipt 2 deleted, which a run passes over, giving the run
        // without it to compare against. The listed tables must match that run, and the two
        // queries must show receipt 2 and its lines unchanged.
        testing_support::expectRefusedAlone(
            db(), dir.path() + QStringLiteral("/without%1.abs").arg(++round), c.spoil,
            "UPDATE MReceipt SET DeletedAt = '2024-03-20 10:00:00' WHERE ReceiptID = 2",
            [](db::Database& file) {
                manufacturing::ProductionReceiptPosting posting(file);
                return posting.post(posting.unposted());
            },
            "M-2", QString::fromUtf8(c.reason),
            {{"IHist", "IHistID"},
             {"IBalance", "rowid"},
             {"Item", "ItemID"},
             {"JV", "JVID"},
             {"JVDet", "JVID, Seq"},
             {"JVCtl", "rowid"}},
            {"SELECT * FROM MReceipt WHERE ReceiptID = 2", "SELECT * FROM MRecMtl WHERE ReceiptID = 2"});
    }
}

TEST_F(ProductionReceiptPostingTest, AResourceWithoutAnAccountIsChargedToTheCompanysResourceAccount)
{
    // Resource 1 loses its account but keeps sub-account 7; the company's resource account is 9.
    db().exec(
        "UPDATE Resource SET GLAccountID = NULL, SubAccount1ID = 7 WHERE ResourceID = 1;"
        "UPDATE Company SET DfltResourceGLAccntID = 9");
    // Mixer's 3 hours at 10.00 are the 30.00 credited to account 9.
    example(1);
    EXPECT_EQ(postAll().posted, 1);
    // The company's account, without the resource's sub-accounts.
    EXPECT_EQ(rows("SELECT GLAccountID, COALESCE(CAST(SubAccount1ID AS TEXT), '-'), GLAmount FROM JVDet WHERE GLAccountID = 9"),
              QStringList{"9|-|-300000"});
    expectBalancedVouchers();
}

TEST_F(ProductionReceiptPostingTest, ADeletedReceiptIsNotPosted)
{
    example(1);
    example(2);
    // Receipt 1 is marked deleted after its save, so only receipt 2 posts and only it has stock
    // history.
    db().exec("UPDATE MReceipt SET DeletedAt = '2024-03-20 10:00:00' WHERE ReceiptID = 1");
    EXPECT_EQ(postAll().posted, 1);
    EXPECT_EQ(postedIds(), "2");
    EXPECT_EQ(rows("SELECT DISTINCT ReceiptID FROM IHist"), QStringList{"2"});
}

TEST_F(ProductionReceiptPostingTest, AReceiptChangedAfterTheCountIsSkippedAndReportedOnce)
{
    // Collects the messages the dialog shows during this test.
    services::ScriptedPrompter prompter;
    for (int id = 1; id <= 3; ++id) example(id);
    // The dialog is opened before the other user's change, so receipt 2 no longer matches what it
    // counted.
    TfrmMfgReceiptsPost dialog(db());
    otherUser()->exec("UPDATE MReceipt SET Comments = 'diubah' WHERE ReceiptID = 2");
    dialog.btnOK->click();
    EXPECT_EQ(postedIds(), "1,3");
    ASSERT_EQ(prompter.messages.size(), 1u);
    // A single message comes at the end, joining the count posted with the skip text, rather than
    // one message per skipped receipt.
    EXPECT_EQ(prompter.lastText(), ui::postingEndMessage(2, manufacturing::ProductionReceiptPosting::skipMessage()));
    // Two examples posted: flour 2 × 30, sugar 2 × 10 and product 2 × 150.
    EXPECT_EQ(balances(), (QStringList{"10000|2|-60", "10001|2|-20", "10004|1|300"}));
}

TEST_F(ProductionReceiptPostingTest, AFailureOnTheThirdOfFiveChangesNothing)
{
    services::ScriptedPrompter prompter;
    db().exec("INSERT INTO MOrder (OrderID, MfgOrderNo, ItemID, OrderStatus) VALUES (7, 'MO-7', 10004, 2)");
    example(1, "7");
    for (int id = 2; id <= 5; ++id) example(id);
    // Four on hand at 5.00 gives the product a cost that receipts 1 and 2 would roll, so a roll-up
    // left behind would show in the snapshot. The trigger aborts stock history for receipt 3 only.
    testing_support::runScript(db(), 
        "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES (10004, 1, 4, 0);"
        "UPDATE Item SET WgtAvgCost = 50000 WHERE ItemID = 10004;"
        "CREATE TRIGGER FailThird BEFORE INSERT ON IHist WHEN NEW.ReceiptID = 3 "
        "BEGIN SELECT RAISE(ABORT, 'gudang terkunci'); END");
    const QStringList before = everything();
    TfrmMfgReceiptsPost dialog(db());
    dialog.btnOK->click();
    // Receipts 1 and 2 come before the failing one, yet none of their rows, nor order 7's status,
    // stays changed.
    EXPECT_EQ(everything(), before);
    // After the failure the progress bar is back at 0, and a single message carries the trigger's
    // text.
    EXPECT_EQ(dialog.ProgressBar1->value(), 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.lastText().contains("gudang terkunci")) << prompter.lastText().toStdString();
}

// Two programs post the same receipts at once, in small batches and opposite orders: each
// reaches the stock and the ledger exactly once.
TEST_F(ProductionReceiptPostingTest, TwoProgramsPostingAtOnceNeverPostOneTwice)
{
    const int count = 40;
    {
        db::Transaction tx(db());
        // All 40 receipts are seeded in one transaction.
        for (int id = 1; id <= count; ++id) example(id);
        tx.commit();
    }
    // The helper returns the number the two programs posted between them, which must be all 40.
    EXPECT_EQ(testing_support::postWithTwoPrograms(testing_support::testBinDir() + "/production_receipt_poster",
                                                   core::Session::current().currentDatabasePath, count),
              count);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MReceipt WHERE Posted = 1").toInt(), count);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV").toInt(), count);
    // Forty receipts of 30 flour, 10 sugar and 150 made.
    EXPECT_EQ(balances(), (QStringList{"10000|2|-1200", "10001|2|-400", "10004|1|6000"}));
    expectBalancedVouchers();
}

}  // namespace

// A chunk's material lines are found by each staged receipt's key in both tables: joined onto
// the union of the two, both tables were read whole for every chunk, and a run grew with the
// square of its receipts.
TEST_F(ProductionReceiptPostingTest, AChunksMaterialLinesAreFoundByTheReceiptsKeys)
{
    // The plan text is SQLite's own, so the check is skipped on a server database.
    if (testing_support::onServer()) GTEST_SKIP() << "the file engine's own plans and catalog";
    auto plan = db().prepare(std::string("EXPLAIN QUERY PLAN ") +
                             manufacturing::ProductionReceiptPosting::materialsSql());
    QStringList searches;
    while (plan.step()) {
        // Column 3 of an EXPLAIN QUERY PLAN row holds the step's text.
        const QString step = plan.getText(3);
        EXPECT_FALSE(step.contains(QStringLiteral("MATERIALIZE"))) << step.toStdString();
        // MRecMtl and MRecMtl2 both contain that name, so exactly two steps are expected, each a
        // lookup by ReceiptID rather than a scan.
        if (step.contains(QStringLiteral("MRecMtl"))) searches << step;
    }
    ASSERT_EQ(searches.size(), 2);
    for (const QString& s : searches) EXPECT_TRUE(s.contains(QStringLiteral("(ReceiptID=?)"))) << s.toStdString();
}
