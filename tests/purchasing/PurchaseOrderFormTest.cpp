// The purchase order editor on a real company file: numbering and defaults, the vendor items
// with their prices, line amounts and the total, the status box and what receipts fix, the
// lines held in memory, the save's checks, two users at once, and a copy of an order.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "PurchasingFixture.h"
#include "core/CalendarForm.h"
#include "core/ModalScript.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "purchasing/PurchaseOrderForm.h"
#include "purchasing/PurchaseOrderRules.h"
#include "purchasing/VendorItemSearchForm.h"

using namespace purchasing_test;

namespace {

// Builds Money from a decimal number of units. Stored amounts carry four decimals, so 10050 in the
// table reads as 1.005 and 125000000 as 12500.
db::Money money(double units) { return db::Money::fromDouble(units); }

// Adds two warehouses, vendor item 6 for vendor 7 at cost 10050, and the two orders described
// below. Vendor item 2 and vendors 7 and 10007 are the fixture's. OrderStatus 2 is On Order and 1
// is Work Sheet, as the copy test reads them back.
class PurchaseOrderFormTest : public PurchasingFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so db() and the fixture's vendors and items exist before
        // these rows are inserted.
        PurchasingFixture::SetUp();
        // Order 30 (on order, lines 1 and 7) and order 31 (a work sheet with receipts made).
        db().exec(
            "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang');"
            "INSERT INTO VendItem (VItemID, VItemNo, VItemDescription, VCost, VendorID, ItemID, QtyPerVItem,"
            " Suspended) VALUES (6, 'T-3', 'Tepung pak', 10050, 7, 10000, 3, 0);"
            "INSERT INTO POrder (OrderID, PurchaseOrderNo, OrderDate, VendorID, WarehouseID, FrtPaymentMethod,"
            " OrderStatus, Printed, NumberOfReceipts, UpdateNo, OrderAmount) VALUES"
            " (30, '10030', '2024-03-01', 7, 1, 3, 2, 1, 0, 4, 250100000),"
            " (31, '10031', '2024-03-02', 7, 1, 1, 1, 0, 1, 1, 125000000);"
            "INSERT INTO POrdDet (OrderID, Seq, VItemID, QtyOrdered, UnitCost) VALUES"
            " (30, 1, 2, 2, 125000000), (30, 7, 6, 10, 10000), (31, 1, 2, 1, 125000000)");
    }

    // openNew numbers the order at once from the ItemCtl counters, so even an abandoned order uses
    // them up.
    std::unique_ptr<TfrmPurchaseOrder> newOrder()
    {
        auto w = std::make_unique<TfrmPurchaseOrder>(db());
        w->openNew();
        return w;
    }
    // Uses EXPECT rather than ASSERT, since a helper that returns a value cannot ASSERT. A failed
    // open is reported and the window is still returned.
    std::unique_ptr<TfrmPurchaseOrder> storedOrder(int id)
    {
        auto w = std::make_unique<TfrmPurchaseOrder>(db());
        EXPECT_TRUE(w->openRecord(id));
        return w;
    }
    // Adds a line to the editor's in-memory line set only; POrdDet is written when the order is
    // saved.
    static void addLine(TfrmPurchaseOrder& w, int vendorItem, double qty)
    {
        db::Query& l = *w.lines();
        l.append();
        l.setValue("VItemID", vendorItem);
        l.setValue("QtyOrdered", qty);
        l.post();
    }
    // One string per stored line with the fields joined by '|'. For example, "1|2|2|125000000" is
    // Seq 1, item 2, quantity 2, cost 12500.
    QStringList storedLines(int id)
    {
        return rows(("SELECT Seq, VItemID, QtyOrdered, UnitCost FROM POrdDet WHERE OrderID = " + std::to_string(id) +
                     " ORDER BY Seq")
                        .c_str());
    }
};

TEST_F(PurchaseOrderFormTest, ANewOrderIsNumberedAtOnceWithItsDefaults)
{
    // Each case sets both ItemCtl counters and gives the OrderID and PurchaseOrderNo that the next
    // new order must receive.
    const struct {
        const char* counters;  // NextPurchaseOrderID, NextPurchaseOrderNo; none: the fixture's row
        qint64 id;
        const char* number;
    } cases[] = {
        {"UPDATE ItemCtl SET NextPurchaseOrderID = 0, NextPurchaseOrderNo = 0", 1, "10001"},
        {"UPDATE ItemCtl SET NextPurchaseOrderID = 41, NextPurchaseOrderNo = 10000", 41, "10001"},
        {"UPDATE ItemCtl SET NextPurchaseOrderID = 42, NextPurchaseOrderNo = 10000001", 42, "10001"},
        {"UPDATE ItemCtl SET NextPurchaseOrderID = 43, NextPurchaseOrderNo = 10001", 43, "10001"},
        {"UPDATE ItemCtl SET NextPurchaseOrderID = 44, NextPurchaseOrderNo = 10000000", 44, "10000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number + std::to_string(c.id));
        db().exec(c.counters);
        auto w = newOrder();
        db::Query& h = w->header();
        EXPECT_EQ(h.asInt("OrderID"), c.id);
        EXPECT_EQ(h.asString("PurchaseOrderNo"), c.number);
        // The fixture's clock gives 15 March 2024; the requested receipt date defaults to one day
        // later.
        EXPECT_EQ(h.asDate("OrderDate"), QDate(2024, 3, 15));
        EXPECT_EQ(h.asDate("RequestedReceiptDate"), QDate(2024, 3, 16));
        // A new order starts as On Order.
        EXPECT_EQ(w->cboOrderStatus->currentText(), "On Order");
        EXPECT_EQ(h.asInt("WarehouseID"), 1);  // the first made ("Pusat"), not "Cabang" first by name
        // No freight method is chosen until the user picks one, and a save demands one.
        EXPECT_EQ(w->cboFrtPaymentMethod->currentIndex(), -1);
        EXPECT_EQ(w->windowTitle(), "Order Pembelian Baru");
        w.reset();  // abandoned: the numbers stay used, nothing stored
        // The ID counter has moved past the abandoned order's ID, and the order's lines never
        // reached POrdDet.
        EXPECT_EQ(scalar("SELECT NextPurchaseOrderID FROM ItemCtl").toLongLong(), c.id + 1);
        EXPECT_EQ(scalar(("SELECT COUNT(*) FROM POrdDet WHERE OrderID = " + std::to_string(c.id)).c_str()).toInt(), 0);
    }
    // After five abandoned orders, only orders 30 and 31 exist.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM POrder").toInt(), 2);
}

// The first vendor item names the order's vendor and brings its price; 3 × 1.005 is 3.02; a
// line from 10.00 to 12.50 raises the total by 2.50; deleting the last line empties it; new
// lines after Seq 7 get 8 and 9.
TEST_F(PurchaseOrderFormTest, LinesAndTheTotal)
{
    auto w = newOrder();
    w->show();
    testing_support::ModalScript script;
    // The search dialog chooses vendor item 6 (vendor 7, cost 10050) and confirms.
    script.then<purchasing::TfrmVendorItemSearch>("frmVendorItemSearch", [](purchasing::TfrmVendorItemSearch& p) {
        EXPECT_EQ(p.windowTitle(), "Item Supplier");
        p.setVItemID(6);
        p.btnOK->click();
    });
    // Picking from the VItemNo column opens the vendor item search.
    w->pickVendorItem(TfrmPurchaseOrder::VItemNoColumn);
    EXPECT_TRUE(script.done());
    db::Query& h = w->header();
    db::Query& l = *w->lines();
    // The order had no vendor; the picked item's vendor becomes the order's.
    EXPECT_EQ(h.asInt("VendorID"), 7);
    // The title no longer reads as a new order once the first line is picked.
    EXPECT_EQ(w->windowTitle(), "Order Pembelian " + h.asString("PurchaseOrderNo"));
    // The item's cost of 10050 becomes the line's unit cost, 1.005.
    EXPECT_EQ(l.asMoney("UnitCost"), money(1.005));
    l.setValue("QtyOrdered", 3);
    l.post();
    // 3 × 1.005 = 3.015, which is held to two decimals.
    EXPECT_EQ(l.asMoney("ExtAmount"), money(3.02));
    EXPECT_EQ(h.asMoney("OrderAmount"), money(3.02));
    l.append();
    l.setValue("VItemID", 2);
    l.setValue("UnitCost", money(10));
    l.setValue("QtyOrdered", 1);
    l.post();
    // A second line of 1 × 10.00 adds 10.00: 3.02 + 10.00 = 13.02.
    EXPECT_EQ(h.asMoney("OrderAmount"), money(13.02));
    l.edit();
    l.setValue("UnitCost", money(12.5));
    l.post();
    // Editing the current line's price recalculates the total: 13.02 − 10.00 + 12.50 = 15.52.
    EXPECT_EQ(h.asMoney("OrderAmount"), money(15.52));
    l.remove();
    l.remove();
    // With no lines left, the total is NULL, not zero.
    EXPECT_TRUE(h.isNull("OrderAmount"));
    w->btnCancelClick();

    auto stored = storedOrder(30);
    // New lines follow the highest Seq, 7, although Seq 2 to 6 are unused. Item 2 brings 12500 and
    // item 6 its cost of 10050.
    addLine(*stored, 2, 1);
    addLine(*stored, 6, 1);
    ASSERT_TRUE(stored->save()) << prompter.lastText().toStdString();
    EXPECT_EQ(storedLines(30), (QStringList{"1|2|2|125000000", "7|6|10|10000", "8|2|1|125000000", "9|6|1|10050"}));
    // The saved total sums line amounts rounded to two decimals: 25000.00 + 10.00 + 12500.00 +
    // 1.01 (1 × 1.005) = 37511.01, stored as 375110100. Summing unrounded amounts would give
    // 375110050.
    EXPECT_EQ(scalar("SELECT OrderAmount FROM POrder WHERE OrderID = 30").toLongLong(), 375110100);
}

TEST_F(PurchaseOrderFormTest, StatusRefusalsAndWhatReceiptsFix)
{
    // With no receipt every status can be chosen; with one, "Work Sheet" and "Cancelled" cannot.
    for (int receipts : {0, 1}) {
        for (int status = 1; status <= 4; ++status) {
            SCOPED_TRACE(std::to_string(receipts) + "/" + std::to_string(status));
            // statusRefusal returns an empty string when the status may be chosen, or otherwise
            // the message to show.
            const QString refusal = purchasing::statusRefusal(status, receipts);
            EXPECT_EQ(refusal.isEmpty(), receipts == 0 || status == 2 || status == 3);
        }
    }
    // The two lines of the message are separated by a carriage return.
    EXPECT_EQ(purchasing::statusRefusal(4, 1),
              "Status tidak bisa diubah 'Cancelled'...\rPenerimaan item telah dilakukan");

    // Order 31 counts one receipt, so its vendor, warehouse, number and line items are fixed.
    auto w = storedOrder(31);
    db::Query& h = w->header();
    db::Query& l = *w->lines();
    h.edit();
    // A refused status throws from setValue instead of being stored.
    EXPECT_THROW(h.setValue("OrderStatus", 4), ui::InputError);
    h.setValue("OrderStatus", 2);
    EXPECT_THROW(h.setValue("VendorID", 10007), ui::InputError);
    EXPECT_THROW(h.setValue("WarehouseID", 2), ui::InputError);
    EXPECT_THROW(h.setValue("PurchaseOrderNo", "X"), ui::InputError);
    // Lines can be neither added nor removed once receipts exist.
    EXPECT_THROW(l.append(), ui::InputError);
    EXPECT_THROW(l.remove(), ui::InputError);
    l.edit();
    EXPECT_THROW(l.setValue("VItemID", 6), ui::InputError);
    l.setValue("QtyOrdered", 4);  // quantities and prices stay open
    l.post();
    h.setValue("FrtPaymentMethod", 1);
    ASSERT_TRUE(w->save()) << prompter.lastText().toStdString();
    // 4 × 12500 = 50000, stored as 500000000, and the status is now On Order.
    EXPECT_EQ(rows("SELECT OrderStatus, OrderAmount FROM POrder WHERE OrderID = 31"), QStringList{"2|500000000"});
}

TEST_F(PurchaseOrderFormTest, BackOrderQuantity)
{
    // Only the first and last cases give a quantity. They have a receipt, status On Order (2), a
    // line not completed, less received than ordered, and a posted receipt; each other case breaks
    // exactly one of these. 10 − 3.333 = 6.667 rounds to 6.67.
    const struct {
        int receipts, status;
        bool completed;
        double ordered, received;
        bool posted;
        std::optional<double> expected;
    } cases[] = {
        {1, 2, false, 10, 3.333, true, 6.67},      {0, 2, false, 10, 3, true, std::nullopt},
        {1, 1, false, 10, 3, true, std::nullopt},  {1, 2, true, 10, 3, true, std::nullopt},
        {1, 2, false, 10, 10, true, std::nullopt}, {1, 2, false, 10, 3, false, std::nullopt},
        {1, 2, false, 10, 9.875, true, 0.12},  // 0.125 to two decimals, ties to even
    };
    for (const auto& c : cases) {
        purchasing::BackOrderInput in{c.receipts, c.status, c.completed, c.ordered, c.received, c.posted};
        const auto q = purchasing::backOrderQty(in);
        // The message shows receipts, status and the quantity left, so the failing case can be
        // told apart.
        ASSERT_EQ(q.has_value(), c.expected.has_value()) << c.receipts << c.status << c.ordered - c.received;
        if (q) {
            EXPECT_DOUBLE_EQ(*q, *c.expected);
        }
    }
    // The fixture has no IReceipt row for order 30; one posted receipt is enough to make it true.
    EXPECT_FALSE(purchasing::hasPostedReceipt(db(), 30));
    db().exec("INSERT INTO IReceipt (ReceiptID, ReceiptNo, OrderID, Posted) VALUES (5, '5', 30, 1)");
    EXPECT_TRUE(purchasing::hasPostedReceipt(db(), 30));
}

TEST_F(PurchaseOrderFormTest, TheBackOrderIsReadAgainWhenTheStatusChanges)
{
    // 0.4 of the single ordered unit has been received.
    db().exec("UPDATE POrdDet SET QtyReceived = 0.4 WHERE OrderID = 31");
    auto w = storedOrder(31);  // a work sheet: nothing on back order
    const QModelIndex backorder =
        w->findChild<QTableView*>("DBGrid1")->model()->index(0, TfrmPurchaseOrder::BackorderColumn);
    // As a work sheet, the order shows no back order even with quantity received.
    EXPECT_EQ(backorder.data().toString(), "");
    // Another user posts a receipt of the order meanwhile.
    db().exec("INSERT INTO IReceipt (ReceiptID, ReceiptNo, OrderID, Posted) VALUES (5, '5', 31, 1)");
    w->header().edit();
    // Changing the status reads again whether a posted receipt exists. The index taken earlier
    // therefore now shows 1 − 0.4 = 0.6.
    w->header().setValue("OrderStatus", 2);
    EXPECT_EQ(backorder.data().toString(), "0.6");
}

TEST_F(PurchaseOrderFormTest, KomplitIsSetByKeysAndClicksOnAnOrderWithReceipts)
{
    // Order 30 has no receipts, so the Komplit column is hidden.
    EXPECT_TRUE(storedOrder(30)->findChild<QTableView*>("DBGrid1")->isColumnHidden(TfrmPurchaseOrder::CompletedColumn));
    // A second line on order 31 gives Return another row to move to.
    db().exec("INSERT INTO POrdDet (OrderID, Seq, VItemID, QtyOrdered, UnitCost) VALUES (31, 2, 2, 3, 125000000)");
    auto w = storedOrder(31);
    w->show();
    // Activating the window lets the key clicks reach the focused grid.
    QApplication::setActiveWindow(w.get());
    QTableView* grid = w->findChild<QTableView*>("DBGrid1");
    ASSERT_FALSE(grid->isColumnHidden(TfrmPurchaseOrder::CompletedColumn));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, TfrmPurchaseOrder::PriceColumn));
    // Return on the price column moves to the Komplit column.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, TfrmPurchaseOrder::CompletedColumn));

    const struct {
        char key;
        bool completed;
    } keys[] = {{'y', true}, {' ', false}, {' ', true}, {'n', false}, {'Y', true}, {'x', true}, {'N', false}};
    for (const auto& k : keys) {
        QTest::keyClick(grid, k.key);
        EXPECT_EQ(w->lines()->asBool("Completed"), k.completed) << k.key;
    }
    QTest::keyClick(grid, 'y');
    // Return on the Komplit column moves to the next row's quantity column.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, TfrmPurchaseOrder::QtyColumn));
    const QModelIndex second = grid->model()->index(1, TfrmPurchaseOrder::CompletedColumn);
    // A click on the second row's Komplit cell sets it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(second).center());
    EXPECT_TRUE(w->lines()->asBool("Completed"));
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
    ASSERT_TRUE(w->save()) << prompter.lastText().toStdString();
    // Both lines are saved as completed.
    EXPECT_EQ(rows("SELECT Seq, Completed FROM POrdDet WHERE OrderID = 31 ORDER BY Seq"), (QStringList{"1|1", "2|1"}));
}

TEST_F(PurchaseOrderFormTest, TheCalendarIsNamedForTheDateAndHowItWasOpened)
{
    auto w = storedOrder(30);
    w->show();
    // Three ways to open the calendar: the order date's button, the requested receipt date's
    // button, and a double-click in that date's text.
    const std::function<void()> openers[] = {
        [&] { w->editOrderDate->button()->click(); },
        [&] { w->editRequestedReceiptDate->button()->click(); },
        [&] { QTest::mouseDClick(w->editRequestedReceiptDate->lineEdit(), Qt::LeftButton); },
    };
    // The caption depends on both the date and how the calendar was opened.
    const QStringList expected = {"Order Date", "Permintaan Tanggal Terima", "Requested Receipt Date"};
    for (int i = 0; i < 3; ++i) {
        QString caption;
        testing_support::ModalScript script;
        script.then<TfrmCalendar>("frmCalendar", [&](TfrmCalendar& calendar) {
            caption = calendar.windowTitle();
            // Rejecting leaves the date unchanged and ends the modal calendar, so the opener
            // returns.
            calendar.reject();
        });
        openers[i]();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(caption, expected[i]);
    }
}

TEST_F(PurchaseOrderFormTest, SaveChecksKeepTheWindowAndCancelLeavesTheStoredOrder)
{
    // Each case leaves out one of vendor, freight method and lines, and gives the message the save
    // must show.
    const struct {
        const char* what;
        bool vendor, freight, line;
        const char* message;
    } cases[] = {
        {"no vendor", false, true, true, "Data 'Supplier' harus diisi!"},
        {"no freight", true, false, true, "Data 'Biaya Kirim' harus dipilih."},
        {"no lines", true, true, false, "Item supplier belum dimasukkan."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = newOrder();
        db::Query& h = w->header();
        if (c.line) addLine(*w, 2, 1);
        if (c.vendor) h.setValue("VendorID", 7);
        if (c.freight) h.setValue("FrtPaymentMethod", 2);
        EXPECT_FALSE(w->save());
        EXPECT_EQ(prompter.lastText(), c.message);
        // A refused save keeps the lines already entered.
        EXPECT_EQ(w->lines()->recordCount(), c.line ? 1 : 0);  // the input is kept
        w->btnCancelClick();
    }
    // A vendor changed after the lines were picked: the old vendor's items are refused.
    auto changed = storedOrder(30);
    changed->header().edit();
    // Vendor 10007 is set while the lines still hold vendor 7's items.
    changed->header().setValue("VendorID", 10007);
    EXPECT_FALSE(changed->save());
    EXPECT_TRUE(prompter.lastText().startsWith("Item supplier 'G-1' bukan item dari supplier order ini."));
    changed->btnCancelClick();

    // The stored lines as they are before the edits that Cancel discards.
    const QStringList before = storedLines(30);
    auto w = storedOrder(30);
    w->lines()->first();
    w->lines()->edit();
    w->lines()->setValue("QtyOrdered", 99);
    w->lines()->post();
    w->lines()->last();
    w->lines()->remove();
    w->btnCancelClick();
    EXPECT_EQ(storedLines(30), before);
}

// Two users: different identifiers and numbers; the second save of the same order is refused.
TEST_F(PurchaseOrderFormTest, TwoUsersAtOnce)
{
    // A second connection to the same file acts as the other user.
    auto otherDb = testing_support::openCompanyFile(db().path());
    auto mine = newOrder();
    TfrmPurchaseOrder theirs(*otherDb);
    // Both new orders draw from the shared counters, so their IDs and numbers differ.
    theirs.openNew();
    EXPECT_NE(mine->header().asInt("OrderID"), theirs.header().asInt("OrderID"));
    EXPECT_NE(mine->header().asString("PurchaseOrderNo"), theirs.header().asString("PurchaseOrderNo"));
    theirs.btnCancelClick();

    auto w = storedOrder(30);
    w->header().edit();
    w->header().setValue("Comments", "mine");
    // The other user's change raises UpdateNo, so the UpdateNo this editor read no longer matches
    // the stored one.
    otherDb->exec("UPDATE POrder SET UpdateNo = UpdateNo + 1, Comments = 'theirs' WHERE OrderID = 30");
    EXPECT_FALSE(w->save());
    EXPECT_EQ(prompter.lastText(),
              "Tidak dapat menambah atau mengubah order...\rData telah diubah atau dihapus sejak "
              "data terakhir ditampilkan");
    // The refused save leaves the other user's text stored.
    EXPECT_EQ(scalar("SELECT Comments FROM POrder WHERE OrderID = 30").toString(), "theirs");
    w->btnCancelClick();
}

// A copy is a new order: a work sheet stays one, Seq and prices are kept, the total is summed
// from the copied lines.
TEST_F(PurchaseOrderFormTest, CopyOfAnOrder)
{
    // A wrong stored total of 1 on order 31 means the copy's total can only match by being summed
    // from its lines.
    db().exec("UPDATE POrder SET OrderAmount = 1 WHERE OrderID = 31");
    auto w = std::make_unique<TfrmPurchaseOrder>(db());
    ASSERT_TRUE(w->openCopy(31));
    db::Query& h = w->header();
    // The copy gets a new ID; the Work Sheet status is kept and receipts restart at zero.
    EXPECT_NE(h.asInt("OrderID"), 31);
    EXPECT_EQ(h.asInt("OrderStatus"), purchasing::WorkSheet);
    EXPECT_EQ(h.asInt("NumberOfReceipts"), 0);
    // 1 × 12500 from the single copied line.
    EXPECT_EQ(h.asMoney("OrderAmount"), money(12500));
    ASSERT_TRUE(w->save()) << prompter.lastText().toStdString();
    const int id = int(h.asInt("OrderID"));
    // The saved copy has the same single line, with Seq, item, quantity and price unchanged.
    EXPECT_EQ(storedLines(id), QStringList{"1|2|1|125000000"});

    auto copy = std::make_unique<TfrmPurchaseOrder>(db());
    ASSERT_TRUE(copy->openCopy(30));
    // A copy of order 30 keeps On Order.
    EXPECT_EQ(copy->header().asInt("OrderStatus"), purchasing::OnOrder);
    EXPECT_EQ(copy->lines()->recordCount(), 2);
    copy->lines()->last();
    // Seq 7 is kept, not renumbered to 2.
    EXPECT_EQ(copy->lines()->asInt("Seq"), 7);
    // The stored cost of 10000 reads as 1.00.
    EXPECT_EQ(copy->lines()->asMoney("UnitCost"), money(1));
    copy->btnCancelClick();
}

}  // namespace
