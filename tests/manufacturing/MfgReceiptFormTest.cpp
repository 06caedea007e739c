// The production receipt editor on a real company file: numbering and defaults, the lines
// calculated in memory from the bill of materials, the total, the order link with the order's
// receipt count, the checks before saving and a posted receipt.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

#include <QtTest/QTest>

#include "ManufacturingFixture.h"
#include "ledger/PickerFixture.h"
#include "manufacturing/MaterialUsage.h"
#include "manufacturing/MfgOrderSearchForm.h"
#include "manufacturing/ProductionReports.h"
#include "manufacturing/MfgReceiptCommands.h"
#include "manufacturing/MfgReceiptForm.h"
#include "support/TestDoubles.h"

using namespace manufacturing_test;

namespace {

// Each test runs on the manufacturing fixture's company file. SetUp adds the costs and bill rows
// that every traced total below comes from, so changing an inserted cost or quantity changes those
// expected numbers.
class MfgReceiptFormTest : public ManufacturingFixture {
protected:
    void SetUp() override
    {
        // The base SetUp must run first so the ItemType, Item and bill tables it fills exist
        // before this SetUp updates and extends them.
        ManufacturingFixture::SetUp();
        // Tepung at an average 2.50; Gula on a standard-cost type at 1.25 (its average ignored);
        // Kue also takes 4 Gula a batch and a checking step of no hours.
        db().exec(
            "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (3, 'Standar', 1, 2);"
            "UPDATE Item SET WgtAvgCost = 25000 WHERE ItemID = 10000;"
            "UPDATE Item SET ItemTypeID = 3, StandardCost = 12500, WgtAvgCost = 99990 WHERE ItemID = 10001;"
            "INSERT INTO ItemMtl2 (ItemID, Seq, MaterialItemID, UtopianQty, WastePC) VALUES"
            " (10004, 1, 10001, 4, 0), (10004, 2, 10000, 0, 0);"
            "INSERT INTO ItemRes (ItemID, Seq, ResourceID, Hours, Task) VALUES (10004, 3, 1, 0, 'Cek')");
    }
    // openNew prepares a blank receipt, which the first test shows is already numbered and dated.
    // Showing the window matters for the focus and window-title checks.
    TfrmMfgReceipt* newReceipt()
    {
        auto* editor = new TfrmMfgReceipt(db());
        editor->openNew();
        editor->show();
        return editor;
    }
    // The openRecord result is checked here, so a receipt that fails to load fails the test at the
    // caller. The editor is returned either way.
    TfrmMfgReceipt* openReceipt(qint64 id)
    {
        auto* editor = new TfrmMfgReceipt(db());
        EXPECT_TRUE(editor->openRecord(id));
        editor->show();
        return editor;
    }
    // Enters edit mode only when the header is not already editing, so several sets in a row share
    // one edit. As the batch test shows, each value set here can make the editor recalculate its
    // lines and total.
    static void set(TfrmMfgReceipt* e, const char* field, const QVariant& value)
    {
        if (!e->header().isEditing()) e->header().edit();
        e->header().setValue(field, value);
    }
    // Kue from warehouse 2 into warehouse 1, `batches` of them.
    static void fill(TfrmMfgReceipt* e, double batches)
    {
        set(e, "ItemID", 10004);
        set(e, "WarehouseID", 1);
        set(e, "MtlWarehouseID", 2);
        set(e, "QtyReceived", batches);
    }
    // Three orders: 100 and 150 of Kue, and 20 of item 10005. Order 2 already counts one receipt,
    // so a save can be seen moving both counts.
    void storedOrders()
    {
        db().exec(
            "INSERT INTO MOrder (OrderID, MfgOrderNo, OrderDate, OrderStatus, ItemID, QtyOrdered, NumberOfReceipts)"
            " VALUES (1, '10001', '2024-03-01', 2, 10004, 100, 0), (2, '10002', '2024-03-02', 2, 10004, 150, 1),"
            " (3, '10003', '2024-03-03', 2, 10005, 20, 0)");
    }
};

TEST_F(MfgReceiptFormTest, ANewReceiptIsNumberedAndDatedAndBatalLeavesNothingButUsedNumbers)
{
    // Each case holds the stored next receipt number, the number the new receipt must show, and
    // the counter expected after Batal.
    struct Case {
        const char* counter;
        const char* number;
        const char* left;
    };
    // A NULL counter and one of 10000001 both give 1001, while 4711 is used as it stands. In every
    // case the counter stays advanced after cancelling, so the number is spent although nothing is
    // saved.
    for (const Case& c :
         {Case{"NULL", "1001", "1002"}, Case{"10000001", "1001", "1002"}, Case{"4711", "4711", "4712"}}) {
        SCOPED_TRACE(c.counter);
        db().exec(std::string("UPDATE ItemCtl SET NextMfgReceiptNo = ") + c.counter);
        QPointer<TfrmMfgReceipt> e = newReceipt();
        EXPECT_EQ(e->editReceiptNo->text(), c.number);
        EXPECT_EQ(e->windowTitle(), "Penerimaan Produk Baru");
        EXPECT_EQ(e->header().asDate("ReceiptDate"), QDate(2024, 3, 15));
        EXPECT_FALSE(e->header().asBool("Posted"));
        // Calculated lines stay in memory: "Batal" leaves no line behind.
        fill(e, 3);
        // At this point the two formula lines exist only in memory. The count queries after Batal
        // prove that none of the three line tables received a row.
        EXPECT_EQ(e->formula().recordCount(), 2);
        e->btnCancelClick();
        EXPECT_EQ(rows("SELECT COUNT(*) FROM MReceipt"), QStringList({"0"}));
        EXPECT_EQ(rows("SELECT (SELECT COUNT(*) FROM MRecMtl) + (SELECT COUNT(*) FROM MRecMtl2) +"
                       " (SELECT COUNT(*) FROM MRecRes)"),
                  QStringList({"0"}));
        EXPECT_EQ(rows("SELECT NextMfgReceiptNo FROM ItemCtl"), QStringList({c.left}));
    }
    // Each of the three opened receipts took the next ID, so the ID counter ends at 4 even though
    // all were cancelled.
    EXPECT_EQ(rows("SELECT NextMfgReceiptID FROM ItemCtl"), QStringList({"4"}));

    // The company's default period when it has one.
    db().exec("UPDATE Company SET DefaultPeriodPP = 11, DefaultPeriodYYYY = 2023");
    QPointer<TfrmMfgReceipt> e = newReceipt();
    // The new receipt takes its GL period and year from the company's default period fields.
    EXPECT_EQ(e->header().asInt("GLPeriod"), 11);
    EXPECT_EQ(e->header().asInt("GLYear"), 2023);
    e->btnCancelClick();
}

TEST_F(MfgReceiptFormTest, TheBatchesCalculateEveryLineAndNewBatchesReplaceThem)
{
    TfrmMfgReceipt* e = newReceipt();
    fill(e, 3);
    // QtyMixing is the batch count times the 50 produced per batch, the QtyProducedPerBatch the
    // saved row shows: 3 × 50 = 150.
    EXPECT_DOUBLE_EQ(e->header().asDouble("QtyMixing"), 150);
    EXPECT_DOUBLE_EQ(e->header().asDouble("QtyFormula"), 150);
    EXPECT_EQ(e->editQtyMixing->text(), "150");
    // 40 % and 10 % of 150; Tepung at 2.50, Gula at its standard cost.
    EXPECT_EQ(lines(e->formula(), {"Seq", "MaterialItemID", "WarehouseID", "QtyFormula", "QtyUsed", "UnitFormulaPrice",
                                   "UnitPrice", "ExtAmount"}),
              QStringList({"1|10000|2|0.4|60|1|150|150", "2|10001|2|0.1|15|0.125|18.75|18.75"}));
    // 4 Gula a batch; the line of 0 per batch is left out.
    EXPECT_EQ(lines(e->materials(), {"MaterialItemID", "WarehouseID", "QtyFormula", "QtyUsed", "UnitFormulaPrice",
                                     "UnitPrice", "ExtAmount"}),
              QStringList({"10001|2|4|12|1.25|15|15"}));
    // Hours scale with batches: Mixer 3 a batch gives 9 and Oven 1 a batch gives 3. The checking
    // step of 0 hours keeps its line, unlike the material row of 0 per batch.
    EXPECT_EQ(lines(e->resources(), {"ResourceID", "HoursUsed", "Task"}),
              QStringList({"1|9|Mixing", "2|3|Panggang", "1|0|Cek"}));
    // The whole cost: 183.75 of materials and 9 hours of Mixer at 25.00 and 3 of Oven at 50.00.
    EXPECT_EQ(e->editTotalAmount->text(), "558.75");
    EXPECT_EQ(e->lblCostSplit->text(), "Material 183.75  Sumber Daya 375.00");

    // Four batches replace every line; no batches leave them as they are.
    set(e, "QtyReceived", 4);
    // Four batches mix 200. Tepung 0.4 × 200 = 80 at 2.50 gives 200, and Gula 0.1 × 200 = 20 at
    // 1.25 gives 25.
    EXPECT_EQ(lines(e->formula(), {"QtyUsed", "UnitPrice"}), QStringList({"80|200", "20|25"}));
    EXPECT_EQ(lines(e->materials(), {"QtyUsed"}), QStringList({"16"}));
    EXPECT_EQ(e->resources().recordCount(), 3);
    EXPECT_EQ(e->header().asMoney("TotalAmount"), db::Money::fromUnits(245 + 300 + 200));
    // Zero and an empty value are both ignored rather than clearing the lines, so the lines and
    // QtyMixing keep the four-batch values.
    for (const QVariant& none : {QVariant(0), QVariant()}) {
        set(e, "QtyReceived", none);
        EXPECT_EQ(lines(e->formula(), {"QtyUsed"}), QStringList({"80", "20"}));
        EXPECT_DOUBLE_EQ(e->header().asDouble("QtyMixing"), 200);
    }

    // A new material warehouse is taken by every line; a line's own warehouse can be changed.
    set(e, "QtyReceived", 1);
    set(e, "MtlWarehouseID", 1);
    // A new material warehouse on the header is pushed onto every formula and material line.
    EXPECT_EQ(lines(e->formula(), {"WarehouseID"}), QStringList({"1", "1"}));
    EXPECT_EQ(lines(e->materials(), {"WarehouseID"}), QStringList({"1"}));
    // A single line's warehouse is changed through the materials data set's own edit and post,
    // independently of the header.
    e->materials().first();
    e->materials().edit();
    e->materials().setValue("WarehouseID", 2);
    e->materials().post();

    // Deleting a line takes its amount off the total; the resources of one batch stay.
    e->formula().first();
    // At one batch, removing the Tepung line leaves three parts. Gula formula is 6.25, Gula
    // material is 4 × 1.25 = 5.00, and resources are 3 × 25 + 1 × 50 = 125. That totals 136.25,
    // held raw as 1362500.
    e->formula().remove();
    EXPECT_EQ(e->header().asMoney("TotalAmount"), db::Money::fromRaw(62500 + 50000 + 1250000));
    delete e;
}

TEST_F(MfgReceiptFormTest, SavingWritesHeaderAndLinesOnceAndAnotherCalculationReplacesThemInTheFile)
{
    TfrmMfgReceipt* e = newReceipt();
    fill(e, 3);
    ASSERT_TRUE(e->save()) << prompter.lastText().toStdString();
    delete e;
    // TotalAmount is stored raw, so 558.75 appears as 5587500. Posted and BillofMtlPrinted both
    // start at 0.
    EXPECT_EQ(rows("SELECT ReceiptNo, ItemID, QtyReceived, QtyProducedPerBatch, QtyMixing, TotalAmount, Posted,"
                   " BillofMtlPrinted FROM MReceipt"),
              QStringList({"1001|10004|3|50|150|5587500|0|0"}));
    // UNION ALL keeps the counts in table order: two formula lines, one material line and three
    // resource lines.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM MRecMtl UNION ALL SELECT COUNT(*) FROM MRecMtl2 UNION ALL"
                   " SELECT COUNT(*) FROM MRecRes"),
              QStringList({"2", "1", "3"}));

    // The first saved receipt has ID 1. Its title now shows its number instead of the new-receipt
    // caption.
    e = openReceipt(1);
    EXPECT_EQ(e->windowTitle(), "Penerimaan 1001");
    EXPECT_EQ(e->editItemNo->text(), "1005");
    set(e, "QtyReceived", 2);
    ASSERT_TRUE(e->save()) << prompter.lastText().toStdString();
    delete e;
    // Saving again at 2 batches replaces the stored lines instead of adding to them. The formula
    // lines become 0.4 × 100 = 40 and 0.1 × 100 = 10, and the hours 6 + 2 + 0 = 8.
    EXPECT_EQ(rows("SELECT Seq, QtyUsed FROM MRecMtl ORDER BY Seq"), QStringList({"1|40", "2|10"}));
    EXPECT_EQ(rows("SELECT SUM(HoursUsed) FROM MRecRes"), QStringList({"8"}));
}

TEST_F(MfgReceiptFormTest, TheChecksRefuseTheSaveAndKeepWhatWasTyped)
{
    struct Case {
        const char* name;
        std::function<void(TfrmMfgReceipt*)> input;
        const char* message;
    };
    // Each case starts from a valid three-batch receipt and breaks one thing, so the message shows
    // which check refused the save.
    const Case cases[] = {
        {"no batches", [](TfrmMfgReceipt* e) { fill(e, 3), set(e, "QtyReceived", QVariant()); },
         "Data 'Jumlah' harus diisi."},
        {"negative batches", [](TfrmMfgReceipt* e) { fill(e, 3), set(e, "QtyReceived", -1); },
         "Data 'Jumlah' harus lebih besar dari 0."},
        // An item whose batch yields nothing would divide the costs by zero when posted.
        {"nothing produced",
         [](TfrmMfgReceipt* e) {
             fill(e, 3);
             set(e, "ItemID", 10005);
         },
         "Total (Kg) harus lebih besar dari 0.\rIsi 'Jumlah per Batch' pada data item '1006'."},
        {"no formula or material line",
         [](TfrmMfgReceipt* e) {
             fill(e, 3);
             while (!e->formula().isEmpty()) e->formula().remove();
             while (!e->materials().isEmpty()) e->materials().remove();
         },
         "Tidak ada item yang dimasukkan"},
        {"no product warehouse",
         [](TfrmMfgReceipt* e) {
             fill(e, 3);
             set(e, "WarehouseID", QVariant());
         },
         "Field 'Warehouse' must have a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmMfgReceipt* e = newReceipt();
        c.input(e);
        // The count is taken before the save so the test can prove a refused save leaves the
        // in-memory lines as they were.
        const int formulaLines = e->formula().recordCount();
        EXPECT_FALSE(e->save());
        EXPECT_EQ(prompter.lastText().toStdString(), c.message);
        EXPECT_EQ(e->formula().recordCount(), formulaLines);
        // No refusal lets a header row reach the file.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM MReceipt"), QStringList({"0"}));
        delete e;
    }
}

TEST_F(MfgReceiptFormTest, TheChosenOrderGivesItsItemAndBatchesAndTheSaveMovesTheOrdersReceiptCounts)
{
    storedOrders();
    TfrmMfgReceipt* e = newReceipt();
    set(e, "WarehouseID", 1);
    set(e, "MtlWarehouseID", 2);
    // 100 ordered at 50 a batch: 2 batches.
    e->takeOrder(1);
    EXPECT_EQ(e->header().asInt("ItemID"), 10004);
    EXPECT_EQ(e->editMfgOrderNo->text(), "10001");
    EXPECT_DOUBLE_EQ(e->header().asDouble("QtyReceived"), 2);
    EXPECT_DOUBLE_EQ(e->header().asDouble("QtyMixing"), 100);
    // An item whose batch yields nothing cannot count batches: refused, naming it.
    try {
        // Item 10005 yields 0 per batch, so its 20 ordered cannot be turned into batches.
        // takeOrder throws ui::InputError instead of changing the receipt.
        e->takeOrder(3);
        ADD_FAILURE() << "a batch of 0 was taken";
    } catch (const ui::InputError& error) {
        EXPECT_EQ(error.text(), "Jumlah per batch item '1006: Donat' adalah 0.\rIsi 'Jumlah per Batch' pada data item "
                                "sebelum memilih order 10003.");
    }
    // The refused order changes nothing: order 1, its two batches and its lines remain.
    EXPECT_EQ(e->header().asInt("OrderID"), 1);
    EXPECT_DOUBLE_EQ(e->header().asDouble("QtyReceived"), 2);
    EXPECT_EQ(e->formula().recordCount(), 2);
    EXPECT_EQ(e->windowTitle(), "Penerimaan 1001");
    ASSERT_TRUE(e->save()) << prompter.lastText().toStdString();
    delete e;
    // Saving against order 1 raises its count from 0 to 1, while order 2 keeps its 1.
    EXPECT_EQ(rows("SELECT OrderID, NumberOfReceipts FROM MOrder WHERE OrderID < 3 ORDER BY OrderID"), QStringList({"1|1", "2|1"}));

    // Another order: the first gives its receipt back.
    e = openReceipt(1);
    e->takeOrder(2);
    ASSERT_TRUE(e->save()) << prompter.lastText().toStdString();
    delete e;
    // Moving the saved receipt to order 2 gives order 1 its receipt back (1 to 0) and adds one to
    // order 2 (1 to 2).
    EXPECT_EQ(rows("SELECT OrderID, NumberOfReceipts FROM MOrder WHERE OrderID < 3 ORDER BY OrderID"), QStringList({"1|0", "2|2"}));

    // The new order deleted by another user meanwhile: nothing is written, the input stays.
    e = openReceipt(1);
    e->takeOrder(1);
    // Deleting order 1 on the same connection after it was chosen stands for another user's delete
    // before the save.
    db().exec("DELETE FROM MOrder WHERE OrderID = 1");
    EXPECT_FALSE(e->save());
    EXPECT_EQ(prompter.lastText(),
              "Tidak bisa menambah atau mengubah penerimaan...\rOrder '10001' Data telah diubah atau dihapus sejak "
              "data terakhir ditampilkan");
    EXPECT_EQ(e->header().asInt("OrderID"), 1);
    // The stored receipt still points at order 2 and that order's count is still 2, so no part of
    // the refused save was written.
    EXPECT_EQ(rows("SELECT OrderID, MfgOrderNo FROM MReceipt"), QStringList({"2|10002"}));
    EXPECT_EQ(rows("SELECT NumberOfReceipts FROM MOrder WHERE OrderID < 3"), QStringList({"2"}));
    delete e;
}

TEST_F(MfgReceiptFormTest, ABillOnTheItemEditorsMaterialTabOnlyIsConsumedWithTheBillsLineNumbers)
{
    // 4 Gula per batch on the "Material" tab, at line 5 of the bill; no formula.
    db().exec(
        "DELETE FROM ItemMtl WHERE ItemID = 10004; DELETE FROM ItemMtl2 WHERE ItemID = 10004;"
        "INSERT INTO ItemMtl2 (ItemID, Seq, MaterialItemID, UtopianQty, WastePC) VALUES (10004, 5, 10001, 4, 0)");
    TfrmMfgReceipt* e = newReceipt();
    fill(e, 3);
    // Only the ItemMtl2 bill is left, so there are no formula lines and the one material line
    // carries the whole material cost.
    EXPECT_TRUE(e->formula().isEmpty());
    ASSERT_TRUE(e->save()) << prompter.lastText().toStdString();
    delete e;
    // The bill's Seq 5 is kept on the receipt line. 12 Gula at 1.25 gives 15.00, stored raw as
    // 150000.
    EXPECT_EQ(rows("SELECT Seq, MaterialItemID, QtyUsed, UnitPrice FROM MRecMtl2"), QStringList({"5|10001|12|150000"}));
    // The resource lines are numbered 1 to 3, including the 0-hour checking step at Seq 3.
    EXPECT_EQ(rows("SELECT Seq, ResourceID FROM MRecRes ORDER BY Seq"), QStringList({"1|1", "2|2", "3|1"}));
    // So the usage by receipt sets each line beside its bill line: one line per material.
    const std::vector<manufacturing::UsageSection> usage = manufacturing::usageByReceipt(db(), {});
    ASSERT_EQ(usage.size(), 1u);
    ASSERT_EQ(usage[0].materials.size(), 1u);
    const manufacturing::MaterialUsageLine& gula = usage[0].materials[0];
    EXPECT_TRUE(gula.hasStandard && gula.hasActual);
    // Standard 4 × 3 × 1.25 = 15 equals the actual 15, so the variance is zero.
    EXPECT_EQ(gula.subtotal.standard, db::Money::fromUnits(15));
    EXPECT_EQ(gula.subtotal.variance, db::Money());
    EXPECT_EQ(usage[0].resources.size(), 3u);
}

TEST_F(MfgReceiptFormTest, TypingInTheOrderBoxGoesToTheOrderPickerNotToTheReceiptNumber)
{
    storedOrders();
    TfrmMfgReceipt* e = newReceipt();
    e->activateWindow();
    // Key clicks only reach the editor's widgets once its window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(e));
    const QString number = e->editReceiptNo->text();
    QTest::mouseClick(e->editMfgOrderNo, Qt::LeftButton);
    EXPECT_TRUE(e->editMfgOrderNo->hasFocus());
    // inModal runs the second lambda, whose keystroke opens the order picker modally, and runs the
    // first lambda against that picker.
    ledger_test::inModal(
        [&](QDialog& d) {
            auto* picker = static_cast<TfrmMfgOrderSearch*>(&d);
            // The typed '1' is carried into the picker's search box instead of staying in the
            // editor.
            EXPECT_EQ(picker->editFindOrderNo->text(), "1");
            // Completing the search to 10001 and pressing Return picks order 1. Its 100 ordered
            // give the two batches checked below.
            QTest::keyClicks(picker->editFindOrderNo, "0001");
            QTest::keyClick(picker->editFindOrderNo, Qt::Key_Return);
        },
        [&] {
            QTest::keyClick(e->editMfgOrderNo, '1');
            return 0;
        });
    // An unchanged receipt number shows the keystroke never reached the receipt number box.
    EXPECT_EQ(e->editReceiptNo->text(), number);
    EXPECT_EQ(e->header().asInt("OrderID"), 1);
    EXPECT_DOUBLE_EQ(e->header().asDouble("QtyReceived"), 2);
    delete e;
}

TEST_F(MfgReceiptFormTest, APostedReceiptCannotBeChangedNorItsLinesDeleted)
{
    TfrmMfgReceipt* e = newReceipt();
    fill(e, 1);
    ASSERT_TRUE(e->save());
    delete e;
    // The receipt is marked posted directly in the file, so the editor opens a receipt it must
    // refuse to change.
    db().exec("UPDATE MReceipt SET Posted = 1");
    e = openReceipt(1);
    EXPECT_TRUE(e->lblPosted->isVisibleTo(e));
    // edit() shows the message and throws db::Abort, so the header never enters edit mode.
    EXPECT_THROW(e->header().edit(), db::Abort);
    EXPECT_EQ(prompter.lastText(),
              "Tanda terima yang telah diposting tidak dapat diubah...\r\rUntuk membatalkan tanda terima setelah "
              "memposting, Anda harus \"membalikkannya\" (masukkan lagi dengan jumlah yang berlawanan).");
    // A line of it cannot be deleted either.
    e->formula().first();
    EXPECT_ANY_THROW(e->formula().remove());
    EXPECT_EQ(e->formula().recordCount(), 2);
    delete e;
    // Both formula lines are still stored after the refused delete.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM MRecMtl"), QStringList({"2"}));
}

}  // namespace
