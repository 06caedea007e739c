// The purchase return editor on a real company file: numbering, the receipt chosen among the
// posted ones with what it brings along, lines chosen among the receipt's lines with their
// prices, the cents-rounded amounts and the total, the lines held in memory across a change
// of receipt, line numbers, the save's checks and a posted return.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "PurchasingFixture.h"
#include "core/ModalScript.h"
#include "purchasing/POReturnForm.h"
#include "purchasing/ReceiptOrderSearchForm.h"

using namespace purchasing_test;

namespace {

// Money is stored scaled by 10000. For example, money(10) matches 100000 in IRecDet, money(3.335)
// matches 33350, and a ReturnAmount of 300100 is 30.01.
db::Money money(double units) { return db::Money::fromDouble(units); }

// Seeds receipts 20 and 21 (posted) and 22 (unposted), vendor item 6 (T-3), and two returns on
// receipt 20. Return 40 is unposted with lines Seq 1, 2 and 3. Return 41 is posted.
class POReturnFormTest : public PurchasingFixture {
protected:
    void SetUp() override
    {
        PurchasingFixture::SetUp();
        // Receipt 1005 of Sinar (7) into Pusat for order 5001: G-1 at 10.00 and T-3 at 3.335.
        // Receipt 1010 of Karya D'Jaya into Cabang without an order; 1011 is not posted.
        db().exec(
            "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang');"
            "INSERT INTO VendItem (VItemID, VItemNo, VItemDescription, VCost, VendorID, ItemID, QtyPerVItem,"
            " Suspended) VALUES (6, 'T-3', 'Tepung pak', 10050, 7, 10000, 3, 0);"
            "INSERT INTO POrder (OrderID, PurchaseOrderNo, OrderDate, OrderStatus, VendorID, WarehouseID) VALUES"
            " (30, '5001', '2024-03-01', 2, 7, 1);"
            "INSERT INTO IReceipt (ReceiptID, ReceiptNo, OrderID, PurchaseOrderNo, VendorID, WarehouseID, Posted,"
            " UpdateNo) VALUES (20, '1005', 30, '5001', 7, 1, 1, 1), (21, '1010', NULL, NULL, 10007, 2, 1, 1),"
            " (22, '1011', NULL, NULL, 7, 1, 0, 1);"
            "INSERT INTO IRecDet (ReceiptID, Seq, VItemID, QtyReceived, UnitCost) VALUES"
            " (20, 1, 2, 5, 100000), (20, 2, 6, 9, 33350), (21, 1, 5, 2, 20000), (22, 1, 2, 1, 100000);"
            "INSERT INTO POReturn (ReturnID, ReturnNo, GLYear, GLPeriod, ReturnDate, ReceiptID, ReceiptNo, OrderID,"
            " PurchaseOrderNo, VendorID, WarehouseID, Posted, ReturnAmount, UpdateNo) VALUES"
            " (40, '3001', 2024, 3, '2024-03-12', 20, '1005', 30, '5001', 7, 1, 0, 400000, 2),"
            " (41, '3002', 2024, 3, '2024-03-13', 20, '1005', 30, '5001', 7, 1, 1, 100000, 1);"
            "INSERT INTO PORetDet (ReturnID, Seq, ReceiptID, VItemID, QtyReturn, UnitCost) VALUES"
            " (40, 1, 20, 2, 1, 100000), (40, 2, 20, 2, 1, 100000), (40, 3, 20, 2, 2, 100000),"
            " (41, 1, 20, 2, 1, 100000);");
    }

    std::unique_ptr<TfrmPOReturn> newReturn()
    {
        // openNew numbers the header at once, so the counters advance before any save.
        auto w = std::make_unique<TfrmPOReturn>(db());
        w->openNew();
        return w;
    }
    std::unique_ptr<TfrmPOReturn> storedReturn(int id)
    {
        auto w = std::make_unique<TfrmPOReturn>(db());
        // EXPECT rather than ASSERT, because ASSERT cannot return from a function that returns a
        // value.
        EXPECT_TRUE(w->openRecord(id));
        return w;
    }
    static void chooseReceipt(TfrmPOReturn& w, int receipt)
    {
        // The header may already be in edit mode; setting ReceiptID is what the form reacts to by
        // filling the vendor, the warehouse and the offered lines.
        if (!w.header().isEditing()) w.header().edit();
        w.header().setValue("ReceiptID", receipt);
    }
    // A new line taking receipt line `row` with `qty` returned.
    static void addLine(TfrmPOReturn& w, int row, double qty)
    {
        // Appends a line and fills it from receipt line `row` (0 is the first). Posting it updates
        // the line's ExtAmount and the header's ReturnAmount.
        db::Query& l = *w.lines();
        l.append();
        w.chooseReceiptLine(row);
        l.setValue("QtyReturn", qty);
        l.post();
    }
    QStringList storedLines(int id)
    {
        // One row per stored line, as Seq|ReceiptID|VItemID|QtyReturn|UnitCost, in Seq order.
        return rows(("SELECT Seq, ReceiptID, VItemID, QtyReturn, UnitCost FROM PORetDet WHERE ReturnID = " +
                     std::to_string(id) + " ORDER BY Seq")
                        .c_str());
    }
    QStringList stored(int id)
    {
        // A snapshot of every stored return header plus the lines of `id`, compared before and
        // after edits that must write nothing.
        return testing_support::rowsAsText(db(), {"SELECT * FROM POReturn ORDER BY ReturnID"}) + storedLines(id);
    }
};

TEST_F(POReturnFormTest, ANewReturnIsNumberedAtOnceInTheWorkingPeriod)
{
    const struct {
        const char* counters;  // none: the counters are empty
        qint64 id;
        const char* number;
    } cases[] = {
        {nullptr, 0, "1001"},
        {"UPDATE ItemCtl SET NextPOReturnID = 41, NextPOReturnNo = 10000001", 41, "1001"},
        {"UPDATE ItemCtl SET NextPOReturnID = 42, NextPOReturnNo = 10000000", 42, "10000000"},
        {"UPDATE ItemCtl SET NextPOReturnID = 43, NextPOReturnNo = 1000", 43, "1001"},
    };
    // The cases run in order against the same counters. An empty counter gives ID 0 and number
    // 1001. A counter of 10000001 or of 1000 also gives 1001, while 10000000 is used as is. The ID
    // is the counter's value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number + std::to_string(c.id));
        if (c.counters) db().exec(c.counters);
        auto w = newReturn();
        db::Query& h = w->header();
        EXPECT_EQ(h.asInt("ReturnID"), c.id);
        EXPECT_EQ(h.asString("ReturnNo"), c.number);
        // The date, period and year come from the working period the fixture sets.
        EXPECT_EQ(h.asDate("ReturnDate"), QDate(2024, 3, 15));
        EXPECT_EQ(h.asInt("GLPeriod"), 3);
        EXPECT_EQ(h.asInt("GLYear"), 2024);
        EXPECT_FALSE(h.asBool("Posted"));
        EXPECT_EQ(w->windowTitle(), "Retur Pembelian Baru");
        // Dropping the window without saving leaves the counter advanced, so the next ID is c.id +
        // 1.
        w.reset();  // abandoned: the numbers stay used
        EXPECT_EQ(scalar("SELECT NextPOReturnID FROM ItemCtl").toLongLong(), c.id + 1);
    }
    // The last case took 1001, so the number counter stands at 1002.
    EXPECT_EQ(scalar("SELECT NextPOReturnNo FROM ItemCtl").toLongLong(), 1002);
}

// The dialog offers only posted receipts, however it was left; typing searches the start of
// the number and drops a character that matches nothing; OK brings the receipt's vendor,
// warehouse and order along.
TEST_F(POReturnFormTest, TheReceiptIsChosenAmongThePostedOnesAndBringsItsVendorAndWarehouse)
{
    auto w = newReturn();
    w->show();
    const auto offered = [](TfrmReceiptOrderSearch& p) {
        QStringList numbers;
        for (int row = 0; row < p.tblIReceipt.recordCount(); ++row)
            numbers << p.tblIReceipt.record(row).asString("ReceiptNo");
        return numbers;
    };
    testing_support::ModalScript first;
    first.then<TfrmReceiptOrderSearch>("frmReceiptOrderSearch", [&](TfrmReceiptOrderSearch& p) {
        // Receipt 1011 is unposted and is never offered.
        EXPECT_EQ(offered(p), (QStringList{"1005", "1010"}));
        // Filtering on vendor 10007 leaves only its receipt 1010. Cancel then leaves ReceiptID
        // NULL.
        p.setVendorFilter(10007);
        EXPECT_EQ(offered(p), QStringList{"1010"});
        p.btnCancel->click();
    });
    w->btnPurchaseOrderNoClick();
    EXPECT_TRUE(first.done());
    EXPECT_TRUE(w->header().isNull("ReceiptID"));

    testing_support::ModalScript second;
    second.then<TfrmReceiptOrderSearch>("frmReceiptOrderSearch", [&](TfrmReceiptOrderSearch& p) {
        EXPECT_EQ(offered(p), (QStringList{"1005", "1010"}));
        // On reopening, the vendor filter is cleared and both posted receipts are offered again.
        EXPECT_EQ(p.cboVendor->currentIndex(), -1);
        QSignalSpy beeps(&p, &ui::PickDialog::nothingFound);
        // Prefix search: "10" lands on 1005 (ID 20). Typing "1" gives "101", which lands on 1010
        // (ID 21). "1019" matches nothing, so the 9 is dropped and nothingFound fires once.
        QTest::keyClicks(p.editFindReceiptNo, "10");
        EXPECT_EQ(p.ReceiptID(), 20);
        QTest::keyClicks(p.editFindReceiptNo, "19");
        EXPECT_EQ(p.editFindReceiptNo->text(), "101");
        EXPECT_EQ(beeps.count(), 1);
        EXPECT_EQ(p.ReceiptID(), 21);
        p.setReceiptID(20);
        p.btnOK->click();
    });
    w->btnPurchaseOrderNoClick();
    EXPECT_TRUE(second.done());
    db::Query& h = w->header();
    EXPECT_EQ(h.asInt("ReceiptID"), 20);
    EXPECT_EQ(h.asString("ReceiptNo"), "1005");
    EXPECT_EQ(h.asInt("OrderID"), 30);
    EXPECT_EQ(h.asString("PurchaseOrderNo"), "5001");
    EXPECT_EQ(h.asInt("VendorID"), 7);
    EXPECT_EQ(h.asInt("WarehouseID"), 1);
    EXPECT_EQ(w->editReceiptNo->text(), "1005");
    // The vendor number and name come from vendor 7 in the base data.
    EXPECT_EQ(w->editVendorNo->text(), "S-07");
    EXPECT_EQ(w->editVendorName->text(), "Sinar");
    EXPECT_EQ(w->editWarehouse->text(), "Pusat");
    EXPECT_EQ(w->windowTitle(), "Retur 1005");
    w->btnCancelClick();
}

// Lines choose among the receipt's lines and take their price; 3 × 3.335 is 10.01, as the
// posting takes it; the total follows every line and is empty without lines.
TEST_F(POReturnFormTest, LinesTakeTheReceiptLinesPricesAndTheTotalFollowsThem)
{
    auto w = newReturn();
    w->show();
    chooseReceipt(*w, 20);
    // Receipt 20 has two lines to offer.
    EXPECT_EQ(w->receiptLines().recordCount(), 2);

    w->pickVendorItem(TfrmPOReturn::VItemNoColumn);
    auto* box = w->findChild<QComboBox*>("cboReceiptLine");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 2);
    // The entry text is the vendor item number and a description, separated by two spaces.
    EXPECT_EQ(box->itemText(1), "T-3  Tepung");
    emit box->activated(1);
    db::Query& l = *w->lines();
    EXPECT_EQ(l.asInt("VItemID"), 6);
    EXPECT_EQ(l.asString("VItemNo"), "T-3");
    // The description "Tepung" is not the vendor item's own "Tepung pak".
    EXPECT_EQ(l.asString("ItemDescription"), "Tepung");
    EXPECT_EQ(l.asMoney("UnitCost"), money(3.335));
    EXPECT_EQ(l.asInt("ReceiptID"), 20);
    l.setValue("QtyReturn", 3);
    l.post();
    // 3 × 3.335 = 10.005, which is rounded to cents as 10.01.
    EXPECT_EQ(l.asMoney("ExtAmount"), money(10.01));

    addLine(*w, 0, 2);
    EXPECT_EQ(l.asMoney("ExtAmount"), money(20));
    // The total adds the rounded lines, 10.01 + 20.00 = 30.01, and the edit shows two decimals.
    EXPECT_EQ(w->header().asMoney("ReturnAmount"), money(30.01));
    EXPECT_EQ(w->editReturnAmount->text(), "30.01");
    l.first();
    l.remove();
    EXPECT_EQ(w->header().asMoney("ReturnAmount"), money(20));
    l.remove();
    // With no lines left, the total is NULL, not zero.
    EXPECT_TRUE(w->header().isNull("ReturnAmount"));
    w->btnCancelClick();
}

// The company's first receipt has identifier 0, as the counter gives: typing in the item's
// column and a double click offer its lines like any other receipt's.
TEST_F(POReturnFormTest, TheLinesOfReceiptZeroAreOfferedByTypingAndDoubleClick)
{
    db().exec(
        "INSERT INTO IReceipt (ReceiptID, ReceiptNo, VendorID, WarehouseID, Posted, UpdateNo) VALUES"
        " (0, '1001', 7, 1, 1, 1);"
        "INSERT INTO IRecDet (ReceiptID, Seq, VItemID, QtyReceived, UnitCost) VALUES (0, 1, 2, 4, 100000);");
    auto w = newReturn();
    w->show();
    // Receipt ID 0 counts as a chosen receipt: its number is filled in and its single line is
    // offered.
    chooseReceipt(*w, 0);
    EXPECT_EQ(w->header().asString("ReceiptNo"), "1001");
    ASSERT_EQ(w->receiptLines().recordCount(), 1);
    auto* grid = w->findChild<QTableView*>("DBGrid1");
    ASSERT_NE(grid, nullptr);
    w->activateWindow();
    // The window must be active before key clicks reach the grid.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->lines()->append();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, TfrmPOReturn::VItemNoColumn));
    // Typing into the vendor-item column opens the same receipt-line box.
    QTest::keyClick(grid, Qt::Key_G);
    auto* box = w->findChild<QComboBox*>("cboReceiptLine");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 1);
    EXPECT_EQ(box->itemText(0), "G-1  Gula");
    emit box->activated(0);
    EXPECT_EQ(w->lines()->asInt("VItemID"), 2);
    EXPECT_EQ(w->lines()->asInt("ReceiptID"), 0);
    // The line keeps ReceiptID 0 as a value rather than NULL.
    EXPECT_FALSE(w->lines()->isNull("ReceiptID"));
    box->hidePopup();
    // Hiding the popup and flushing deferred deletes removes it before Cancel closes the form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w->btnCancelClick();
}

// A first return is saved whole; a stored return keeps its line numbers and numbers a new line
// after the greatest one stored.
TEST_F(POReturnFormTest, TheSaveWritesHeaderAndLinesTogether)
{
    auto w = newReturn();
    chooseReceipt(*w, 20);
    addLine(*w, 0, 2);
    addLine(*w, 1, 3);
    ASSERT_TRUE(w->save()) << prompter.lastText().toStdString();
    w.reset();
    // The new return is ID 0, number 1001, UpdateNo 1. Its amount is 2 × 10.00 + 3 × 3.335 → 20.00
    // + 10.01 = 30.01, stored as 300100.
    EXPECT_EQ(rows("SELECT ReturnNo, ReceiptID, ReceiptNo, OrderID, PurchaseOrderNo, VendorID, WarehouseID, Posted,"
                   " ReturnAmount, UpdateNo FROM POReturn WHERE ReturnID = 0"),
              QStringList{"1001|20|1005|30|5001|7|1|0|300100|1"});
    EXPECT_EQ(storedLines(0), (QStringList{"1|20|2|2|100000", "2|20|6|3|33350"}));

    auto again = storedReturn(40);
    db::Query& l = *again->lines();
    l.first();
    // On return 40 this removes Seq 2. The added T-3 line becomes Seq 4, after the greatest stored
    // Seq 3, and Seq 1's quantity becomes 4.
    l.next();
    l.remove();
    addLine(*again, 1, 1);
    l.first();
    l.edit();
    l.setValue("QtyReturn", 4);
    l.post();
    ASSERT_TRUE(again->save()) << prompter.lastText().toStdString();
    EXPECT_EQ(storedLines(40), (QStringList{"1|20|2|4|100000", "3|20|2|2|100000", "4|20|6|1|33350"}));
    // 4 × 10.00 + 2 × 10.00 + 1 × 3.335 → 40 + 20 + 3.34 = 63.34, stored as 633400. UpdateNo goes
    // from 2 to 3.
    EXPECT_EQ(scalar("SELECT ReturnAmount FROM POReturn WHERE ReturnID = 40").toLongLong(), 633400);
    EXPECT_EQ(scalar("SELECT UpdateNo FROM POReturn WHERE ReturnID = 40").toInt(), 3);
}

// Another receipt drops the lines in memory only: "&Batal" leaves the stored return as it was,
// "&Simpan" writes the return against the new receipt.
TEST_F(POReturnFormTest, AnotherReceiptDropsTheLinesUntilTheReturnIsSaved)
{
    const QStringList before = stored(40);
    auto w = storedReturn(40);
    w->show();
    // Receipt 21 has no order, so OrderID and PurchaseOrderNo become NULL. Its vendor and
    // warehouse replace the old ones, and the lines and total are cleared.
    chooseReceipt(*w, 21);
    db::Query& h = w->header();
    EXPECT_TRUE(w->lines()->isEmpty());
    EXPECT_TRUE(h.isNull("ReturnAmount"));
    EXPECT_EQ(h.asInt("VendorID"), 10007);
    EXPECT_EQ(h.asInt("WarehouseID"), 2);
    EXPECT_TRUE(h.isNull("PurchaseOrderNo"));
    EXPECT_TRUE(h.isNull("OrderID"));
    EXPECT_EQ(w->editWarehouse->text(), "Cabang");
    EXPECT_EQ(w->receiptLines().recordCount(), 1);
    w->btnCancelClick();
    // Cancel discards the cleared lines, and the stored return is unchanged.
    EXPECT_EQ(stored(40), before);

    auto again = storedReturn(40);
    chooseReceipt(*again, 21);
    addLine(*again, 0, 1);
    ASSERT_TRUE(again->save()) << prompter.lastText().toStdString();
    // The old lines are deleted on save. The new line is still numbered 4, after the greatest Seq
    // stored before.
    EXPECT_EQ(storedLines(40), QStringList{"4|21|5|1|20000"});
    EXPECT_EQ(rows("SELECT ReceiptNo, VendorID, WarehouseID, ReturnAmount FROM POReturn WHERE ReturnID = 40"),
              QStringList{"1010|10007|2|20000"});
}

TEST_F(POReturnFormTest, AReturnWithoutLinesIsRefusedAndKeptOpen)
{
    const QStringList before = stored(40);
    auto w = storedReturn(40);
    w->show();
    w->header().edit();
    w->header().setValue("Comments", "diketik");
    while (!w->lines()->isEmpty()) w->lines()->remove();
    prompter.messages.clear();
    w->btnOKClick();
    // The save is refused with a message. The window stays open with the typed comment, and
    // nothing is written.
    EXPECT_EQ(prompter.lastText(), "Tidak ada item yang dimasukkan");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->header().asString("Comments"), "diketik");
    EXPECT_EQ(stored(40), before);

    // A line needs its vendor item before anything else.
    auto fresh = newReturn();
    prompter.messages.clear();
    // Without a receipt, choosing a vendor item only asks for the receipt first.
    fresh->pickVendorItem(TfrmPOReturn::VItemNoColumn);
    EXPECT_EQ(prompter.lastText(), "Pilih No. Penerimaan terlebih dahulu.");
    w->btnCancelClick();
    fresh->btnCancelClick();
}

TEST_F(POReturnFormTest, APostedReturnRefusesEveryChange)
{
    const QStringList before = stored(41);
    auto w = storedReturn(41);
    w->show();
    // The posted label is visible for return 41.
    EXPECT_TRUE(w->lblPosted->isVisible());
    const QString refusal = QStringLiteral(
        "Retur beli yang telah diposting tidak dapat diubah...\r\rUntuk membatalkan nya setelah memposting, Anda "
        "harus \"membalikkannya\" (masukkan lagi dengan jumlah yang berlawanan).");
    const std::function<void()> changes[] = {
        [&] { w->header().edit(); },
        [&] {
            w->lines()->first();
            w->lines()->edit();
        },
        [&] { w->lines()->append(); },
        [&] { w->pickVendorItem(TfrmPOReturn::VItemNoColumn); },
        [&] { w->btnPurchaseOrderNoClick(); },
    };
    for (const auto& change : changes) {
        prompter.messages.clear();
        // Some refusals may raise db::Abort, which is caught so that every remaining change is
        // still tried and its message checked.
        try {
            change();
        } catch (const db::Abort&) {}
        EXPECT_EQ(prompter.lastText(), refusal);
    }
    // OK on the posted return writes nothing, as the snapshot comparison checks.
    w->btnOKClick();
    EXPECT_EQ(stored(41), before);
}

}  // namespace
