// The adjustment posting on a real company file, with a second connection as another user.

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>

#include "core/Session.h"
#include "inventory/AdjustmentPosting.h"
#include "inventory/InventoryFixture.h"
#include "ledger/VoucherSums.h"
#include "platform/db/DbError.h"
#include "platform/ui/PostingDialog.h"
#include "platform/db/RowWriter.h"
#include "support/PosterRace.h"
#include "support/PostingEquivalence.h"

namespace {

struct Line {
    int item;
    const char* quantity;   // SQL literal: "5", "-2.5", "NULL"
    const char* unitCost = "NULL";
};

class AdjustmentPostingTest : public inventory_test::InventoryFixture {
protected:
    void adjust(int id, int warehouse, int from, std::initializer_list<Line> lines, const char* extra = "0, 0, NULL")
    {
        db().exec("INSERT INTO IAdjust (AdjustmentID, GLYear, GLPeriod, AdjDate, AdjDescription, WarehouseID,"
                  " FromWarehouseID, Posted, UpdateNo, IsBalance, DeletedAt) VALUES (" +
                  std::to_string(id) + ", 2024, 3, '2024-03-1" + std::to_string(id % 10) + "', 'Dok " +
                  std::to_string(id) + "', " + std::to_string(warehouse) + ", " + std::to_string(from) + ", 0, " + extra + ")");
        int seq = 0;
        for (const Line& l : lines)
            db().exec("INSERT INTO IAdjDet (AdjustmentID, Seq, ItemID, Quantity, UnitCost) VALUES (" + std::to_string(id) +
                      ", " + std::to_string(++seq) + ", " + std::to_string(l.item) + ", " + l.quantity + ", " + l.unitCost + ")");
    }
    std::unique_ptr<db::Database> otherUser()
    {
        return testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    }
    QStringList balances() { return testing_support::rowsAsText(db(), {"SELECT ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd FROM IBalance ORDER BY 1, 2"}); }
    QStringList history()
    {
        return testing_support::rowsAsText(
            db(), {"SELECT AdjustmentID, ItemID, WarehouseID, GLYear, GLPeriod, TransType, TransDate, Quantity, UnitCost,"
                   " TransDescription FROM IHist ORDER BY IHistID"});
    }
    QString postedIds()
    {
        return scalar("SELECT group_concat(AdjustmentID, ',') FROM (SELECT AdjustmentID FROM IAdjust WHERE Posted = 1 ORDER BY 1)").toString();
    }
    const QString skipMessage =
        "One or more adjustments were not posted because they were changed or deleted since last retrieved.";
};

TEST_F(AdjustmentPostingTest, AdjustmentsTransfersOpeningStockAndCountVariancesMoveStock)
{
    db().exec("INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES (10002, 1, 7, 1), (10003, 2, 3, 0)");
    adjust(1, 1, 0, {{10000, "5"}});                          // plain, no row yet
    adjust(2, 2, 1, {{10001, "5"}, {10000, "-1.5"}});         // transfer 1 → 2
    adjust(3, 1, 1, {{10002, "5"}});                          // transfer within one warehouse
    adjust(4, 2, 0, {{10001, "10", "125000"}}, "0, 1, NULL");  // opening stock keeps its cost
    adjust(0, 2, 0, {{10003, "NULL"}, {10001, "2"}}, "NULL, NULL, NULL");  // count variance, empty quantity
    adjust(6, 1, 0, {{10000, "100"}}, "0, 0, '2024-03-20 10:00:00'");      // deleted, never posted

    TfrmInvAdjustmentsPost dialog(db());
    EXPECT_EQ(dialog.windowTitle(), "Posting Penyesuaian Persediaan");
    EXPECT_EQ(dialog.lblRecordCount->text(), "5 penyesuaian yang akan diposting");
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The posting ends with one message of what it posted.
    EXPECT_EQ(messageTexts(), QStringList{"Posting selesai: 5 dokumen diposting."});
    EXPECT_EQ(dialog.ProgressBar1->value(), 5);

    EXPECT_EQ(postedIds(), "0,1,2,3,4");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IAdjust WHERE AdjustmentID IN (0, 1) AND UpdateNo = 1"), 2);
    EXPECT_EQ(balances(), (QStringList{"10000|1|6.5|0", "10000|2|-1.5|0", "10001|1|-5|0", "10001|2|17|0",
                                       "10002|1|7|1", "10003|2|3|0"}));
    EXPECT_EQ(history(), (QStringList{
                             "0|10003|2|2024|3|1|2024-03-10|||Dok 0",
                             "0|10001|2|2024|3|1|2024-03-10|2||Dok 0",
                             "1|10000|1|2024|3|1|2024-03-11|5||Dok 1",
                             "2|10001|2|2024|3|1|2024-03-12|5||Dok 2",
                             "2|10000|2|2024|3|1|2024-03-12|-1.5||Dok 2",
                             "2|10001|1|2024|3|1|2024-03-12|-5||Dok 2",
                             "2|10000|1|2024|3|1|2024-03-12|1.5||Dok 2",
                             "3|10002|1|2024|3|1|2024-03-13|5||Dok 3",
                             "3|10002|1|2024|3|1|2024-03-13|-5||Dok 3",
                             "4|10001|2|2024|3|1|2024-03-14|10|125000|Dok 4",
                         }));

    // Nothing left: the dialog closes and nothing changes.
    TfrmInvAdjustmentsPost again(db());
    EXPECT_EQ(again.documentCount(), 0);
    again.btnOK->click();
    EXPECT_EQ(again.result(), QDialog::Rejected);
    EXPECT_EQ(history().size(), 10);
}

TEST_F(AdjustmentPostingTest, TheOpeningStockScopePostsOnlyOpeningStock)
{
    adjust(1, 1, 0, {{10000, "5"}});
    adjust(2, 1, 0, {{10000, "3", "20000"}}, "0, 1, NULL");
    inventory::AdjustmentPosting posting(db(), inventory::AdjustmentScope::OpeningStock);
    EXPECT_EQ(posting.post(posting.unposted()).posted, 1);
    EXPECT_EQ(postedIds(), "2");
    EXPECT_EQ(balances(), QStringList{"10000|1|3|0"});
}

TEST_F(AdjustmentPostingTest, OpeningStockSetsTheItemsAverageCostWeightedWithStockOnHand)
{
    // Whichever form posts it: the dialog's run or one document at a time.
    for (const bool oneByOne : {false, true}) {
        SCOPED_TRACE(oneByOne ? "one by one" : "run");
        db().exec(
            "DELETE FROM IAdjust; DELETE FROM IAdjDet; DELETE FROM IHist; DELETE FROM IBalance;"
            "UPDATE Item SET WgtAvgCost = NULL;"
            "UPDATE Item SET WgtAvgCost = 20000 WHERE ItemID = 10000;"
            "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES (10000, 2, 20, 0)");
        // 100 Tepung at 2.50 beside 20 at 2.00, then 30 more at 3.00; Gula from nothing at 1.25;
        // a line without a cost and a line going out leave the cost alone.
        adjust(1, 1, 0, {{10000, "100", "25000"}, {10001, "8", "12500"}, {10002, "5"}}, "0, 1, NULL");
        adjust(2, 1, 0, {{10000, "30", "30000"}, {10001, "-2", "99990"}}, "0, 1, NULL");
        // A plain adjustment brings no cost.
        adjust(3, 1, 0, {{10002, "4", "50000"}});
        if (oneByOne) {
            inventory::StockLedger stock(db());
            core::DocumentPosting(db(), "IAdjust", "AdjustmentID")
                .post(core::DocumentPosting(db(), "IAdjust", "AdjustmentID").unposted(),
                      [&](const core::CountedDocument& d) {
                          inventory::AdjustmentPosting::moveStock(db(), stock, d.key);
                      });
        } else {
            inventory::AdjustmentPosting posting(db(), inventory::AdjustmentScope::OpeningStock);
            EXPECT_EQ(posting.post(posting.unposted()).posted, 2);
        }
        // (20 × 2.00 + 100 × 2.50) ÷ 120 = 2.4167; (120 × 2.4167 + 30 × 3.00) ÷ 150 = 2.5334.
        EXPECT_EQ(testing_support::rowsAsText(
                      db(), {"SELECT ItemID, COALESCE(CAST(WgtAvgCost AS TEXT), '-') FROM Item WHERE ItemID IN (10000, 10001, 10002)"
                             " ORDER BY ItemID"}),
                  (QStringList{"10000|25334", "10001|12500", "10002|-"}));
    }
}

// An open adjustment editor, also a further instance of it, is shown instead and nothing posts.
TEST_F(AdjustmentPostingTest, AnOpenEditorIsShownInsteadOfPosting)
{
    adjust(1, 1, 0, {{10000, "5"}});
    for (const char* name : {"frmInvAdjustment", "frmInvAdjustment_2"}) {
        SCOPED_TRACE(name);
        auto* editor = new QWidget;
        ui::WindowRegistry::instance().add(editor, name);
        TfrmInvAdjustmentsPost dialog(db());
        dialog.btnOK->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(editor->isVisible());
        delete editor;
    }
    EXPECT_EQ(postedIds(), "");
    EXPECT_TRUE(balances().isEmpty());
    EXPECT_TRUE(prompter.messages.empty());
}

// Another user's change after the count skips that document once; a second program that
// counted the same documents posts none of them again; an editor that read a document before
// its posting cannot save over it.
TEST_F(AdjustmentPostingTest, TwoUsersNeverPostOneDocumentTwiceAndLateEditsAreRefused)
{
    adjust(1, 1, 0, {{10000, "5"}});
    adjust(2, 1, 0, {{10001, "2"}}, "4, 0, NULL");
    adjust(3, 1, 0, {{10002, "1"}});
    auto other = otherUser();
    inventory::AdjustmentPosting otherPosting(*other);
    const auto otherCounted = otherPosting.unposted();
    const db::Row editorRead{{"UpdateNo", 0}};

    TfrmInvAdjustmentsPost dialog(db());
    other->exec("UPDATE IAdjust SET AdjDescription = 'Diubah', UpdateNo = 5 WHERE AdjustmentID = 2");
    dialog.btnOK->click();
    EXPECT_EQ(postedIds(), "1,3");
    ASSERT_EQ(messageTexts(), QStringList{ui::postingEndMessage(2, skipMessage)});

    const auto result = otherPosting.post(otherCounted);
    EXPECT_EQ(result.posted, 0);
    EXPECT_EQ(result.skipped, 3);
    EXPECT_EQ(balances(), (QStringList{"10000|1|5|0", "10002|1|1|0"}));
    EXPECT_EQ(history().size(), 2);

    const QStringList before = testing_support::rowsAsText(db(), {"SELECT * FROM IAdjust ORDER BY 1", "SELECT * FROM IAdjDet"});
    try {
        db::updateRow(*other, "IAdjust", {{"AdjustmentID", 1}}, editorRead, {{"AdjDescription", "Telat"}}, {{"Posted", 1}});
        ADD_FAILURE() << "saved over a posted document";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbErrorKind::Changed);
    }
    EXPECT_EQ(testing_support::rowsAsText(db(), {"SELECT * FROM IAdjust ORDER BY 1", "SELECT * FROM IAdjDet"}), before);
}

// Two lines of 1e308 once left an infinite balance. Now a document whose quantities or the
// balances it would leave go beyond ±10^14 stays unposted, as it was, and is named; the four
// others post. The document editors refuse such a quantity where it is typed.
TEST_F(AdjustmentPostingTest, OneDocumentOutOfRangeIsNamedAndTheOthersPost)
{
    db().exec(
        "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES (10001, 2, 99999999999999, "
        "0)");
    adjust(1, 1, 0, {{10000, "5"}});
    adjust(2, 2, 1, {{10000, "1.5"}});
    adjust(3, 1, 0, {{10000, "1e308"}, {10000, "1e308"}});
    adjust(4, 1, 0, {{10002, "2"}});
    adjust(5, 2, 0, {{10001, "1"}});                  // just reaches 10^14
    adjust(6, 2, 0, {{10001, "0.5"}, {10000, "1"}});  // would go beyond it
    TfrmInvAdjustmentsPost dialog(db());
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ProgressBar1->value(), 6);
    EXPECT_EQ(postedIds(), "1,2,4,5");
    EXPECT_EQ(scalar("SELECT group_concat(UpdateNo) FROM IAdjust WHERE AdjustmentID IN (3, 6)"), "0,0");
    EXPECT_EQ(balances(), (QStringList{"10000|1|3.5|0", "10000|2|1.5|0", "10001|2|1e+14|0", "10002|1|2|0"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IHist WHERE AdjustmentID IN (3, 6)"), 0);
    EXPECT_EQ(messageTexts(),
              QStringList{"Posting selesai: 4 dokumen diposting.\r\r"
                          "Penyesuaian berikut tidak diposting karena jumlah barang atau saldo persediaan "
                          "yang dihasilkannya melebihi batas yang diizinkan (" +
                          ledger::amountLimitText() + "): '3', '6'."});

    // The per-line form for a single document refuses it the same way, writing nothing.
    inventory::StockLedger stock(db());
    db::Transaction tx(db());
    EXPECT_THROW(inventory::AdjustmentPosting::moveStock(db(), stock, 3), core::DocumentRefused);
    EXPECT_THROW(stock.changeOnHand(10000, 1, 1e15), db::DbError);
    tx.rollback();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IHist WHERE AdjustmentID IN (3, 6)"), 0);
}

// An adjustment the stock cannot take (no warehouse, one that is not there or is deleted, into or
// out of it, a period no total carries, an item that is not there or is deleted), in the middle
// of a run, is refused by name and left as it was; the others post exactly as a run without it
// does.
TEST_F(AdjustmentPostingTest, AnAdjustmentSpoiledMidRunIsRefusedAloneAndTheRestPostAsWithoutIt)
{
    const struct {
        const char* spoil;
        const char* reason;
    } cases[] = {
        {"UPDATE IAdjust SET WarehouseID = NULL WHERE AdjustmentID = 2", "gudangnya tidak diisi"},
        {"UPDATE IAdjust SET GLPeriod = 13 WHERE AdjustmentID = 2", "periodenya bukan 1 sampai 12"},
        {"UPDATE IAdjDet SET ItemID = 999 WHERE AdjustmentID = 2 AND Seq = 2", "itemnya tidak ada atau sudah dihapus"},
        {"UPDATE Item SET DeletedAt = '2024-03-01 08:00:00' WHERE ItemID = 10001",
         "itemnya tidak ada atau sudah dihapus"},
        {"UPDATE IAdjust SET WarehouseID = 99 WHERE AdjustmentID = 2", "gudangnya tidak ada atau sudah dihapus"},
        {"UPDATE IAdjust SET FromWarehouseID = 99 WHERE AdjustmentID = 2", "gudangnya tidak ada atau sudah dihapus"},
        {"UPDATE Warehse SET DeletedAt = '2024-03-01 08:00:00' WHERE WarehouseID = 2",
         "gudangnya tidak ada atau sudah dihapus"},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spoil);
        db().exec(
            "DELETE FROM IAdjust; DELETE FROM IAdjDet; DELETE FROM IHist; DELETE FROM IBalance;"
            " UPDATE Item SET DeletedAt = NULL; UPDATE Warehse SET DeletedAt = NULL");
        adjust(1, 1, 0, {{10000, "5"}});
        adjust(2, 2, 1, {{10001, "3"}, {10000, "1"}});
        adjust(3, 1, 0, {{10000, "-1.5"}, {10002, "2", "15000"}});
        testing_support::expectRefusedAlone(
            db(), dir.path() + QStringLiteral("/without%1.abs").arg(++round), c.spoil,
            "UPDATE IAdjust SET DeletedAt = '2024-03-20 10:00:00' WHERE AdjustmentID = 2",
            [](db::Database& file) {
                inventory::AdjustmentPosting posting(file);
                return posting.post(posting.unposted());
            },
            "2", QString::fromUtf8(c.reason), {{"IHist", "IHistID"}, {"IBalance", "rowid"}, {"Item", "ItemID"}},
            {"SELECT * FROM IAdjust WHERE AdjustmentID = 2", "SELECT * FROM IAdjDet WHERE AdjustmentID = 2"});
    }
    // The per-line form for a single document refuses it the same way.
    inventory::StockLedger stock(db());
    db::Transaction tx(db());
    EXPECT_THROW(inventory::AdjustmentPosting::moveStock(db(), stock, 2), core::DocumentRefused);
}

// What was deleted and is there again posts: the transfer into the second warehouse waits while
// that warehouse or its item is deleted, and posts once both are back, in either form.
TEST_F(AdjustmentPostingTest, AWarehouseOrItemBackAgainPosts)
{
    adjust(1, 2, 1, {{10001, "3"}});
    adjust(2, 2, 0, {{10000, "1"}});
    db().exec("UPDATE Warehse SET DeletedAt = '2024-03-01 08:00:00' WHERE WarehouseID = 2");
    inventory::AdjustmentPosting posting(db());
    auto r = posting.post(posting.unposted());
    EXPECT_EQ(r.posted, 0);
    ASSERT_EQ(r.refused.size(), 2u);
    db().exec(
        "UPDATE Warehse SET DeletedAt = NULL; UPDATE Item SET DeletedAt = '2024-03-01 08:00:00' WHERE ItemID = 10001");
    r = posting.post(posting.unposted());
    EXPECT_EQ(postedIds(), "2");
    ASSERT_EQ(r.refused.size(), 1u);
    EXPECT_EQ(r.refused[0].name, "1");
    EXPECT_TRUE(r.refused[0].reason.contains("itemnya tidak ada atau sudah dihapus"))
        << r.refused[0].reason.toStdString();
    db().exec("UPDATE Item SET DeletedAt = NULL");
    {
        inventory::StockLedger stock(db());
        db::Transaction tx(db());
        inventory::AdjustmentPosting::moveStock(db(), stock, 1);
        stock.writeHistory();
        tx.rollback();
    }
    EXPECT_EQ(posting.post(posting.unposted()).posted, 1);
    EXPECT_EQ(postedIds(), "1,2");
    EXPECT_EQ(balances(), (QStringList{"10000|2|1|0", "10001|1|-3|0", "10001|2|3|0"}));
}

// A failure on the third of five documents leaves nothing posted and no stock moved, and still
// tells about the document skipped before it.
TEST_F(AdjustmentPostingTest, AFailureRollsBackTheWholeRun)
{
    for (int id = 1; id <= 5; ++id) adjust(id, 1, 2, {{10000, "1"}, {10001, "2"}});
    db().exec("INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES (10000, 1, 4, 0)");
    testing_support::runScript(db(), "CREATE TRIGGER FailThird BEFORE INSERT ON IHist WHEN NEW.AdjustmentID = 3 "
              "BEGIN SELECT RAISE(ABORT, 'gudang terkunci'); END");
    TfrmInvAdjustmentsPost dialog(db());
    otherUser()->exec("UPDATE IAdjust SET UpdateNo = 1 WHERE AdjustmentID = 2");
    dialog.btnOK->click();

    EXPECT_EQ(postedIds(), "");
    EXPECT_EQ(balances(), QStringList{"10000|1|4|0"});
    EXPECT_TRUE(history().isEmpty());
    EXPECT_EQ(dialog.ProgressBar1->value(), 0);
    const QStringList texts = messageTexts();
    ASSERT_EQ(texts.size(), 2) << texts.join('\n').toStdString();
    EXPECT_EQ(texts[0], skipMessage);
    EXPECT_TRUE(texts[1].contains("gudang terkunci")) << texts[1].toStdString();
}

// Two programs post the same adjustments at once, in small batches and opposite orders: each
// reaches the stock exactly once.
TEST_F(AdjustmentPostingTest, TwoProgramsPostingAtOnceNeverPostOneTwice)
{
    const int count = 120;
    {
        db::Transaction tx(db());
        for (int id = 1; id <= count; ++id) adjust(id, 1, id % 4 == 0 ? 2 : 0, {{10000, "1.25"}, {10001, "-1"}});
        tx.commit();
    }
    EXPECT_EQ(testing_support::postWithTwoPrograms(testing_support::testBinDir() + "/adjustment_poster",
                                                   core::Session::current().currentDatabasePath, count),
              count);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IAdjust WHERE Posted = 1"), count);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IHist"), 2 * count + 2 * (count / 4));
    EXPECT_EQ(balances(), (QStringList{"10000|1|150|0", "10000|2|-37.5|0", "10001|1|-120|0", "10001|2|30|0"}));
}

// A run killed in the middle leaves nothing posted and no stock moved; the next run posts all.
TEST_F(AdjustmentPostingTest, AKilledRunLeavesNothingPosted)
{
    for (int id = 1; id <= 5; ++id) adjust(id, 2, 1, {{10000, "3"}});
    ASSERT_TRUE(testing_support::killedMidRun(testing_support::testBinDir() + "/adjustment_poster",
                                              core::Session::current().currentDatabasePath, 5));

    EXPECT_EQ(postedIds(), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IAdjust WHERE UpdateNo <> 0"), 0);
    EXPECT_TRUE(history().isEmpty());
    EXPECT_TRUE(balances().isEmpty());
    inventory::AdjustmentPosting posting(db());
    EXPECT_EQ(posting.post(posting.unposted()).posted, 5);
    EXPECT_EQ(balances(), (QStringList{"10000|1|-15|0", "10000|2|15|0"}));
}

}  // namespace
