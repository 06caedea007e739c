/*
 * Drives the manufacturing order editor TfrmMfgOrder over the fixture's company. A new or stored
 * order is opened, and its header, material and resource datasets and its widgets are worked as a
 * user would work them. The outcome is read back from the datasets, the window, the prompter's
 * recorded messages and the stored MOrder, MOrdMtl and MOrdRes rows. Plans are checked against
 * item 1005's bill, whose materials are 40 % and 10 % of the ordered quantity and whose resources
 * take 3 and 1 hours per batch of 50. Prompter answers set before an action decide how the
 * editor's questions are answered.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>

#include "ManufacturingFixture.h"
#include "inventory/ItemSearchForm.h"
#include "ledger/PickerFixture.h"
#include "manufacturing/MfgOrderForm.h"

using namespace manufacturing_test;

namespace {

class MfgOrderFormTest : public ManufacturingFixture {
protected:
    TfrmMfgOrder* newOrder()
    {
        // The order id and number are already drawn when openNew returns, as the first test reads
        // them before anything is typed.
        auto* editor = new TfrmMfgOrder(db());
        editor->openNew();
        editor->show();
        return editor;
    }
    TfrmMfgOrder* openOrder(qint64 id)
    {
        auto* editor = new TfrmMfgOrder(db());
        // openRecord's result is checked, but the editor is returned either way, so a failed load
        // shows as this expectation failing and then later ones.
        EXPECT_TRUE(editor->openRecord(id));
        editor->show();
        return editor;
    }
    static void chooseItem(TfrmMfgOrder* e, qint64 item)
    {
        // The header is put into edit mode only when it is not already editing, and ItemID is then
        // set directly rather than through the item box and its picker.
        if (!e->header().isEditing()) e->header().edit();
        e->header().setValue("ItemID", item);
    }
    // Three fields of each record joined by '|', the same form as the fixture's lines but with the
    // field names passed as separate arguments.
    static QStringList lines(const db::Dataset& ds, const char* a, const char* b, const char* c)
    {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r) {
            const db::Record rec = ds.record(r);
            out << QStringList{rec.asString(a), rec.asString(b), rec.asString(c)}.join('|');
        }
        return out;
    }
    // A stored order of 50 Kue with its plan, and receipts when asked.
    void storedOrder(int receipts)
    {
        // Writes order 1 straight to the tables as status 2 (On Order) with quantity 50, batch 50,
        // flour 20, sugar 5 and the bill's 3 and 1 hours; NumberOfReceipts takes the receipts
        // argument, which decides what the editor freezes.
        db().exec(
            "INSERT INTO MOrder (OrderID, MfgOrderNo, OrderDate, OrderStatus, ItemID, QtyOrdered, QtyProducedPerBatch,"
            " NumberOfReceipts) VALUES (1, '10001', '2024-03-01', 2, 10004, 50, 50, " +
            std::to_string(receipts) +
            ");"
            "INSERT INTO MOrdMtl (OrderID, Seq, MaterialItemID, QtyOrdered, WastePC) VALUES (1, 1, 10000, 20, 2),"
            " (1, 2, 10001, 5, 0);"
            "INSERT INTO MOrdRes (OrderID, Seq, ResourceID, HoursOrdered, Task) VALUES (1, 1, 1, 3, 'Mixing'),"
            " (1, 2, 2, 1, 'Panggang')");
    }
};

// The fixture leaves the order counters unset, so the first order takes id 1 and number 10001.
TEST_F(MfgOrderFormTest, ANewOrderIsNumberedOnOrderAndDatedTodayAndUsesItsNumbersUpWhenAbandoned)
{
    QPointer<TfrmMfgOrder> e = newOrder();
    EXPECT_EQ(e->windowTitle(), "Order Produksi Baru");
    EXPECT_EQ(e->header().asInt("OrderID"), 1);
    EXPECT_EQ(e->editMfgOrderNo->text(), "10001");
    EXPECT_EQ(e->cboOrderStatus->currentText(), "On Order");
    // OrderDate is the day the test name calls today, and the requested receipt date falls one day
    // later.
    EXPECT_EQ(e->header().asDate("OrderDate"), QDate(2024, 3, 15));
    EXPECT_EQ(e->header().asDate("RequestedReceiptDate"), QDate(2024, 3, 16));
    EXPECT_FALSE(e->editQtyOrdered->isVisible());
    e->btnCancelClick();
    // After Batal leaves MOrder empty the counters still stand at 2 and 10002, so numbers drawn
    // for an abandoned order are not handed back.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM MOrder"), QStringList({"0"}));
    EXPECT_EQ(rows("SELECT NextMfgOrderID, NextMfgOrderNo FROM ItemCtl"), QStringList({"2|10002"}));
}

TEST_F(MfgOrderFormTest, TheQuantityExplodesTheBillAndALaterQuantityReplacesThePlan)
{
    TfrmMfgOrder* e = newOrder();
    chooseItem(e, 10004);
    EXPECT_EQ(e->editItemNo->text(), "1005");
    EXPECT_EQ(e->windowTitle(), "Order Produksi 10001");
    EXPECT_TRUE(e->editQtyOrdered->isVisible());
    EXPECT_DOUBLE_EQ(e->header().asDouble("QtyProducedPerBatch"), 50);
    type(e->editQtyOrdered, "125");
    // 40 % and 10 % of 125; 2.5 batches of 3 and 1 hours.
    EXPECT_EQ(lines(e->materials(), "MaterialNo", "QtyOrdered", "WastePC"), QStringList({"1001|50|2", "1002|12.5|0"}));
    EXPECT_EQ(lines(e->resources(), "Task", "HoursOrdered", "ResourceID"),
              QStringList({"Mixing|7.5|1", "Panggang|2.5|2"}));
    // A new quantity replaces the plan rather than adding to it: 50 is one batch, giving 20 and 5
    // units and 3 and 1 hours.
    type(e->editQtyOrdered, "50");
    EXPECT_EQ(lines(e->materials(), "MaterialNo", "QtyOrdered", "WastePC"), QStringList({"1001|20|2", "1002|5|0"}));
    EXPECT_EQ(lines(e->resources(), "Task", "HoursOrdered", "ResourceID"), QStringList({"Mixing|3|1", "Panggang|1|2"}));
    // Zero and a negative quantity leave the two planned lines in place instead of clearing them.
    for (const char* qty : {"0", "-5"}) {
        type(e->editQtyOrdered, qty);
        EXPECT_EQ(e->materials().recordCount(), 2);
    }
    type(e->editQtyOrdered, "50");
    ASSERT_TRUE(e->save()) << prompter.lastText().toStdString();
    EXPECT_EQ(rows("SELECT OrderID, MfgOrderNo, OrderStatus, ItemID, QtyOrdered, QtyProducedPerBatch FROM MOrder"),
              QStringList({"1|10001|2|10004|50|50"}));
    // Seq starts at 5 rather than 1, so the line numbers drawn for plans replaced while typing are
    // not reused; each kind of line counts in the same way.
    EXPECT_EQ(rows("SELECT Seq, MaterialItemID, QtyOrdered FROM MOrdMtl ORDER BY Seq"),
              QStringList({"5|10000|20", "6|10001|5"}));
    EXPECT_EQ(rows("SELECT Seq, ResourceID, HoursOrdered, Task FROM MOrdRes ORDER BY Seq"),
              QStringList({"5|1|3|Mixing", "6|2|1|Panggang"}));
}

TEST_F(MfgOrderFormTest, AStoredOrderExplodesANewQuantityFromItsItemsBill)
{
    storedOrder(0);
    TfrmMfgOrder* e = openOrder(1);
    EXPECT_EQ(e->windowTitle(), "Order Produksi 10001");
    EXPECT_EQ(e->editItemNo->text(), "1005");
    // For the stored order, 100 gives 40 % and 10 %, that is 40 and 10, and two batches give the 6
    // and 2 hours checked after the save.
    type(e->editQtyOrdered, "100");
    EXPECT_EQ(lines(e->materials(), "MaterialNo", "QtyOrdered", "WastePC"), QStringList({"1001|40|2", "1002|10|0"}));
    ASSERT_TRUE(e->save()) << prompter.lastText().toStdString();
    // New lines follow the greatest stored line numbers of each kind.
    EXPECT_EQ(rows("SELECT Seq, QtyOrdered FROM MOrdMtl"), QStringList({"3|40", "4|10"}));
    EXPECT_EQ(rows("SELECT Seq, HoursOrdered FROM MOrdRes"), QStringList({"3|6", "4|2"}));
}

TEST_F(MfgOrderFormTest, ABatchSizeOfZeroRefusesTheQuantityAndASuspendedItemIsRefused)
{
    // The fixture suspends item 1006, so it is released first and only its batch size of 0 stands
    // in the way.
    db().exec("UPDATE Item SET Suspended = 0 WHERE ItemID = 10005");
    TfrmMfgOrder* e = newOrder();
    chooseItem(e, 10005);
    type(e->editQtyOrdered, "10");
    // With a batch size of 0 the batches cannot be counted, so the quantity is refused with this
    // message, stays null, and no lines are planned.
    EXPECT_EQ(prompter.lastText(),
              "Jumlah per batch item '1006' adalah 0.\rIsi 'Jumlah per Batch' pada data item "
              "sebelum memasukkan jumlah order.");
    EXPECT_TRUE(e->header().isNull("QtyOrdered"));
    EXPECT_EQ(e->materials().recordCount(), 0);

    // Once 1006 is suspended again, choosing it throws from setValue and the header keeps the
    // previous item 10004.
    db().exec("UPDATE Item SET Suspended = 1 WHERE ItemID = 10005");
    TfrmMfgOrder* other = newOrder();
    other->header().setValue("ItemID", 10004);
    EXPECT_THROW(other->header().setValue("ItemID", 10005), std::exception);
    EXPECT_EQ(other->header().asInt("ItemID"), 10004);
}

// Lines added or changed by hand are not dropped without a word when the quantity changes: the
// user is asked, and "No" keeps every line as it is; lines still as planned are replaced at once.
TEST_F(MfgOrderFormTest, ANewQuantityAsksBeforeReplacingLinesTypedOverThePlan)
{
    storedOrder(0);
    TfrmMfgOrder* e = openOrder(1);
    type(e->editQtyOrdered, "100");  // the stored plan: replaced without a question
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
    EXPECT_EQ(lines(e->materials(), "MaterialNo", "QtyOrdered", "WastePC"), QStringList({"1001|40|2", "1002|10|0"}));

    // A quantity typed over the plan and a line added by hand.
    e->materials().first();
    e->materials().edit();
    e->materials().setValue("QtyOrdered", 45);
    e->materials().post();
    e->materials().append();
    e->materials().setValue("MaterialItemID", 10002);
    e->materials().setValue("QtyOrdered", 7);
    e->materials().post();
    const QStringList typed = lines(e->materials(), "MaterialNo", "QtyOrdered", "WastePC");
    ASSERT_EQ(typed.size(), 3);

    // Answering No to the single question leaves all three lines exactly as they were, the typed
    // 45 and the hand-added 10002 included, although the quantity is now 150.
    prompter.answers = {services::mrNo};
    type(e->editQtyOrdered, "150");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.lastText().contains(QStringLiteral("diubah atau ditambah secara manual")))
        << prompter.lastText().toStdString();
    EXPECT_EQ(lines(e->materials(), "MaterialNo", "QtyOrdered", "WastePC"), typed);

    // Yes drops the typed and hand-added lines and plans 125 afresh: 50 and 12.5 units, and 7.5
    // and 2.5 hours for 2.5 batches.
    prompter.answers = {services::mrYes};
    type(e->editQtyOrdered, "125");
    EXPECT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(lines(e->materials(), "MaterialNo", "QtyOrdered", "WastePC"), QStringList({"1001|50|2", "1002|12.5|0"}));
    EXPECT_EQ(lines(e->resources(), "Task", "HoursOrdered", "ResourceID"),
              QStringList({"Mixing|7.5|1", "Panggang|2.5|2"}));
    // Now as planned again: the next quantity replaces them without asking.
    type(e->editQtyOrdered, "50");
    EXPECT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(lines(e->materials(), "MaterialNo", "QtyOrdered", "WastePC"), QStringList({"1001|20|2", "1002|5|0"}));
}

TEST_F(MfgOrderFormTest, AnOrderNeedsItsItemQuantityAndMaterials)
{
    // The checks come one at a time in a fixed order: item, then quantity, then at least one
    // material line, then each line's material. Every failing save leaves MOrder empty.
    TfrmMfgOrder* e = newOrder();
    EXPECT_FALSE(e->save());
    EXPECT_EQ(prompter.lastText(), "Data 'Item' harus diisi!");
    chooseItem(e, 10002);  // a made item without a bill: nothing is planned
    EXPECT_FALSE(e->save());
    EXPECT_EQ(prompter.lastText(), "Data 'Jumlah Order' harus diisi.");
    type(e->editQtyOrdered, "10");
    EXPECT_FALSE(e->save());
    EXPECT_EQ(prompter.lastText(), "Material belum dimasukkan.");
    // After the missing-materials message, focus goes to the materials grid so a line can be added
    // there.
    EXPECT_EQ(e->focusWidget(), e->grdMaterials);
    // A material line without its material is refused where it is.
    e->materials().append();
    e->materials().setValue("QtyOrdered", 3);
    EXPECT_FALSE(e->save());
    EXPECT_EQ(prompter.lastText(), "Data 'No. Item Material' harus diisi...\rIsi atau tekan Esc untuk membatalkan.");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM MOrder"), QStringList({"0"}));
}

TEST_F(MfgOrderFormTest, BatalOnAHalfTypedLineSaysNothingAndLeavesTheStoredOrderAsItWas)
{
    storedOrder(0);
    // Both kinds of stored line are put in one list, so a single comparison shows any line that is
    // added, dropped or changed.
    const QStringList before = rows(
        "SELECT OrderID, Seq, MaterialItemID, QtyOrdered, CAST(WastePC AS TEXT) FROM MOrdMtl UNION ALL SELECT OrderID, Seq, "
        "ResourceID, HoursOrdered, Task FROM MOrdRes");
    QPointer<TfrmMfgOrder> e = openOrder(1);
    type(e->editQtyOrdered, "500");
    e->materials().append();
    e->materials().setValue("QtyOrdered", 3);
    const size_t messages = prompter.messages.size();
    e->findChild<QPushButton*>("btnCancel")->setFocus();
    // Batal after a replan and a half-typed line discards both without a word: no message is
    // added, the lines match the snapshot, and MOrder still holds 50 rather than 500.
    e->btnCancelClick();
    EXPECT_EQ(prompter.messages.size(), messages) << prompter.lastText().toStdString();
    EXPECT_EQ(rows("SELECT OrderID, Seq, MaterialItemID, QtyOrdered, CAST(WastePC AS TEXT) FROM MOrdMtl UNION ALL SELECT OrderID, Seq, "
                   "ResourceID, HoursOrdered, Task FROM MOrdRes"),
              before);
    EXPECT_EQ(rows("SELECT QtyOrdered FROM MOrder"), QStringList({"50"}));
}

TEST_F(MfgOrderFormTest, ReceiptsFreezeItemNumberAndLinesAndRefuseWorkSheetAndCancelled)
{
    // With NumberOfReceipts at 1, the order's item, its number and its set of lines are frozen,
    // while the status (except to Cancelled) and the quantities and hours stay editable.
    storedOrder(1);
    TfrmMfgOrder* e = openOrder(1);
    // "Cancelled" is refused and the stored status shows again; "Completed" is taken.
    e->cboOrderStatus->setCurrentIndex(e->cboOrderStatus->findText("Cancelled"));
    emit e->cboOrderStatus->activated(e->cboOrderStatus->currentIndex());
    EXPECT_EQ(prompter.lastText(), "Status tidak bisa diubah 'Cancelled'...\rPenerimaan item telah dilakukan");
    EXPECT_EQ(e->cboOrderStatus->currentText(), "On Order");
    e->cboOrderStatus->setCurrentIndex(e->cboOrderStatus->findText("Completed"));
    emit e->cboOrderStatus->activated(e->cboOrderStatus->currentIndex());
    EXPECT_EQ(e->header().asInt("OrderStatus"), 3);

    // Each refusal is an exception thrown by the dataset or header call and is checked by its
    // exact text; an action that does not throw fails the test.
    struct Refusal {
        std::function<void()> act;
        const char* message;
    };
    const Refusal refusals[] = {
        {[&] { e->materials().append(); }, "Detail order tidak bisa ditambah... \rPenerimaan item telah dilakukan."},
        {[&] { e->resources().remove(); }, "Detail order tidak bisa ditambah... \rPenerimaan item telah dilakukan"},
        {[&] {
             e->materials().edit();
             e->materials().setValue("MaterialItemID", 10001);
         },
         "Item material tidak bisa diubah... \rPenerimaan item telah dilakukan"},
        {[&] { e->header().setValue("ItemID", 10005); }, "Item tidak bisa diubah... \rPenerimaan item telah dilakukan"},
        {[&] { e->header().setValue("MfgOrderNo", "20001"); },
         "No. Order tidak bisa diubah... \rPenerimaan item telah dilakukan.\rTekan Esc untuk membatalkan."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.message);
        try {
            r.act();
            ADD_FAILURE() << "not refused";
        } catch (const std::exception& ex) {
            EXPECT_EQ(QString::fromStdString(ex.what()), r.message);
        }
        // An edit left open by the material change is cancelled, so the next action starts from a
        // dataset that is only browsing.
        if (e->materials().isEditing()) e->materials().cancel();
    }
    // A new quantity plans nothing new; quantities stay editable.
    type(e->editQtyOrdered, "100");
    e->resources().edit();
    e->resources().setValue("HoursOrdered", 4.5);
    // The save keeps status 3 and quantity 100, still has two material lines, and stores the
    // edited 4.5 hours on the first resource line by Seq.
    ASSERT_TRUE(e->save()) << prompter.lastText().toStdString();
    EXPECT_EQ(rows("SELECT OrderStatus, QtyOrdered FROM MOrder"), QStringList({"3|100"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM MOrdMtl"), QStringList({"2"}));
    EXPECT_EQ(rows("SELECT HoursOrdered FROM MOrdRes ORDER BY Seq"), QStringList({"4.5", "1"}));
}

TEST_F(MfgOrderFormTest, ADuplicateNumberIsRefusedAndTheWindowKeepsTheOrder)
{
    storedOrder(0);
    TfrmMfgOrder* e = newOrder();
    chooseItem(e, 10004);
    type(e->editQtyOrdered, "50");
    // 10001 is the stored order's number, typed over the number this new order drew, so the save
    // fails on uniqueness.
    type(e->editMfgOrderNo, "10001");
    EXPECT_FALSE(e->save());
    EXPECT_EQ(prompter.lastText(), "No. Order harus unik.");
    // Focus returns to the number box, the window keeps its two planned lines, and MOrdMtl still
    // holds only the stored order's two rows.
    EXPECT_EQ(e->focusWidget(), e->editMfgOrderNo);
    EXPECT_EQ(e->materials().recordCount(), 2);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM MOrdMtl"), QStringList({"2"}));
}

}  // namespace

namespace {

TEST_F(MfgOrderFormTest, TypingInTheItemBoxPicksAManufacturedItemAndThePlanFollowsTheQuantity)
{
    TfrmMfgOrder* e = newOrder();
    e->editItemNo->setFocus();
    // The second callback types '1' into the item box, which opens the item picker, and the first
    // callback works inside that dialog; Return on 1005 closes it and sets the item.
    ledger_test::inModal(
        [&](QDialog& d) {
            auto* picker = static_cast<inventory::TfrmItemSearch*>(&d);
            // Only live manufactured items are offered; the typed key went to the number box.
            QStringList offered;
            for (int r = 0; r < picker->tblItem.recordCount(); ++r)
                offered << picker->tblItem.record(r).asString("ItemNo");
            // Only the two items the fixture marks as manufactured are offered, Donat among them
            // even though the fixture suspends it.
            EXPECT_EQ(offered, QStringList({"1005", "1006"}));
            EXPECT_EQ(picker->editFindItemNo->text(), "1");
            QTest::keyClicks(picker->editFindItemNo, "005");
            QTest::keyClick(picker->editFindItemNo, Qt::Key_Return);
        },
        [&] {
            QTest::keyClick(e->editItemNo, '1');
            return 0;
        });
    EXPECT_EQ(e->header().asInt("ItemID"), 10004);
    EXPECT_EQ(e->editItemNo->text(), "1005");
    type(e->editQtyOrdered, "50");
    EXPECT_EQ(e->materials().recordCount(), 2);
    // Delete in the item box clears the item and hides the quantity.
    e->editItemNo->setFocus();
    // Delete clears both ItemID and the batch size copied from the item, and the quantity box
    // hides again as on a new order.
    QTest::keyClick(e->editItemNo, Qt::Key_Delete);
    EXPECT_TRUE(e->header().isNull("ItemID"));
    EXPECT_TRUE(e->header().isNull("QtyProducedPerBatch"));
    EXPECT_FALSE(e->editQtyOrdered->isVisible());
}

}  // namespace

namespace {

TEST_F(MfgOrderFormTest, TheMaterialTabsBillIsPlannedAndAHandAddedLineKeepsItsTypedQuantity)
{
    // The bill as the item editor's "Material" tab stores it: 4 Gula a batch, nothing else.
    db().exec(
        "DELETE FROM ItemMtl WHERE ItemID = 10004; DELETE FROM ItemRes WHERE ItemID = 10004;"
        "INSERT INTO ItemMtl2 (ItemID, Seq, MaterialItemID, UtopianQty, WastePC) VALUES (10004, 1, 10001, 4, 0)");
    TfrmMfgOrder* e = newOrder();
    e->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(e));
    chooseItem(e, 10004);
    e->header().setValue("QtyOrdered", 100);  // 2 batches
    // Two batches of 4 give 8 Gula from ItemMtl2; with ItemMtl and ItemRes emptied, no flour line
    // and no resource line are planned.
    EXPECT_EQ(lines(e->materials(), "MaterialItemID", "QtyOrdered", "WastePC"), QStringList({"10001|8|0"}));

    // A line added by hand, its quantity still in its cell when the order is saved.
    e->materials().append();
    e->materials().setValue("MaterialItemID", 10000);
    const QModelIndex qty =
        e->grdMaterials->model()->index(e->materials().currentRow(), TfrmMfgOrder::MaterialQtyColumn);
    e->grdMaterials->setFocus();
    e->grdMaterials->setCurrentIndex(qty);
    // The cell editor is opened and typed into but not committed, so the save must pick up the 12
    // still in the editor, as the stored 10000|12 shows.
    e->grdMaterials->edit(qty);
    QWidget* cell = e->grdMaterials->indexWidget(qty);
    ASSERT_NE(cell, nullptr);
    QTest::keyClicks(cell, "12");
    ASSERT_TRUE(e->save()) << prompter.lastText().toStdString();
    EXPECT_EQ(rows("SELECT MaterialItemID, QtyOrdered FROM MOrdMtl ORDER BY Seq"),
              QStringList({"10001|8", "10000|12"}));
}

TEST_F(MfgOrderFormTest, EnterGoesThroughTheLinesColumnsAndBackToTheFirstOfTheSameLine)
{
    storedOrder(0);
    TfrmMfgOrder* e = openOrder(1);
    e->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(e));
    e->grdMaterials->setFocus();
    e->grdMaterials->setCurrentIndex(e->grdMaterials->model()->index(0, TfrmMfgOrder::MaterialQtyColumn));
    // Return on the quantity column moves to column 3. Return there wraps to column 0 of the same
    // line rather than starting a new line, so the record count stays at 2.
    QTest::keyClick(e->grdMaterials, Qt::Key_Return);
    EXPECT_EQ(e->grdMaterials->currentIndex().column(), 3);
    QTest::keyClick(e->grdMaterials, Qt::Key_Return);
    EXPECT_EQ(e->grdMaterials->currentIndex(), e->grdMaterials->model()->index(0, 0));
    EXPECT_EQ(e->materials().recordCount(), 2);
}

}  // namespace
