// The receipt posting on a real company file: stock units and home currency, the history,
// balances and the running average, the vendor price written back, order completion, and
// what another user or a failure does to a run.

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "PurchasingFixture.h"
#include "purchasing/InvReceiptForm.h"
#include "purchasing/InvReceiptsPostForm.h"
#include "purchasing/ReceiptPosting.h"
#include "support/PosterRace.h"
#include "support/PostingEquivalence.h"
#include "platform/ui/PostingDialog.h"

using namespace purchasing_test;

namespace {

struct Line {
    int vendorItem;
    const char* qty;    // SQL literal
    const char* price;  // SQL literal, ten-thousandths
    const char* orderId = "NULL";
};

class ReceiptPostingTest : public PurchasingFixture {
protected:
    void SetUp() override
    {
        PurchasingFixture::SetUp();
        // Vendor A-01 pays in Rupiah (rate 1), B-02 in USD at 15,000.
        db().exec(
            "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang');"
            "INSERT INTO VendItem (VItemID, VItemNo, VItemDescription, VCost, VCostDate, VendorID, ItemID,"
            " QtyPerVItem) VALUES"
            " (11, 'BOX-12', 'Tepung dus', 1200000, '2024-01-05', 10000, 10000, 12),"
            " (12, 'PAK-3', 'Gula pak', 100000, '2024-01-05', 10000, 10001, 3),"
            " (13, 'T-S', 'Tepung satuan', 120000, '2024-01-05', 10000, 10000, 1),"
            " (14, 'G-USD', 'Gula impor', 12500, '2024-01-05', 10001, 10001, 1)");
    }

    void receipt(int id, int vendor, std::initializer_list<Line> lines, const char* extra = "NULL, NULL, NULL, 1")
    {
        db().exec(
            "INSERT INTO IReceipt (ReceiptID, ReceiptNo, GLYear, GLPeriod, ReceiptDate, VendorID, WarehouseID,"
            " FrtPaymentMethod, Posted, UpdateNo, PurchaseOrderNo, OrderID, DeletedAt, Printed) VALUES (" +
            std::to_string(id) + ", 'R-" + std::to_string(id) + "', 2024, 3, '2024-03-1" + std::to_string(id % 10) +
            "', " + std::to_string(vendor) + ", 1, 1, 0, 1, " + extra + ")");
        int seq = 0;
        for (const Line& l : lines)
            db().exec("INSERT INTO IRecDet (ReceiptID, Seq, VItemID, QtyReceived, UnitCost, OrderID) VALUES (" +
                      std::to_string(id) + ", " + std::to_string(++seq) + ", " + std::to_string(l.vendorItem) + ", " +
                      l.qty + ", " + l.price + ", " + l.orderId + ")");
    }
    purchasing::ReceiptPosting::Result postAll()
    {
        purchasing::ReceiptPosting posting(db());
        return posting.post(posting.unposted());
    }
    QStringList history()
    {
        return rows(
            "SELECT ReceiptID, ItemID, WarehouseID, GLYear, GLPeriod, TransType, TransDate, Quantity, UnitCost,"
            " TransDescription FROM IHist ORDER BY IHistID");
    }
    QStringList balances() { return rows("SELECT ItemID, WarehouseID, QtyOnHand FROM IBalance ORDER BY 1, 2"); }
    QStringList costs() { return rows("SELECT ItemID, WgtAvgCost FROM Item WHERE ItemID IN (10000, 10001) ORDER BY ItemID"); }
    QString postedIds()
    {
        return scalar(
                   "SELECT group_concat(ReceiptID, ',') FROM (SELECT ReceiptID FROM IReceipt WHERE Posted = 1"
                   " ORDER BY 1)")
            .toString();
    }
    std::unique_ptr<db::Database> otherUser()
    {
        return testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    }
    // Everything a run may change.
    QStringList everything()
    {
        return testing_support::rowsAsText(
            db(), {"SELECT * FROM IReceipt ORDER BY ReceiptID", "SELECT * FROM IHist", "SELECT * FROM IBalance",
                   "SELECT ItemID, WgtAvgCost FROM Item ORDER BY 1", "SELECT VItemID, VCost, VCostDate FROM VendItem",
                   "SELECT * FROM POrder"});
    }
};

TEST_F(ReceiptPostingTest, LinesComeInAsStockUnitsInTheHomeCurrencyAndRollTheAverage)
{
    const struct {
        const char* name;
        const char* before;  // balances and costs before the receipt
        int vendor;
        std::vector<Line> lines;
        const char* orderNo;  // PurchaseOrderNo, SQL literal
        QStringList history;  // ItemID|WarehouseID|Quantity|UnitCost|TransDescription
        QStringList balances;
        QStringList costs;
    } cases[] = {
        {"a box of 12 at 120.00",
         "",
         10000,
         {{11, "2", "1200000"}},
         "NULL",
         {"10000|1|24|100000|Receipt: R-1"},
         {"10000|1|24"},
         {"10000|100000", "10001|"}},
        {"a third of a box of 12 comes in as whole cents of a unit",
         "",
         10000,
         {{11, "0.3333", "1200000"}},
         "NULL",
         {"10000|1|4|100000|Receipt: R-1"},
         {"10000|1|4"},
         {"10000|100000", "10001|"}},
        {"rate 15,000 keeps a single unit's quantity unrounded",
         "",
         10001,
         {{14, "0.333", "12500"}},
         "NULL",
         {"10001|1|0.333|187500000|Receipt: R-1"},
         {"10001|1|0.333"},
         {"10000|", "10001|187500000"}},
        {"a pack of 3 at 10.00, one and a half packs",
         "",
         10000,
         {{12, "1.5", "100000"}},
         "'PO-77'",
         {"10001|1|4.5|33333|Receipt: R-1   PO: PO-77"},
         {"10001|1|4.5"},
         {"10000|", "10001|33333"}},
        {"10 at 5.00 and 10 at 7.00 average 6.00; the receiving warehouse gets its row",
         "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES (10000, 2, 10, 0);"
         "UPDATE Item SET WgtAvgCost = 50000 WHERE ItemID = 10000",
         10000,
         {{13, "10", "70000"}},
         "NULL",
         {"10000|1|10|70000|Receipt: R-1"},
         {"10000|1|10", "10000|2|10"},
         {"10000|60000", "10001|"}},
        {"with -4 on hand the average is the cost received",
         "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES (10000, 1, -4, 0);"
         "UPDATE Item SET WgtAvgCost = 50000 WHERE ItemID = 10000",
         10000,
         {{13, "10", "70000"}},
         "NULL",
         {"10000|1|10|70000|Receipt: R-1"},
         {"10000|1|6"},
         {"10000|70000", "10001|"}},
        {"with an average of 0 the average is the cost received",
         "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES (10000, 1, 10, 0);"
         "UPDATE Item SET WgtAvgCost = 0 WHERE ItemID = 10000",
         10000,
         {{13, "10", "70000"}},
         "NULL",
         {"10000|1|10|70000|Receipt: R-1"},
         {"10000|1|20"},
         {"10000|70000", "10001|"}},
        {"on hand plus received 0 or less keeps the average",
         "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES (10000, 1, -10, 0);"
         "UPDATE Item SET WgtAvgCost = 50000 WHERE ItemID = 10000",
         10000,
         {{13, "10", "70000"}},
         "NULL",
         {"10000|1|10|70000|Receipt: R-1"},
         {"10000|1|0"},
         {"10000|50000", "10001|"}},
        {"the second line of an item averages over the quantity the first raised",
         "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES (10000, 1, 10, 0);"
         "UPDATE Item SET WgtAvgCost = 50000 WHERE ItemID = 10000",
         10000,
         {{13, "10", "70000"}, {13, "20", "90000"}},
         "NULL",
         {"10000|1|10|70000|Receipt: R-1", "10000|1|20|90000|Receipt: R-1"},
         {"10000|1|40"},
         {"10000|75000", "10001|"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(
            "DELETE FROM IReceipt; DELETE FROM IRecDet; DELETE FROM IHist; DELETE FROM IBalance;"
            "UPDATE Item SET WgtAvgCost = NULL");
        if (*c.before) db().exec(c.before);
        db().exec(
            "INSERT INTO IReceipt (ReceiptID, ReceiptNo, GLYear, GLPeriod, ReceiptDate, VendorID, WarehouseID,"
            " Posted, UpdateNo, PurchaseOrderNo) VALUES (1, 'R-1', 2024, 3, '2024-03-11', " +
            std::to_string(c.vendor) + ", 1, 0, 1, " + c.orderNo + ")");
        int seq = 0;
        for (const Line& l : c.lines)
            db().exec("INSERT INTO IRecDet (ReceiptID, Seq, VItemID, QtyReceived, UnitCost) VALUES (1, " +
                      std::to_string(++seq) + ", " + std::to_string(l.vendorItem) + ", " + l.qty + ", " + l.price +
                      ")");
        const auto result = postAll();
        EXPECT_EQ(result.posted, 1);
        EXPECT_EQ(rows("SELECT ItemID, WarehouseID, Quantity, UnitCost, TransDescription FROM IHist ORDER BY IHistID"),
                  c.history);
        EXPECT_EQ(balances(), c.balances);
        EXPECT_EQ(costs(), c.costs);
    }
    // The history row carries the receipt's period, date and link, type 3.
    EXPECT_EQ(history(), (QStringList{"1|10000|1|2024|3|3|2024-03-11|10|70000|Receipt: R-1",
                                      "1|10000|1|2024|3|3|2024-03-11|20|90000|Receipt: R-1"}));
}

// The price is written back into the line's own vendor item only (another vendor item of the
// same item comes in another unit), dated with the receipt; the same price changes nothing.
TEST_F(ReceiptPostingTest, ADifferentPriceIsWrittenBackIntoTheLinesVendorItem)
{
    receipt(1, 10000, {{13, "1", "125000"}, {12, "1", "100000"}});
    postAll();
    EXPECT_EQ(rows("SELECT VItemID, VCost, VCostDate FROM VendItem WHERE VItemID IN (11, 12, 13) ORDER BY 1"),
              (QStringList{"11|1200000|2024-01-05", "12|100000|2024-01-05", "13|125000|2024-03-11"}));
    // A receipt of another vendor does not write into a vendor item it names.
    receipt(2, 10003, {{13, "1", "130000"}});
    postAll();
    EXPECT_EQ(scalar("SELECT VCost FROM VendItem WHERE VItemID = 13").toInt(), 125000);
}

// An order line is complete when marked so or once the posted receipts hold what it ordered
// (here each receipt line brings 1).
TEST_F(ReceiptPostingTest, AnOrderOnOrderIsCompletedOnceEveryOrderLineIsComplete)
{
    const struct {
        int status;
        const char* completed1;
        const char* completed2;
        const char* ordered;
        int expected;
    } cases[] = {{2, "1", "1", "5", 3}, {2, "1", "0", "5", 2}, {2, "1", "NULL", "5", 2}, {1, "1", "1", "5", 1},
                 {2, "0", "NULL", "1", 3}};
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(id);
        ++id;
        db().exec("INSERT INTO POrder (OrderID, PurchaseOrderNo, OrderStatus) VALUES (" + std::to_string(id) + ", 'P" +
                  std::to_string(id) + "', " + std::to_string(c.status) + ");" +
                  "INSERT INTO POrdDet (OrderID, Seq, Completed, QtyOrdered) VALUES (" + std::to_string(id) + ", 1, " +
                  c.completed1 + ", " + c.ordered + "), (" + std::to_string(id) + ", 2, " + c.completed2 + ", " +
                  c.ordered + ")");
        const std::string order = std::to_string(id);
        receipt(id, 10000, {{13, "1", "120000", order.c_str()}, {13, "1", "120000", order.c_str()}},
                ("NULL, " + order + ", NULL, 0").c_str());
        postAll();
        EXPECT_EQ(scalar("SELECT OrderStatus FROM POrder WHERE OrderID = " + order).toInt(), c.expected);
    }
}

// One run over every receipt against one run per receipt, on two files seeded alike: two
// receipts filling one order on order, the same items coming in at new prices (the average and
// the vendor price rolling receipt after receipt), another currency, a receipt with a vendor item
// that is gone and one another user changed after the count, an item held in three warehouses in
// tenths (its quantity on hand adds up to other last bits in another order), a vendor item of
// another vendor and a price that did not change (its date stays). Every table the posting
// writes ends the same, new balance rows in the same order, and so do the counts and the refusals.
TEST_F(ReceiptPostingTest, OneRunOverAllReceiptsWritesWhatARunPerReceiptWrites)
{
    db().exec(
        "INSERT INTO POrder (OrderID, PurchaseOrderNo, OrderStatus) VALUES (1, 'P1', 2);"
        "INSERT INTO POrdDet (OrderID, Seq, Completed, QtyOrdered) VALUES (1, 1, 0, 2), (1, 2, 0, 3);"
        "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES"
        " (10000, 2, 0.1, 0), (10000, NULL, 0.2, 0), (10000, 1, 0.7, 0)");
    receipt(1, 10000, {{13, "2", "130000", "1"}, {11, "1", "1250000"}}, "'P1', 1, NULL, 1");
    receipt(2, 10001, {{14, "4", "13000"}});
    receipt(3, 10000, {{12, "2", "110000"}, {13, "3", "140000", "1"}}, "'P1', 1, NULL, 1");
    receipt(4, 10000, {{99, "1", "1"}});
    receipt(5, 10000, {{12, "1", "90000"}});
    receipt(6, 10000, {{11, "2.5", "1300000"}, {13, "1", "NULL"}});
    receipt(7, 10001, {{13, "0.3", "150000"}});
    receipt(8, 10000, {{12, "0.1", "110000"}, {13, "0.1", "135000"}});
    const auto other = testing_support::companyCopy(db(), dir.path() + QStringLiteral("/copy.abs"));

    purchasing::ReceiptPosting mine(db()), theirs(*other);
    testing_support::expectSamePosting(
        mine, db(), theirs, *other, "UPDATE IReceipt SET ReceiptDate = '2024-03-19', UpdateNo = UpdateNo + 1 "
                                    "WHERE ReceiptID = 5",
        6, 1);
    EXPECT_EQ(scalar("SELECT VCost || ' ' || VCostDate FROM VendItem WHERE VItemID = 12").toString(),
              "110000 2024-03-13");
    EXPECT_EQ(scalar("SELECT OrderStatus FROM POrder WHERE OrderID = 1").toInt(), 3);
    testing_support::expectSameTables(db(), *other,
                                      {{"IReceipt", "ReceiptID"},
                                       {"IHist", "IHistID"},
                                       {"IBalance", "rowid"},
                                       {"Item", "ItemID"},
                                       {"VendItem", "VItemID"},
                                       {"POrder", "OrderID"},
                                       {"POrdDet", "OrderID, Seq"},
                                       {"sqlite_sequence", "name"}});
}

// Deleted receipts stay unposted; a receipt with a line whose vendor item is gone is left
// unposted and named, as it was counted, while the others post.
TEST_F(ReceiptPostingTest, DeletedReceiptsAndReceiptsWithAMissingVendorItemAreNotPosted)
{
    receipt(1, 10000, {{13, "1", "120000"}});
    receipt(2, 10000, {{13, "1", "120000"}}, "NULL, NULL, '2024-03-20 10:00:00', 0");
    receipt(3, 10000, {{13, "1", "120000"}, {99, "5", "120000"}});
    receipt(4, 10000, {{13, "2", "120000"}});

    TfrmInvReceiptsPost dialog(db());
    EXPECT_EQ(dialog.windowTitle(), "Posting Penerimaan Persediaan");
    EXPECT_EQ(dialog.lblRecordCount->text(), "3 penerimaan yang akan diposting");
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ProgressBar1->value(), 3);
    EXPECT_EQ(postedIds(), "1,4");
    EXPECT_EQ(scalar("SELECT UpdateNo FROM IReceipt WHERE ReceiptID = 3").toInt(), 1);
    EXPECT_EQ(balances(), QStringList{"10000|1|3"});
    EXPECT_EQ(messageTexts(),
              QStringList{"Posting selesai: 2 dokumen diposting.\r\r"
                          "Penerimaan berikut tidak diposting karena ada item supplier pada rinciannya yang tidak "
                          "ditemukan: 'R-3'."});
}

// A receipt the stock cannot take (no warehouse, or one not there or deleted; an item not there
// or deleted behind its vendor item; a unit cost beyond the amounts accepted, even one a box of
// many units would bring within them), in the middle of a run, is refused by name and left as it
// was; the others post exactly as a run without it does.
TEST_F(ReceiptPostingTest, AReceiptSpoiledMidRunIsRefusedAloneAndTheRestPostAsWithoutIt)
{
    struct Case {
        const char* spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"UPDATE IReceipt SET WarehouseID = NULL WHERE ReceiptID = 2", "gudangnya tidak diisi"},
        {"UPDATE IReceipt SET GLPeriod = 13 WHERE ReceiptID = 2", "periodenya bukan 1 sampai 12"},
        {"INSERT INTO VendItem (VItemID, VItemNo, VItemDescription, VendorID, ItemID, QtyPerVItem)"
         " VALUES (15, 'X', 'Hilang', 10000, 999, 1); UPDATE IRecDet SET VItemID = 15 WHERE ReceiptID = 2",
         "itemnya tidak ada atau sudah dihapus"},
        {"INSERT INTO VendItem (VItemID, VItemNo, VItemDescription, VendorID, ItemID, QtyPerVItem)"
         " VALUES (15, 'R', 'Roti', 10000, 10002, 1); UPDATE IRecDet SET VItemID = 15 WHERE ReceiptID = 2;"
         " UPDATE Item SET DeletedAt = '2024-03-01 08:00:00' WHERE ItemID = 10002",
         "itemnya tidak ada atau sudah dihapus"},
        {"UPDATE IReceipt SET WarehouseID = 99 WHERE ReceiptID = 2", "gudangnya tidak ada atau sudah dihapus"},
        {"UPDATE IReceipt SET WarehouseID = 2 WHERE ReceiptID = 2;"
         " UPDATE Warehse SET DeletedAt = '2024-03-01 08:00:00' WHERE WarehouseID = 2",
         "gudangnya tidak ada atau sudah dihapus"},
        {"UPDATE IRecDet SET VItemID = 11, QtyReceived = 1e13 WHERE ReceiptID = 2", "jumlah barang"},
        // 200,000,000,000,000.00 a box of 12 once went into stock at 16,666,666,666,666.67 a unit.
        {"UPDATE IRecDet SET VItemID = 11, UnitCost = 2000000000000000000 WHERE ReceiptID = 2",
         "jumlahnya melebihi batas yang dapat diposting"},
        {"UPDATE IRecDet SET UnitCost = 2000000000000000000 WHERE ReceiptID = 2",
         "jumlahnya melebihi batas yang dapat diposting"},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spoil);
        db().exec(
            "DELETE FROM IReceipt; DELETE FROM IRecDet; DELETE FROM IHist; DELETE FROM IBalance;"
            " DELETE FROM VendItem WHERE VItemID = 15; UPDATE Item SET DeletedAt = NULL;"
            " UPDATE Warehse SET DeletedAt = NULL");
        receipt(1, 10000, {{13, "2", "130000"}, {11, "1", "1250000"}});
        receipt(2, 10000, {{13, "1", "140000"}});
        receipt(3, 10001, {{14, "4", "13000"}});
        testing_support::expectRefusedAlone(
            db(), dir.path() + QStringLiteral("/without%1.abs").arg(++round), c.spoil,
            "UPDATE IReceipt SET DeletedAt = '2024-03-20 10:00:00' WHERE ReceiptID = 2",
            [](db::Database& file) {
                purchasing::ReceiptPosting posting(file);
                return posting.post(posting.unposted());
            },
            "R-2", QString::fromUtf8(c.reason),
            {{"IHist", "IHistID"}, {"IBalance", "rowid"}, {"Item", "ItemID"}, {"VendItem", "VItemID"}},
            {"SELECT * FROM IReceipt WHERE ReceiptID = 2", "SELECT * FROM IRecDet WHERE ReceiptID = 2"});
    }
}

TEST_F(ReceiptPostingTest, AVendorItemRemovedOnceTheRunLookedStopsTheRun)
{
    receipt(1, 10000, {{13, "1", "120000"}});
    receipt(2, 10000, {{12, "1", "120000"}});
    testing_support::runScript(db(), 
        "CREATE TEMP TRIGGER GoneMeanwhile AFTER UPDATE OF Posted ON IReceipt WHEN NEW.ReceiptID = 2"
        " BEGIN DELETE FROM VendItem WHERE VItemID = 12; END");
    const QStringList before = everything();
    purchasing::ReceiptPosting posting(db());
    try {
        posting.post(posting.unposted());
        ADD_FAILURE() << "posted without the vendor item";
    } catch (const core::DocumentPostingFailed& e) {
        EXPECT_STREQ(e.what(), "Penerimaan 'R-2' tidak dapat diposting: item supplier pada rincian 1 tidak ditemukan.");
    }
    EXPECT_EQ(everything(), before);
}

// Receipts are posted by date, then identifier: the average follows the order the goods came.
TEST_F(ReceiptPostingTest, ReceiptsArePostedInDateOrder)
{
    receipt(5, 10000, {{13, "10", "100000"}});  // 15 March
    receipt(2, 10000, {{13, "10", "50000"}});   // 12 March
    receipt(12, 10000, {{13, "10", "60000"}});  // 12 March as well
    postAll();
    EXPECT_EQ(rows("SELECT ReceiptID FROM IHist ORDER BY IHistID"), (QStringList{"2", "12", "5"}));
    // (10 × 5 + 10 × 6) ÷ 20 = 5.5, then (20 × 5.5 + 10 × 10) ÷ 30 = 7.
    EXPECT_EQ(scalar("SELECT WgtAvgCost FROM Item WHERE ItemID = 10000").toInt(), 70000);
}

TEST_F(ReceiptPostingTest, AReceiptChangedAfterTheCountIsSkippedAndReportedOnce)
{
    for (int id = 1; id <= 3; ++id) receipt(id, 10000, {{13, "1", "120000"}});
    TfrmInvReceiptsPost dialog(db());
    otherUser()->exec("UPDATE IReceipt SET UpdateNo = 2, Comments = 'diubah' WHERE ReceiptID = 2");
    dialog.btnOK->click();
    EXPECT_EQ(postedIds(), "1,3");
    EXPECT_EQ(messageTexts(), QStringList{ui::postingEndMessage(2, purchasing::ReceiptPosting::skipMessage())});
    EXPECT_EQ(balances(), QStringList{"10000|1|2"});
}

TEST_F(ReceiptPostingTest, AFailureOnTheThirdOfFiveChangesNothing)
{
    for (int id = 1; id <= 5; ++id) receipt(id, 10000, {{13, "2", "125000"}, {11, "1", "1300000"}});
    testing_support::runScript(db(), 
        "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES (10000, 1, 4, 0);"
        "UPDATE Item SET WgtAvgCost = 50000 WHERE ItemID = 10000;"
        "INSERT INTO POrder (OrderID, PurchaseOrderNo, OrderStatus) VALUES (1, 'P1', 2);"
        "UPDATE IReceipt SET OrderID = 1 WHERE ReceiptID = 1;"
        "CREATE TRIGGER FailThird BEFORE INSERT ON IHist WHEN NEW.ReceiptID = 3 "
        "BEGIN SELECT RAISE(ABORT, 'gudang terkunci'); END");
    const QStringList before = everything();
    TfrmInvReceiptsPost dialog(db());
    dialog.btnOK->click();
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(dialog.ProgressBar1->value(), 0);
    const QStringList texts = messageTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains("gudang terkunci")) << texts[0].toStdString();
}

TEST_F(ReceiptPostingTest, WithTheReceiptEditorOpenNothingIsPosted)
{
    receipt(1, 10000, {{13, "1", "120000"}});
    auto* editor = new TfrmInvReceipt(db());
    ASSERT_TRUE(editor->openRecord(1));
    editor->show();
    TfrmInvReceiptsPost dialog(db());
    dialog.btnOK->click();
    EXPECT_EQ(postedIds(), "");
    EXPECT_TRUE(editor->isVisible());
    editor->close();
}

// Two programs post the same receipts at once, in small batches and opposite orders: each
// reaches the stock exactly once.
TEST_F(ReceiptPostingTest, TwoProgramsPostingAtOnceNeverPostOneTwice)
{
    const int count = 60;
    {
        db::Transaction tx(db());
        for (int id = 1; id <= count; ++id) receipt(id, 10000, {{13, "1", "100000"}, {11, "1", "1200000"}});
        tx.commit();
    }
    EXPECT_EQ(testing_support::postWithTwoPrograms(testing_support::testBinDir() + "/receipt_poster",
                                                   core::Session::current().currentDatabasePath, count),
              count);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IReceipt WHERE Posted = 1").toInt(), count);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IHist").toInt(), 2 * count);
    EXPECT_EQ(balances(), QStringList{"10000|1|780"});
    EXPECT_EQ(scalar("SELECT WgtAvgCost FROM Item WHERE ItemID = 10000").toInt(), 100000);
}

}  // namespace
