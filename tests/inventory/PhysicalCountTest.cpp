// The physical count on a real company file: start, delete and apply the variances through the
// plain class, the count list's typing with a second connection as another user, its dialogs,
// filter and count sheet.

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <cmath>

#include "core/ModuleLinks.h"
#include "core/Session.h"
#include "inventory/AdjustmentPosting.h"
#include "inventory/InvHistoryForm.h"
#include "inventory/InventoryFixture.h"
#include "inventory/ItemsForm.h"
#include "inventory/PhysicalCount.h"
#include "inventory/PhysicalCountDialogs.h"
#include "inventory/PhysicalCountForm.h"
#include "inventory/PhysicalCountReport.h"
#include "ledger/PeriodTest.h"
#include "platform/db/DbError.h"
#include "platform/report/PageModel.h"
#include "platform/ui/Binders.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PostingDialog.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace {

using inventory::PhysicalCount;

// Fixture on a company file with a second stocked type; its helpers read ICount and IAdjust back
// as text rows, write a typed quantity straight into ICount, and open a second connection to the
// same file to act as another user.
class PhysicalCountTest : public inventory_test::InventoryFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the inserts below can refer to its item type 1 and to
        // warehouses 1 and 2.
        InventoryFixture::SetUp();
        // A second stocked type, a deleted item and a deleted warehouse, which get no lines.
        db().exec(
            "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (3, 'Bahan', 1, 1);"
            "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, DeletedAt) VALUES"
            " (10004, '1005', 'Ragi', 3, 0, NULL), (10005, '1006', 'Lama', 1, 0, '2024-01-02 08:00:00');"
            "INSERT INTO Warehse (WarehouseID, WarehouseName, DeletedAt) VALUES (3, 'Tutup', '2024-01-02 08:00:00');"
            "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand) VALUES (10002, 1, 7), (10000, 2, 4.5);");
    }
    // Rows come back in ICountID order, the order in which start wrote them, joined by '|'; an
    // uncounted PhysicalQtyOnHand shows as an empty last field, as in "10001|2|2024-03-15|0|".
    QStringList lines()
    {
        return testing_support::rowsAsText(db(), {"SELECT ItemID, WarehouseID, CountDate, SystemQtyOnHand, "
                                                  "PhysicalQtyOnHand FROM ICount ORDER BY ICountID"});
    }
    // Sets a quantity as if typed, for every line of the item and warehouse; the quantity text
    // goes into the statement as it stands, so a test controls the exact decimal, such as
    // "7.0005".
    void count(int item, int warehouse, const char* quantity)
    {
        db().exec(std::string("UPDATE ICount SET PhysicalQtyOnHand = ") + quantity +
                  " WHERE ItemID = " + std::to_string(item) + " AND WarehouseID = " + std::to_string(warehouse));
    }
    QStringList adjustments()
    {
        // Header rows of IAdjust come first, then the detail rows of IAdjDet, all in one list, so
        // an empty list means neither table has a row.
        return testing_support::rowsAsText(
            db(), {"SELECT AdjustmentID, GLYear, GLPeriod, AdjDate, AdjDescription, WarehouseID, Posted, IsBalance,"
                   " FromWarehouseID, UpdateNo, TimeCollected FROM IAdjust ORDER BY AdjustmentID",
                   "SELECT AdjustmentID, Seq, ItemID, Quantity FROM IAdjDet ORDER BY AdjustmentID, Seq"});
    }
    // The next adjustment number; applying variances takes one number for each adjustment it
    // writes.
    QVariant counter() { return scalar("SELECT NextInvAdjustmentID FROM ItemCtl"); }
    // A separate connection to the same company file; what it writes is not seen by the list until
    // the list reads again, which is how another user's work is staged.
    std::unique_ptr<db::Database> otherUser()
    {
        return testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    }
    // Fixed clock for start; only the date part reaches ICount.CountDate, as "2024-03-15".
    const QDateTime now = QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9));
};

TEST(PhysicalCountVariance, RoundsToAThousandthAndDropsWhatRoundsToNothing)
{
    struct Case {
        // An empty value stands for a line nobody has counted.
        std::optional<double> counted;
        double system;
        std::optional<double> variance;
    };
    // An empty variance means no adjustment line; 5.0004 against 5 falls under half a thousandth
    // and gives none, while 12 against 7.25 gives 4.75.
    const Case cases[] = {
        {5, 5, std::nullopt},
        {5.0004, 5, std::nullopt},
        {5.0005, 5, 0.001},  // the difference is 0.000499999…: a plain rounding drops it
        {12.3455, 12.345, 0.001},
        {4.9995, 5, -0.001},
        {std::nullopt, 5, -5},  // uncounted counts as 0
        {std::nullopt, 0, std::nullopt},
        {12, 7.25, 4.75},
    };
    for (const Case& c : cases) {
        // An uncounted case prints as -1 in the trace.
        SCOPED_TRACE(testing::Message() << c.counted.value_or(-1) << " vs " << c.system);
        const std::optional<double> v = PhysicalCount::variance(c.counted, c.system);
        // Asserting presence first stops the case before an empty expectation could be
        // dereferenced.
        ASSERT_EQ(v.has_value(), c.variance.has_value());
        if (v) {
            // The tolerance absorbs the binary error of values such as 0.001 without accepting a
            // different thousandth.
            EXPECT_NEAR(*v, *c.variance, 1e-12);
        }
    }
}

TEST_F(PhysicalCountTest, StartGivesEveryLiveStockedItemALinePerLiveWarehouse)
{
    PhysicalCount pc(db());
    // An empty question means there is no count yet, so start asks nothing.
    EXPECT_EQ(pc.restartQuestion(0, 0), "");
    // 8 is 4 live stocked items (10000, 10001, 10002 and the new 10004) times the 2 live
    // warehouses; the deleted item 10005 and the deleted warehouse 3 get no line.
    EXPECT_EQ(pc.start(0, 0, now), 8);
    // Warehouses by name (Cabang, Pusat), items by number; no balance row reads 0.
    EXPECT_EQ(lines(), (QStringList{"10000|2|2024-03-15|4.5|", "10001|2|2024-03-15|0|", "10002|2|2024-03-15|0|",
                                    "10004|2|2024-03-15|0|", "10000|1|2024-03-15|0|", "10001|1|2024-03-15|0|",
                                    "10002|1|2024-03-15|7|", "10004|1|2024-03-15|0|"}));
}

// Starting again for one warehouse and one type replaces those lines only; what was typed
// elsewhere stays. The question names the selection.
TEST_F(PhysicalCountTest, StartingAgainReplacesOnlyTheSelection)
{
    // The whole count is started first, then three lines are typed and the balances change, so the
    // restart can show which lines it rewrote.
    PhysicalCount pc(db());
    pc.start(0, 0, now);
    count(10000, 1, "3");
    count(10004, 1, "2");
    count(10004, 2, "1");
    db().exec("UPDATE IBalance SET QtyOnHand = 9 WHERE ItemID = 10002");
    db().exec("INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand) VALUES (10004, 1, 6)");

    // Warehouse 1 with type 3 names both the warehouse and the type; the next calls cover one of
    // them or neither.
    EXPECT_EQ(pc.restartQuestion(1, 3),
              "Gudang ini sudah dilakukan perhitungan stok 'Pusat' untuk tipe item 'Bahan'...\r"
              "Ini akan menghapus perhitungan sebelumnya dan mulai menghitung ulang jika klik OK.");
    // The two parts of every question are joined by "\r".
    const QString tail = "...\rIni akan menghapus perhitungan sebelumnya dan mulai menghitung ulang jika klik OK.";
    EXPECT_EQ(pc.restartQuestion(2, 0), "Gudang ini sudah dilakukan perhitungan stok 'Cabang'" + tail);
    EXPECT_EQ(pc.restartQuestion(0, 3), "Perhitungan stok sudah dilakukan untuk tipe item 'Bahan'" + tail);
    EXPECT_EQ(pc.restartQuestion(0, 0), "Perhitungan stok sudah dilakukan" + tail);
    // Only 10004 in Pusat is replaced: it takes the new date 2024-03-16 and the new balance 6 and
    // loses its typed 2, while 10002 keeps its old system 7 although its balance is now 9, and
    // 10004 in Cabang keeps its typed 1.
    EXPECT_EQ(pc.start(1, 3, now.addDays(1)), 1);
    EXPECT_EQ(lines(), (QStringList{"10000|2|2024-03-15|4.5|", "10001|2|2024-03-15|0|", "10002|2|2024-03-15|0|",
                                    "10004|2|2024-03-15|0|1", "10000|1|2024-03-15|0|3", "10001|1|2024-03-15|0|",
                                    "10002|1|2024-03-15|7|", "10004|1|2024-03-16|6|"}));
}

TEST_F(PhysicalCountTest, DeleteRefusesWhatIsNotThereAndRemovesTheSelection)
{
    PhysicalCount pc(db());
    // Returns the text of the refusal, or an empty string when remove went through.
    const auto refusal = [&](int w, int t) {
        try {
            pc.remove(w, t);
        } catch (const ui::InputError& e) {
            return e.text();
        }
        return QString();
    };
    // With no lines at all the refusal differs from the one for a selection that has none.
    EXPECT_EQ(refusal(0, 0), "Tidak ada data stok opname...\rTidak ada data yang akan dihapus");
    // Only type 1 in Pusat: 3 lines, so Cabang and type 3 have nothing to delete.
    pc.start(1, 1, now);
    EXPECT_EQ(refusal(2, 0), "Stok opname tidak ada untuk gudang 'Cabang'");
    EXPECT_EQ(refusal(0, 3), "Stok opname tidak ada untuk tipe item 'Bahan'");
    EXPECT_EQ(refusal(2, 1), "Stok opname tidak ada untuk gudang 'Cabang' for item type 'Barang Dagang'");
    // The refused deletes removed nothing: the 3 lines are still there.
    EXPECT_EQ(lines().size(), 3);

    // Cabang's 4 lines make 7; deleting type 3 in Cabang takes only 10004's line, leaving 6.
    pc.start(2, 0, now);
    EXPECT_EQ(pc.remove(2, 3), 1);
    EXPECT_EQ(lines().size(), 6);
    // Nothing chosen: every line, without a question.
    EXPECT_EQ(pc.remove(0, 0), 6);
    EXPECT_TRUE(lines().isEmpty());
}

// A failure while the new lines are written keeps the previous count with its typed quantities.
TEST_F(PhysicalCountTest, AFailedStartLeavesThePreviousCount)
{
    PhysicalCount pc(db());
    // A line is typed before the second start, so the check can show that the typed 6 survives.
    pc.start(0, 0, now);
    count(10002, 1, "6");
    const QStringList before = lines();
    // The trigger lives on this connection only and aborts the first insert for Pusat; Cabang
    // sorts first by name, so its lines are already written when the start fails, and the equal
    // result below shows that they were undone with it.
    testing_support::runScript(db(), 
        "CREATE TEMP TRIGGER fail AFTER INSERT ON ICount WHEN NEW.WarehouseID = 1"
        " BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
    EXPECT_THROW(pc.start(0, 0, now), db::DbError);
    EXPECT_EQ(lines(), before);
}

// All warehouses, one with variances: one adjustment in count order; every warehouse loses
// its lines, counted or not. The adjustment then posts through the adjustment posting.
TEST_F(PhysicalCountTest, ApplyingMakesOneAdjustmentPerWarehouseWithVariancesAndClearsTheCount)
{
    // Together the insert and the update leave the counter at 40 whether or not the fixture
    // already had an ItemCtl row.
    db().exec("INSERT INTO ItemCtl (NextInvAdjustmentID) SELECT 40");
    db().exec("UPDATE ItemCtl SET NextInvAdjustmentID = 40");
    PhysicalCount pc(db());
    pc.start(0, 0, now);
    // Worked variances: Cabang 10000 is 4.5 against 4.5 and its uncounted lines are 0 against 0;
    // in Pusat, 10000 is 2 against 0, 10001 uncounted against 5 gives -5, 10002 gives 0.001 and
    // 10004 gives 0.0004, which rounds to nothing.
    count(10000, 2, "4.5");     // Cabang: every line equal or uncounted at 0
    count(10002, 1, "7.0005");  // Pusat: 0.001
    count(10000, 1, "2");       // Pusat: +2
    count(10004, 1, "0.0004");  // rounds to nothing
    db().exec("UPDATE ICount SET SystemQtyOnHand = 5 WHERE ItemID = 10001 AND WarehouseID = 1");  // uncounted: −5

    // The whole count has lines, so the check passes without a refusal.
    EXPECT_NO_THROW(pc.checkApply(0));
    std::vector<int> stepped;
    const std::vector<int64_t> made =
        pc.applyVariances(0, 2024, 3, QDate(2024, 3, 31), [&](int w, int, int) { stepped.push_back(w); });
    EXPECT_EQ(made, std::vector<int64_t>{40});
    EXPECT_EQ(stepped, (std::vector<int>{1, 1, 1, 1}));  // only differing lines are read; Cabang has none
    // One header for Pusat (warehouse 1) with the given year, period and date, unposted; the
    // details follow item order, with Seq 1 to 3, and 10004 has no line.
    EXPECT_EQ(adjustments(), (QStringList{"40|2024|3|2024-03-31|Physical Count|1|0||||", "40|1|10000|2",
                                          "40|2|10001|-5", "40|3|10002|0.001"}));
    EXPECT_TRUE(lines().isEmpty());
    // One adjustment was written, so the counter moves from 40 to 41.
    EXPECT_EQ(counter(), 41);

    inventory::AdjustmentPosting posting(db());
    EXPECT_EQ(posting.post(posting.unposted()).posted, 1);
    // Posting adds the variances to Pusat: 10000 gets a new balance of 2, 10001 goes to -5 and
    // 10002 goes from 7 to 7.001; 10004 has no balance row because its variance was dropped.
    EXPECT_EQ(testing_support::rowsAsText(db(), {"SELECT ItemID, WarehouseID, QtyOnHand FROM IBalance"
                                                 " WHERE WarehouseID = 1 ORDER BY 1"}),
              (QStringList{"10000|1|2", "10001|1|-5", "10002|1|7.001"}));
}

TEST_F(PhysicalCountTest, ApplyingOneWarehouseLeavesTheOthersAndRefusesAnEmptyCount)
{
    PhysicalCount pc(db());
    // Appends " [tutup]" when checkApply sets its flag, so each case shows whether the caller was
    // told to close.
    const auto refusal = [&](int w) {
        bool none = false;
        try {
            pc.checkApply(w, &none);
        } catch (const ui::InputError& e) {
            return e.text() + (none ? " [tutup]" : "");
        }
        return QString();
    };
    // No count at all: the refusal sets the flag.
    EXPECT_EQ(refusal(0),
              "Perhitungan stok tidak ada...\rAnda harus melakukan perhitungan stok terlebih dahulu "
              "sebelum menyimpan data. [tutup]");
    pc.start(1, 0, now);
    // A count exists but not for Cabang: refused without the flag.
    EXPECT_EQ(refusal(2), "Perhitungan stok tidak ada untuk gudang 'Cabang'");
    pc.start(2, 0, now);
    count(10001, 2, "3");
    // Cabang's 10001 is 3 against 0, so Cabang yields exactly one adjustment.
    EXPECT_EQ(pc.applyVariances(2, 2024, 3, QDate(2024, 3, 20)).size(), 1u);
    // The 4 lines are those of Pusat, from the start for warehouse 1 and all types.
    EXPECT_EQ(lines().size(), 4);  // Pusat's
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ICount WHERE WarehouseID = 2"), 0);
}

// An injected failure leaves the count lines, no adjustment and the counter as they were.
TEST_F(PhysicalCountTest, AFailedApplyChangesNothing)
{
    // As in the apply test, this leaves the counter at 7 either way.
    db().exec("INSERT INTO ItemCtl (NextInvAdjustmentID) SELECT 7");
    db().exec("UPDATE ItemCtl SET NextInvAdjustmentID = 7");
    PhysicalCount pc(db());
    pc.start(0, 0, now);
    // Cabang's 10000 is 1 against 4.5 and Pusat's is 1 against 0, so both warehouses have a
    // variance to write.
    count(10000, 2, "1");
    count(10000, 1, "1");
    const QStringList before = lines();
    // Cabang (first by name) is written; Pusat fails.
    testing_support::runScript(db(), 
        "CREATE TEMP TRIGGER fail BEFORE INSERT ON IAdjDet WHEN (SELECT WarehouseID FROM IAdjust"
        " WHERE AdjustmentID = NEW.AdjustmentID) = 1 BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
    // Cabang's adjustment, and the counter number it took, are undone with Pusat's failure: lines,
    // adjustments and counter all match their state before the call.
    EXPECT_THROW(pc.applyVariances(0, 2024, 3, QDate(2024, 3, 20)), db::DbError);
    EXPECT_EQ(lines(), before);
    EXPECT_TRUE(adjustments().isEmpty());
    EXPECT_EQ(counter(), 7);
}

// ---------------------------------------------------------------------------------------
// The list

class PhysicalCountListTest : public PhysicalCountTest {
protected:
    void SetUp() override
    {
        PhysicalCountTest::SetUp();
        // Registration lets the registry build the list and the history window by name.
        inventory::registerPhysicalCountWindows();
        inventory::registerInvHistoryWindows();
    }
    TfrmPhysicalCount& list()
    {
        // The list is found or created through the registry under its name, then shown and made
        // active so that focus and key clicks reach it.
        auto* w = ui::WindowRegistry::instance().findOrCreate<TfrmPhysicalCount>(QStringLiteral("frmPhysicalCount"));
        EXPECT_NE(w, nullptr);
        w->show();
        QApplication::setActiveWindow(w);
        return *w;
    }
    // Types into the count column of `row` and leaves the line downwards.
    static void typeCount(TfrmPhysicalCount& l, int row, const QString& text)
    {
        QTableView* grid = l.grid();
        // Column 5 is the physical count, the only editable column, as the first list test checks.
        const int column = 5;
        grid->setFocus();
        grid->setCurrentIndex(l.model()->index(row, column));
        QTest::keyClicks(grid, text.left(1));  // the first key opens the cell's editor
        // The opened editor takes the focus and is found through it; the assertion fails when the
        // grid itself still has the focus, which means no editor opened.
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != grid);
        QTest::keyClicks(editor, text.mid(1));
        // Return commits the editor and moves on, except on the last line, where the line is only
        // saved once it is left.
        QTest::keyClick(editor, Qt::Key_Return);
    }
};

TEST_F(PhysicalCountListTest, ShowsTheCountAndSavesATypedCountWhenTheLineIsLeft)
{
    // Type 1 in Pusat: 3 lines, with item 1003 (ItemID 10002) as the last.
    PhysicalCount(db()).start(1, 1, now);
    TfrmPhysicalCount& l = list();
    EXPECT_EQ(l.windowTitle(), "Hitung Fisik");
    EXPECT_EQ(l.query().line(7), "/*  WHERE */");
    ASSERT_EQ(l.model()->rowCount(), 3);
    const auto cell = [&](int row, int column) { return l.model()->index(row, column).data().toString(); };
    EXPECT_EQ(cell(2, 0), "1003");
    EXPECT_EQ(cell(2, 2), "Pusat");
    EXPECT_EQ(cell(2, 3), "15 Mar 24");
    // System 7 with nothing counted reads as 0, so the variance column shows 0 - 7 = -7.
    EXPECT_EQ(cell(2, 4), "7");
    EXPECT_EQ(cell(2, 6), "-7");
    for (int c = 0; c < l.model()->columnCount(); ++c)
        EXPECT_EQ(bool(l.model()->flags(l.model()->index(0, c)) & Qt::ItemIsEditable), c == 5) << c;

    typeCount(l, 2, "6.25");
    // Enter in the editor goes on to the next line; on the last, the line is saved by leaving it.
    l.grid()->setCurrentIndex(l.model()->index(0, 5));
    // 6.25 against 7 gives a variance of -0.75, and the count is now stored.
    EXPECT_EQ(cell(2, 6), "-0.75");
    EXPECT_EQ(scalar("SELECT PhysicalQtyOnHand FROM ICount WHERE ItemID = 10002"), 6.25);
    EXPECT_TRUE(prompter.messages.empty()) << messageTexts().join('\n').toStdString();

    // Enter outside the count goes to the count; on the count to the next line's.
    l.grid()->setCurrentIndex(l.model()->index(1, 1));
    QTest::keyClick(l.grid(), Qt::Key_Return);
    EXPECT_EQ(l.grid()->currentIndex(), l.model()->index(1, 5));
    QTest::keyClick(l.grid(), Qt::Key_Return);
    EXPECT_EQ(l.grid()->currentIndex(), l.model()->index(2, 5));
}

// Another user's apply removed the line, or another user typed it: the count is not lost
// silently, the user is told.
TEST_F(PhysicalCountListTest, ATypedCountThatMeetsAnotherUsersWorkIsReported)
{
    PhysicalCount(db()).start(1, 1, now);
    TfrmPhysicalCount& l = list();
    auto other = otherUser();
    // This read fixes what the list holds before the other connection writes.
    EXPECT_EQ(l.model()->index(0, 5).data().toString(), "");  // the line as this user sees it

    other->exec("UPDATE ICount SET PhysicalQtyOnHand = 9 WHERE ItemID = 10000");
    // This user types 8 over a line the other user has already counted as 9; leaving the line
    // tries the save and meets the other user's work.
    typeCount(l, 0, "8");
    l.grid()->setCurrentIndex(l.model()->index(1, 5));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].kind, services::MsgKind::Error);
    // Events are processed before the checks, so a queued reread of the list has run.
    QCoreApplication::processEvents();
    // The other user's count stands, and the list shows it.
    EXPECT_EQ(scalar("SELECT PhysicalQtyOnHand FROM ICount WHERE ItemID = 10000"), 9);
    EXPECT_FALSE(l.query().isEditing());
    EXPECT_EQ(l.model()->index(0, 5).data().toString(), "9");
    prompter.messages.clear();

    // After a refresh the next line is read as uncounted, before the other user applies Pusat and
    // removes every line.
    l.mnuRefreshClick();
    EXPECT_EQ(l.model()->index(1, 5).data().toString(), "");
    PhysicalCount(*other).applyVariances(1, 2024, 3, QDate(2024, 3, 20));
    typeCount(l, 1, "4");
    l.grid()->setCurrentIndex(l.model()->index(2, 5));
    ASSERT_EQ(prompter.messages.size(), 1u);
    QCoreApplication::processEvents();
    // The typed 4 is reported, not saved, and the list ends empty like the table.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ICount"), 0);
    EXPECT_EQ(l.model()->rowCount(), 0);

    // A count still being typed when a command starts meets the same refusal there.
    PhysicalCount(db()).start(1, 1, now);
    l.mnuRefreshClick();
    EXPECT_EQ(l.model()->index(0, 5).data().toString(), "");
    // The other user counts the line while this user's 5 is still in an open editor.
    other->exec("UPDATE ICount SET PhysicalQtyOnHand = 1 WHERE ItemID = 10000");
    prompter.messages.clear();
    l.grid()->setCurrentIndex(l.model()->index(0, 5));
    QTest::keyClicks(l.grid(), "5");
    // The command meets the pending edit first: one message, editing ends, and the other user's 1
    // stands.
    l.mnuStartCountClick();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_FALSE(l.query().isEditing());
    EXPECT_EQ(scalar("SELECT PhysicalQtyOnHand FROM ICount WHERE ItemID = 10000"), 1);
}

TEST_F(PhysicalCountListTest, TheFilterBindsItsConditions)
{
    // Type 1 in both warehouses: 6 lines; in Pusat 10002 is counted 7 against 7 and 10000 is
    // counted 1 against 0.
    PhysicalCount(db()).start(0, 1, now);
    count(10002, 1, "7");
    count(10000, 1, "1");
    TfrmPhysicalCount& l = list();
    auto* filter =
        ui::WindowRegistry::instance().findOrCreate<TfrmPhysicalCountFilter>(QStringLiteral("frmPhysicalCountFilter"));
    ASSERT_NE(filter, nullptr);
    struct Case {
        int warehouse;
        QRadioButton* counted;
        bool variancesOnly;
        int rows;
    };
    // Worked rows: Pusat has 3 lines and 2 counted; 4 lines are uncounted in all; variances in
    // Pusat are only 10000 (1 against 0); across both warehouses Cabang's uncounted 10000 against
    // 4.5 adds a second.
    const Case cases[] = {
        {1, filter->optCountedAll, false, 3}, {1, filter->optCountedYes, false, 2},
        {0, filter->optCountedNo, false, 4},  {1, filter->optCountedAll, true, 1},  // uncounted at 0 equals a system 0
        {0, filter->optCountedAll, true, 2},
    };
    for (const Case& c : cases) {
        // The first function fills and confirms the modal filter dialog; the second opens it from
        // the list.
        ledger_test::inModal(
            [&](QDialog&) {
                ui::chooseKey(filter->cboWarehouse, c.warehouse);
                c.counted->setChecked(true);
                filter->chkVariancesOnly->setChecked(c.variancesOnly);
                filter->btnOK->click();
            },
            [&] { return l.mnuFilterClick(); });
        // While a filter is set the title shows "(Filter)".
        EXPECT_EQ(l.windowTitle(), "Hitung Fisik (Filter)");
        EXPECT_EQ(l.model()->rowCount(), c.rows) << l.query().line(7).toStdString();
    }
    // The last case binds a condition on the count, with an uncounted line read as 0.
    EXPECT_TRUE(l.query().line(7).startsWith("WHERE (COALESCE(PhysicalQtyOnHand,0)"));

    ledger_test::inModal(
        [&](QDialog&) {
            filter->btnReset->click();
            filter->btnOK->click();
        },
        [&] { return l.mnuFilterClick(); });
    EXPECT_EQ(l.query().line(7), "/*  WHERE */");
    EXPECT_EQ(l.windowTitle(), "Hitung Fisik");
}

// Start from the list: the question answered No changes nothing; Yes replaces the count and
// the list shows it from its first line.
TEST_F(PhysicalCountListTest, StartAndDeleteFromTheList)
{
    // Pusat, all types: 4 lines, one of them with a typed 2 that the refused restart must keep.
    PhysicalCount(db()).start(1, 0, now);
    count(10000, 1, "2");
    TfrmPhysicalCount& l = list();

    // The restart question answered No: the dialog closes and the count is left as it was.
    prompter.answers = {services::mrNo};
    ledger_test::inModal(
        [&](QDialog& d) {
            auto& start = static_cast<TfrmStartCount&>(d);
            EXPECT_EQ(start.windowTitle(), "Mulai Hitung");
            start.setWarehouseID(1);
            start.btnOK->click();
        },
        [&] { l.mnuStartCountClick(); });
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ICount WHERE PhysicalQtyOnHand = 2"), 1);

    prompter.answers = {services::mrYes};
    ledger_test::inModal([&](QDialog& d) { static_cast<TfrmStartCount&>(d).btnOK->click(); },
                         [&] { l.mnuStartCountClick(); });
    // The last message is the question for the whole company, whose first 33 characters are these,
    // so a dialog confirmed without a choice starts every warehouse and type.
    EXPECT_EQ(prompter.messages.back().text.left(33), "Perhitungan stok sudah dilakukan.");
    // 4 items times 2 warehouses, all uncounted, the typed 2 among the replaced lines.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ICount WHERE PhysicalQtyOnHand IS NULL"), 8);
    EXPECT_EQ(l.model()->rowCount(), 8);
    EXPECT_EQ(l.query().currentRow(), 0);

    prompter.messages.clear();
    ledger_test::inModal(
        [&](QDialog& d) {
            auto& del = static_cast<TfrmDeleteCount&>(d);
            EXPECT_EQ(del.windowTitle(), "Hapus Stok Opname");
            // Deleting type 3 takes 10004 in both warehouses, 8 lines down to 6, without a
            // question.
            del.setItemTypeID(3);
            del.btnOK->click();
        },
        [&] { l.mnuDeleteCountClick(); });
    EXPECT_TRUE(prompter.messages.empty()) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(l.model()->rowCount(), 6);
}

// The dialog's checks in their order, each refusal focusing the year or the period.
TEST_F(PhysicalCountListTest, TheApplyDialogChecksThePeriodBeforeAsking)
{
    // Default period 2/2024, an allowed range of periods 1 to 6 and a narrower window of 2 to 4
    // outside which a warning is shown.
    db().exec(
        "UPDATE Company SET DefaultPeriodPP = 2, DefaultPeriodYYYY = 2024, EPeriodFromYYYY = 2024,"
        " EPeriodFromPP = 1, EPeriodToYYYY = 2024, EPeriodToPP = 6, WPeriodFromYYYY = 2024, WPeriodFromPP = 2,"
        " WPeriodToYYYY = 2024, WPeriodToPP = 4");
    PhysicalCount(db()).start(1, 1, now);
    count(10000, 1, "2");

    struct Case {
        int year, period;
        const char* message;
        bool onYear;
    };
    const Case cases[] = {
        {0, 3, "Data 'Tahun Periode' harus diisi", true},
        {2023, 0, "Periode akuntansi kurang dari tahun pembukuan \ryang ada pada data \"Perusahaan\"", true},
        {2024, 0, "Data 'Periode' harus diisi", false},
        {2024, 8, "Periode akuntansi diluar batas \ryang ada pada data \"Perusahaan\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prompter.messages.clear();
        // Each case is refused; yearAtFault tells whether the year or the period box gets the
        // focus.
        const ledger::PeriodCheck check = ledger::checkTypedPeriod(db(), c.year, c.period);
        EXPECT_EQ(check.verdict, ledger::PeriodVerdict::Refuse);
        EXPECT_EQ(check.message, c.message);
        EXPECT_EQ(check.yearAtFault, c.onYear);
    }

    TfrmApplyVariances dialog(db());
    // The dialog opens on the company's default period and on the date 15 Mar 2024, the same day
    // as now.
    EXPECT_EQ(dialog.GLPeriod(), 2);
    EXPECT_EQ(dialog.GLYear(), 2024);
    EXPECT_EQ(dialog.AdjDate(), QDate(2024, 3, 15));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    EXPECT_EQ(dialog.editAdjDate->lineEdit()->text(), "15 Mar 24");
    // Typed, then left for the warehouse box.
    const auto enter = [&](QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        dialog.cboWarehouse->setFocus();
    };
    enter(dialog.editGLPeriod, "13");
    EXPECT_EQ(prompter.lastText(), "Periode harus diantara 1 sampai 12");
    enter(dialog.editGLPeriod, "5");
    // A two-digit year is widened to 2024.
    enter(dialog.editGLYear, "24");
    EXPECT_EQ(dialog.editGLYear->text(), "2024");
    // Outside the warning window: Cancel ends silently.
    prompter.messages.clear();
    // Period 5 is in range but outside the window 2 to 4, so a warning comes first; Cancel ends
    // there and the dialog stays open.
    prompter.answers = {services::mrCancel};
    dialog.btnOK->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "Warning");
    EXPECT_TRUE(dialog.isVisible());

    // OK, then the question: No does nothing, Yes applies.
    prompter.answers = {services::mrOk, services::mrNo};
    dialog.btnOK->click();
    EXPECT_EQ(prompter.lastText(), "Simpan stok opname periode 5/2024?");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IAdjust"), 0);
    prompter.answers = {services::mrOk, services::mrYes};
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Only Pusat's 10000 (2 against 0) differs, so one header for warehouse 1 with period 5 and
    // the dialog's date; the count lines, all in Pusat, are gone.
    EXPECT_EQ(testing_support::rowsAsText(db(), {"SELECT GLYear, GLPeriod, AdjDate, WarehouseID FROM IAdjust"}),
              QStringList{"2024|5|2024-03-15|1"});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ICount"), 0);
}

TEST_F(PhysicalCountListTest, TheHistoryCommandShowsTheLinesItemInItsWarehouse)
{
    // Type 1 in Cabang, so the first line is 10000 in warehouse 2.
    PhysicalCount(db()).start(2, 1, now);
    TfrmPhysicalCount& l = list();
    l.query().moveTo(0);
    l.mnuHistoryClick();
    auto* history = ui::WindowRegistry::instance().find<TfrmInvHistory>("frmInvHistory");
    ASSERT_TRUE(history);
    EXPECT_TRUE(history->isVisible());
    auto* filter = ui::WindowRegistry::instance().find<TfrmInvHistoryFilter>("frmInvHistoryFilter");
    ASSERT_TRUE(filter);
    // The history filter is set to the current line's item and warehouse.
    EXPECT_EQ(filter->ItemID(), 10000);
    EXPECT_EQ(filter->WarehouseID(), 2);
    history->close();
}

TEST_F(PhysicalCountListTest, TheCountSheetPrintsTheListsLines)
{
    PhysicalCount(db()).start(1, 1, now);
    count(10002, 1, "6.5");
    TfrmPhysicalCount& l = list();
    // The sheet takes the list's own statement and parameters, so it prints the same lines as the
    // list.
    TrptPhysicalCount sheet(db(), l.listStatement(), l.listParameters(), false);
    const report::Document doc = sheet.render();
    ASSERT_EQ(doc.pageCount(), 1);
    const report::Page& page = doc.pages[0];
    EXPECT_TRUE(page.hasText("Stok Opname"));
    for (const char* caption : {"No. Item", "Deskripsi", "Gudang", "Qty Sistem", "Qty Fisik", "Selisih", "Tanggal"})
        EXPECT_TRUE(page.hasText(caption)) << caption;
    // Uncounted lines against a system 0 print a variance of 0; 6.5 against 7 prints -0.5.
    EXPECT_EQ(page.texts("Variance"), (QStringList{"0", "0", "-0.5"}));
    EXPECT_EQ(page.texts("PhysicalQtyOnHand"), (QStringList{"", "", "6.5"}));
    EXPECT_EQ(page.texts("CountDate").value(0), "15 Mar 24");
}

// Apply from the list: the list is read again from its first line and the adjustment posting
// is offered; posting it moves the stock.
TEST_F(PhysicalCountListTest, ApplyingFromTheListOffersTheAdjustmentPosting)
{
    db().exec("UPDATE Company SET DefaultPeriodPP = 3, DefaultPeriodYYYY = 2024");
    // Type 1 in both warehouses; Pusat's 10000 is counted 2, its 10002 stays uncounted against 7.
    PhysicalCount(db()).start(0, 1, now);
    count(10000, 1, "2");
    TfrmPhysicalCount& l = list();
    bool posted = false;
    prompter.answers = {services::mrYes};
    ledger_test::inModal(
        [&](QDialog& d) {
            auto& apply = static_cast<TfrmApplyVariances&>(d);
            apply.setWarehouseID(1);
            // The posting dialog comes up once the apply dialog has closed.
            QTimer::singleShot(0, [&] {
                auto* posting = qobject_cast<ui::PostingDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(posting, nullptr);
                EXPECT_EQ(posting->windowTitle(), "Posting Penyesuaian Persediaan");
                posting->btnOK->click();
                posted = true;
            });
            apply.btnOK->click();
        },
        [&] { l.mnuApplyVariancesClick(); });
    EXPECT_TRUE(posted);
    EXPECT_EQ(l.model()->rowCount(), 3);  // Cabang's lines stay
    // Only Pusat changed: 10000 gets 2, 10002 goes from 7 to 0 as its uncounted line counts as 0,
    // and Cabang's 4.5 stays.
    EXPECT_EQ(testing_support::rowsAsText(db(), {"SELECT ItemID, WarehouseID, QtyOnHand FROM IBalance ORDER BY 1, 2"}),
              (QStringList{"10000|1|2", "10000|2|4.5", "10002|1|0"}));
    EXPECT_EQ(scalar("SELECT Posted FROM IAdjust"), 1);
}

// "Cari" moves the list to the item's first line, or says that it is not in the list.
TEST_F(PhysicalCountListTest, FindMovesToTheItemsLine)
{
    // The find dialog belongs to the items windows, which must be registered first.
    inventory::registerItemsWindows();
    PhysicalCount(db()).start(0, 1, now);
    TfrmPhysicalCount& l = list();
    ledger_test::inModal(
        [&](QDialog& d) {
            auto& find = static_cast<TfrmItemsFind&>(d);
            EXPECT_EQ(find.strFormCalledBy, "frmPhysicalCount");
            // Item 1003 is ItemID 10002; codeExit runs the lookup of the typed number as leaving
            // the box would.
            find.editItem->setText("1003");
            find.codeExit();
            find.btnOK->click();
        },
        [&] { l.mnuFindClick(); });
    EXPECT_EQ(l.query().value("ItemID").toInt(), 10002);
    // Cabang's lines come first by name, so the first line of the item is in warehouse 2.
    EXPECT_EQ(l.query().value("WarehouseID").toInt(), 2);

    ledger_test::inModal(
        [&](QDialog& d) {
            auto& find = static_cast<TfrmItemsFind&>(d);
            // Item 1005 (Ragi) has type 3, and this count covers only type 1, so it has no line.
            find.editItem->setText("1005");
            find.codeExit();
            find.btnOK->click();
        },
        [&] { l.mnuFindClick(); });
    EXPECT_EQ(prompter.lastText(), "'Ragi' not found");
}

}  // namespace
