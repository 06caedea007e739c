/*
 * Exercises the item editor TfrmItem against the inventory fixture's database. It covers new-item
 * numbering from ItemCtl, the order of validation and where focus lands, and the three line tables
 * (formula ItemMtl, materials ItemMtl2 and resources ItemRes). Those lines are held in the editor
 * until a save writes them or a cancel drops them. It also covers keyboard movement in the line
 * grids, the account fields, the tax letters and the tab order. Editors are created with new; a
 * test deletes them itself, or cancels and then runs the pending deferred deletes. A table of
 * control cases drives a round trip through every input control the editor shows.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "InventoryFixture.h"
#include "core/AccountNumberField.h"
#include "inventory/ItemForm.h"
#include "platform/services/Prompter.h"
#include "platform/ui/Messages.h"

using namespace inventory_test;

namespace {

// Adds a bill of materials to Roti (10002). The formula has flour at Seq 1 with 70 and sugar at
// Seq 4 with 30, leaving a gap at 2 and 3. The materials table has sugar at Seq 2 with 5, and the
// resources table has the Oven for 2 hours. A third-level sub-account 9 is added as well.
class ItemFormTest : public InventoryFixture {
protected:
    void SetUp() override
    {
        InventoryFixture::SetUp();
        // Item 1003 "Roti" is made of flour and sugar; its formula has a gap in its numbers.
        db().exec(
            "INSERT INTO ItemMtl (ItemID, Seq, MaterialItemID, UtopianQty) VALUES"
            " (10002, 1, 10000, 70), (10002, 4, 10001, 30);"
            "INSERT INTO ItemMtl2 (ItemID, Seq, MaterialItemID, UtopianQty) VALUES (10002, 2, 10001, 5);"
            "INSERT INTO Resource (ResourceID, ResourceName) VALUES (1, 'Oven');"
            "INSERT INTO ItemRes (ItemID, Seq, ResourceID, Hours, Task) VALUES (10002, 1, 1, 2, 'Panggang');"
            "INSERT INTO GLAcSub3 (SubAccountID, SubAccount, SubAccountName, Suspended) VALUES (9, 'P1', 'Proyek', 0)");
    }
    TfrmItem& open(qint64 id)
    {
        // The editor is owned by the test that receives the reference: the test deletes it or
        // cancels it.
        auto* editor = new TfrmItem(db());
        EXPECT_TRUE(editor->openRecord(id));
        editor->show();
        return *editor;
    }
    TfrmItem& newItem()
    {
        auto* editor = new TfrmItem(db());
        editor->openNew();
        editor->show();
        return *editor;
    }
    // setCurrentIndex does not emit activated, so activated is emitted by hand to reach the
    // editor's handling of a user's choice.
    static void chooseType(TfrmItem& editor, const QString& name)
    {
        const int index = editor.cboItemType->findText(name);
        ASSERT_GE(index, 0);
        editor.cboItemType->setCurrentIndex(index);
        emit editor.cboItemType->activated(index);   // as a choice of the user
    }
    // The key is set only when it is valid, so an invalid QVariant leaves the line without its
    // material or resource. Resource lines take Hours and the others take UtopianQty. The post is
    // where a line missing its key is refused, which the refusal cases catch as a throw.
    static void addLine(db::Dataset& lines, const char* field, const QVariant& key, double qty)
    {
        lines.append();
        if (key.isValid()) lines.setValue(QString::fromLatin1(field), key);
        lines.setValue(QString::fromLatin1(field) == QLatin1String("ResourceID") ? QStringLiteral("Hours")
                                                                                : QStringLiteral("UtopianQty"),
                       qty);
        lines.post();
    }
    // Lists the item's lines from the three tables, ordered by Seq, as "F|seq|material|qty",
    // "M|seq|material|qty" and "R|seq|resource|hours".
    QStringList billOfMaterials(qint64 id)
    {
        const std::string item = std::to_string(id);
        return testing_support::rowsAsText(
            db(), {("SELECT 'F', Seq, MaterialItemID, UtopianQty FROM ItemMtl WHERE ItemID = " + item + " ORDER BY Seq").c_str(),
                   ("SELECT 'M', Seq, MaterialItemID, UtopianQty FROM ItemMtl2 WHERE ItemID = " + item + " ORDER BY Seq").c_str(),
                   ("SELECT 'R', Seq, ResourceID, Hours FROM ItemRes WHERE ItemID = " + item + " ORDER BY Seq").c_str()});
    }
};

// The fixture's ItemCtl holds 1005 and 10004, so the first new item takes number 1005 and id
// 10004. Cancelling still leaves the counters at 1006 and 10005, which means the numbers stay
// used.
TEST_F(ItemFormTest, ANewItemTakesItsNumbersWhenOpenedAndKeepsThemUsedWhenCancelled)
{
    TfrmItem& first = newItem();
    EXPECT_EQ(first.editItemNo->text(), "1005");
    EXPECT_EQ(first.header().asInt("ItemID"), 10004);
    EXPECT_EQ(first.windowTitle(), "Item Baru");
    EXPECT_EQ(first.pageControl->currentWidget(), first.tabData);
    EXPECT_TRUE(first.header().asBool("Sold"));
    EXPECT_FALSE(first.header().asBool("Material"));
    first.btnCancelClick();
    // Runs the deletion the cancel scheduled before the database is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(testing_support::rowsAsText(db(), {"SELECT COUNT(*) FROM Item WHERE ItemID = 10004",
                                                 "SELECT NextItemNo, NextItemID FROM ItemCtl"}),
              QStringList({"0", "1006|10005"}));

    TfrmItem& second = newItem();
    EXPECT_EQ(second.editItemNo->text(), "1006");
    type(second.editItemDescription, "Kue Lapis");
    chooseType(second, "Barang Dagang");
    // On failure, the prompter's last message explains why the save was refused.
    ASSERT_TRUE(second.save()) << prompter.lastText().toStdString();
    EXPECT_EQ(testing_support::rowsAsText(db(), {"SELECT ItemID, ItemNo, ItemDescription, ItemTypeID, Sold FROM Item "
                                                 "WHERE ItemID = 10005"}),
              QStringList({"10005|1006|Kue Lapis|1|1"}));
}

// A weight other than 1 (and above 0) makes the selling price a lot's: the editor says so.
TEST_F(ItemFormTest, AWeightOtherThanOneIsExplainedAsAPricePerLot)
{
    TfrmItem& editor = newItem();
    const struct {
        const char* weight;
        bool shown;
    } cases[] = {{"3", true}, {"1", false}, {"0", false}, {"", false}, {"0.5", true}};
    for (const auto& c : cases) {
        editor.editUnitWgtGross->setText(QString::fromLatin1(c.weight));
        EXPECT_EQ(editor.lblLotPrice->isVisibleTo(&editor), c.shown) << c.weight;
    }
    editor.editUnitWgtGross->setText("3");
    // The price a lot costs is the price list's; the item's own figure is a cost.
    EXPECT_TRUE(
        editor.lblLotPrice->text().startsWith("Berat Satuan 3: harga di Daftar Harga adalah harga per lot (ZK) "
                                              "seberat 3 Kg"))
        << editor.lblLotPrice->text().toStdString();
    // The caption in row 3, column 0 of the data page's grid layout is the one checked to read as
    // a cost.
    const auto* costCaption =
        qobject_cast<QLabel*>(static_cast<QGridLayout*>(editor.tabData->layout())->itemAtPosition(3, 0)->widget());
    ASSERT_TRUE(costCaption);
    EXPECT_EQ(costCaption->text(), "Harga Standar:");
    // Shown at the window's default size, the explanation is whole, its first and last lines
    // too, whether it takes two lines or three.
    editor.show();
    for (const char* weight : {"50", "5", "12.5"}) {
        editor.editUnitWgtGross->setText(QString::fromLatin1(weight));
        QApplication::processEvents();
        QApplication::processEvents();
        const QLabel& label = *editor.lblLotPrice;
        EXPECT_TRUE(label.text().endsWith(QStringLiteral("(Qty %1 = 1 ZK).").arg(QLatin1String(weight)))) << weight;
        // A label at least as tall as its heightForWidth shows every line. The second check keeps
        // its bottom edge inside the window.
        EXPECT_GE(label.height(), label.heightForWidth(label.width())) << weight;
        EXPECT_LE(label.mapTo(&editor, QPoint(0, label.height())).y(), editor.height()) << weight;
    }
    editor.btnCancelClick();
}

// The backorder box shows what the item holds and the save keeps what it shows.
TEST_F(ItemFormTest, SavingKeepsTheAccountsAndTheBackorderFlagAndTheBatchFlagFollowsTheBatchQuantity)
{
    struct Case {
        QVariant batch;
        int perBatch;
        bool untickBackorders = false;
    };
    // Each case gives the QtyProducedPerBatch stored before opening and the MtlResPerBatch
    // expected after the save. A batch of 0, -1 or NULL expects 0, and 0.5 expects 1.
    const Case cases[] = {{0, 0}, {-1, 0, true}, {QVariant(), 0}, {0.5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.batch.toString().toStdString());
        // MtlResPerBatch is preset to 1 minus the expected value, so the save must derive it
        // rather than keep it: for perBatch 0 it starts at 1. The twelve account ids sum to
        // 4+1+7+1 + 2+1+7+1 + 1+1+7+1 = 34.
        db().exec("UPDATE Item SET SalesGLAccountID = 4, SalesSubAccount1ID = 1, SalesSubAccount2ID = 7, "
                  "SalesSubAccount3ID = 1, COGSGLAccountID = 2, COGSSubAccount1ID = 1, COGSSubAccount2ID = 7, "
                  "COGSSubAccount3ID = 1, InventoryGLAccountID = 1, InventorySubAccount1ID = 1, "
                  "InventorySubAccount2ID = 7, InventorySubAccount3ID = 1, Backorderable = 1, "
                  "MtlResPerBatch = 1 - (" + std::to_string(c.perBatch) + ") WHERE ItemID = 10002");
        auto st = db().prepare("UPDATE Item SET QtyProducedPerBatch = :q WHERE ItemID = 10002");
        st.bind(":q", c.batch);
        st.exec();
        TfrmItem& editor = open(10002);
        type(editor.editItemDescription, "Roti Tawar");
        EXPECT_TRUE(editor.chkBackorderable->isVisibleTo(&editor));
        EXPECT_TRUE(editor.chkBackorderable->isChecked());
        EXPECT_EQ(editor.chkBackorderable->text(), "Boleh Backorder");
        // With ZUVO_SHOT set (under a display) the window is photographed.
        if (const QString shot = qEnvironmentVariable("ZUVO_SHOT"); !shot.isEmpty() && c.untickBackorders) {
            editor.show();
            QTest::qWait(50);
            editor.grab().save(shot);
        }
        if (c.untickBackorders) editor.chkBackorderable->click();
        ASSERT_TRUE(editor.save()) << prompter.lastText().toStdString();
        EXPECT_EQ(testing_support::rowsAsText(
                      db(), {"SELECT SalesGLAccountID + SalesSubAccount1ID + SalesSubAccount2ID + SalesSubAccount3ID"
                             " + COGSGLAccountID + COGSSubAccount1ID + COGSSubAccount2ID + COGSSubAccount3ID"
                             " + InventoryGLAccountID + InventorySubAccount1ID + InventorySubAccount2ID"
                             " + InventorySubAccount3ID, SalesGLAccountID IS NULL, Backorderable, MtlResPerBatch"
                             " FROM Item WHERE ItemID = 10002"}),
                  QStringList({QStringLiteral("34|0|%1|%2").arg(c.untickBackorders ? 0 : 1).arg(c.perBatch)}));
        delete &editor;
    }
}

TEST_F(ItemFormTest, TheRequiredValuesAreRefusedInOrderEachAtItsControl)
{
    struct Case {
        const char* number;
        const char* description;
        const char* typeName;
        const char* message;
        const char* focused;
    };
    // Each case fills one more required field. The refusal names the first one still missing, in
    // the order number, description, type, and focuses its control.
    const Case cases[] = {
        {"", "", "", "Data 'No. Item' harus diisi!", "editItemNo"},
        {"A-1", "", "", "Data 'Deskripsi' harus diisi!", "editItemDescription"},
        {"A-1", "Kopi", "", "Data 'Tipe Item' harus diisi!", "cboItemType"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TfrmItem& editor = newItem();
        type(editor.editItemNo, c.number);
        type(editor.editItemDescription, c.description);
        if (*c.typeName) chooseType(editor, c.typeName);
        // The notes page is shown first, so the refusal must switch back to the data page itself.
        editor.pageControl->setCurrentWidget(editor.tabNotes);
        EXPECT_FALSE(editor.save());
        EXPECT_EQ(prompter.lastText(), c.message);
        EXPECT_EQ(editor.pageControl->currentWidget(), editor.tabData);
        ASSERT_NE(editor.focusWidget(), nullptr);
        EXPECT_EQ(editor.focusWidget()->objectName(), c.focused);
        delete &editor;
    }
}

TEST_F(ItemFormTest, ADeletedItemsNumberInAnotherCaseIsRefusedAndEverythingTypedStays)
{
    // A deleted item already holds 'brg-01' in lower case, and the new 'BRG-01' clashes with it
    // regardless of case and the deletion.
    db().exec("INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, DeletedAt)"
              " VALUES (9000, 'brg-01', 'Lama', 1, 0, '2024-01-01 08:00:00')");
    TfrmItem& editor = newItem();
    type(editor.editItemNo, "BRG-01");
    type(editor.editItemDescription, "Baru");
    chooseType(editor, "Jasa");
    addLine(editor.formulaLines(), "MaterialItemID", 10000, 100);
    EXPECT_FALSE(editor.save());
    EXPECT_EQ(prompter.lastText(), "No. Item dan Deskripsi harus unik.");
    EXPECT_EQ(editor.focusWidget(), editor.editItemNo);
    EXPECT_EQ(editor.editItemNo->text(), "BRG-01");
    EXPECT_EQ(editor.editItemDescription->text(), "Baru");
    EXPECT_EQ(editor.cboItemType->currentText(), "Jasa");
    // The refused save keeps the typed formula line in memory but writes no line to the database.
    EXPECT_EQ(editor.formulaLines().recordCount(), 1);   // the typed line is kept
    EXPECT_TRUE(billOfMaterials(10004).isEmpty());
    type(editor.editItemNo, "BRG-02");
    ASSERT_TRUE(editor.save()) << prompter.lastText().toStdString();
    // After the number is changed, the save writes the kept line as the first formula line of item
    // 10004.
    EXPECT_EQ(billOfMaterials(10004), QStringList({"F|1|10000|100"}));
}

TEST_F(ItemFormTest, BillOfMaterialsLinesAreWrittenWithTheItemAndCancelDiscardsThem)
{
    const QStringList stored = billOfMaterials(10002);
    {
        TfrmItem& editor = open(10002);
        // The formula total is the sum of the stored formula quantities, 70 + 30 = 100.
        EXPECT_DOUBLE_EQ(editor.formulaTotal(), 100);
        db::Query& formula = editor.formulaLines();
        formula.first();
        formula.edit();
        formula.setValue("UtopianQty", 50);
        formula.post();
        addLine(editor.materialLines(), "MaterialItemID", 10000, 2);
        editor.resourceLines().first();
        editor.resourceLines().remove();
        // The first formula line is now 50, giving 50 + 30 = 80. The added materials line and the
        // removed resource line do not count toward the formula total.
        EXPECT_DOUBLE_EQ(editor.formulaTotal(), 80);
        editor.btnCancelClick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Cancel dropped all three changes, so the stored lines are as before.
    EXPECT_EQ(billOfMaterials(10002), stored);

    TfrmItem& editor = open(10002);
    // A line without its material or resource is refused with its message.
    struct Refusal {
        db::Dataset* lines;
        const char* field;
        const char* message;
    };
    const Refusal refusals[] = {
        {&editor.formulaLines(), "MaterialItemID",
         "Data 'No. Item' harus diisi...\rSilahkan masukkan item atau tekan Esc untuk membatalkan."},
        {&editor.materialLines(), "MaterialItemID",
         "Data 'No. Item' harus diisi...\rSilahkan masukkan item atau tekan Esc untuk membatalkan."},
        {&editor.resourceLines(), "ResourceID",
         "Data 'Sumber Daya' harus diisi...\rSilahkan masukkan atau tekan Esc untuk membatalkan."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.field);
        EXPECT_ANY_THROW(addLine(*r.lines, r.field, QVariant(), 1));
        // Cancel discards the refused line so that the next append starts from a clean state.
        r.lines->cancel();
    }
    // New lines continue after the largest stored number of their own table.
    addLine(editor.formulaLines(), "MaterialItemID", 10001, 10);
    addLine(editor.materialLines(), "MaterialItemID", 10000, 3);
    addLine(editor.resourceLines(), "ResourceID", 1, 0.5);
    ASSERT_TRUE(editor.save()) << prompter.lastText().toStdString();
    EXPECT_EQ(billOfMaterials(10002),
              QStringList({"F|1|10000|70", "F|4|10001|30", "F|5|10001|10", "M|2|10001|5", "M|3|10000|3",
                           "R|1|1|2", "R|2|1|0.5"}));
}

TEST_F(ItemFormTest, TheOpenerShowsOnlyAStoredItem)
{
    QWidget* shown = inventory::openItemEditor(10001);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    // The opener titles the editor with the item's description, Gula for 10001.
    EXPECT_EQ(shown->windowTitle(), "Gula");
    auto* item = qobject_cast<TfrmItem*>(shown);
    ASSERT_NE(item, nullptr);
    for (QWidget* page :
         {item->tabData, item->tabAccounts, item->tabFormula, item->tabMaterial, item->tabResources, item->tabNotes})
        EXPECT_TRUE(item->pageControl->isTabVisible(item->pageControl->indexOf(page)))
            << page->objectName().toStdString();
    // An id with no stored item opens nothing.
    EXPECT_EQ(inventory::openItemEditor(99999), nullptr);
}

// The three line pages.
struct LinePage {
    const char* name;
    // Pointers to members, so that one loop can reach the same grid and buttons on whichever
    // editor is open.
    QTableView* TfrmItem::*grid;
    QPushButton* TfrmItem::*newButton;
    QPushButton* TfrmItem::*deleteButton;
    const char* keyField;
    // A key value that the page's key field accepts.
    QVariant key;
};

const LinePage linePages[] = {
    {"formula", &TfrmItem::grdMaterials, &TfrmItem::btnFormulaNew, &TfrmItem::btnFormulaDelete, "MaterialItemID",
     10001},
    {"materials", &TfrmItem::grdMaterial2, &TfrmItem::btnMaterialNew, &TfrmItem::btnMaterialDelete, "MaterialItemID",
     10000},
    {"resources", &TfrmItem::grdResources, &TfrmItem::btnResourceNew, &TfrmItem::btnResourceDelete, "ResourceID", 1},
};

// Relies on each grid's parent widget being a page of pageControl.
void showPage(TfrmItem& editor, QTableView* grid) { editor.pageControl->setCurrentWidget(grid->parentWidget()); }

TEST_F(ItemFormTest, LinePageButtonsKeepTheirLinesInMemoryUntilTheSave)
{
    const QStringList stored = billOfMaterials(10002);
    TfrmItem* editor = &open(10002);
    // New appends a line in the first column, Delete drops the stored first line; Cancel
    // leaves the stored lines as they were.
    for (const LinePage& p : linePages) {
        SCOPED_TRACE(p.name);
        QTableView* grid = editor->*p.grid;
        db::Query& lines = editor->linesOf(grid);
        showPage(*editor, grid);
        const int before = lines.recordCount();
        (editor->*p.newButton)->click();
        EXPECT_TRUE(lines.isEditing());
        EXPECT_EQ(grid->currentIndex().column(), 0);
        lines.setValue(p.keyField, p.key);
        lines.post();
        EXPECT_EQ(lines.recordCount(), before + 1);
        lines.first();
        (editor->*p.deleteButton)->click();
        EXPECT_EQ(lines.recordCount(), before);
    }
    // The formula's 70 line was deleted and the new line has no quantity, which leaves 30.
    EXPECT_DOUBLE_EQ(editor->formulaTotal(), 30);  // 70 deleted, a new line without a share
    editor->btnFormulaRefresh->click();
    EXPECT_TRUE(editor->lblFormula->text().endsWith(": 30.00 %")) << editor->lblFormula->text().toStdString();
    editor->btnCancelClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(billOfMaterials(10002), stored);

    // A refused save keeps the lines typed through the buttons; the next save writes them.
    editor = &open(10002);
    for (const LinePage& p : linePages) {
        SCOPED_TRACE(p.name);
        showPage(*editor, editor->*p.grid);
        (editor->*p.newButton)->click();
        editor->linesOf(editor->*p.grid).setValue(p.keyField, p.key);
    }
    type(editor->editItemDescription, "");
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(prompter.lastText(), "Data 'Deskripsi' harus diisi!");
    EXPECT_EQ(billOfMaterials(10002), stored);
    // The counts are one more than the stored lines: 2+1 formula lines, 1+1 materials lines and
    // 1+1 resource lines.
    EXPECT_EQ(editor->formulaLines().recordCount(), 3);
    EXPECT_EQ(editor->materialLines().recordCount(), 2);
    EXPECT_EQ(editor->resourceLines().recordCount(), 2);
    type(editor->editItemDescription, "Roti");
    ASSERT_TRUE(editor->save()) << prompter.lastText().toStdString();
    // The lines added through the buttons are written with an empty quantity, numbered after each
    // table's largest stored Seq.
    EXPECT_EQ(billOfMaterials(10002), QStringList({"F|1|10000|70", "F|4|10001|30", "F|5|10001|", "M|2|10001|5",
                                                   "M|3|10000|", "R|1|1|2", "R|2|1|"}));
}

TEST_F(ItemFormTest, LineGridKeysMoveToTheQuantityAndOnToTheNextLine)
{
    TfrmItem& editor = open(10002);
    QApplication::setActiveWindow(&editor);
    for (const LinePage& p : linePages) {
        SCOPED_TRACE(p.name);
        QTableView* grid = editor.*p.grid;
        db::Query& lines = editor.linesOf(grid);
        showPage(editor, grid);
        grid->setFocus();
        ASSERT_TRUE(grid->hasFocus());
        lines.first();
        const int count = lines.recordCount();
        // Only the two material grids are checked for Shift+Tab and Ctrl+Enter in the first cell.
        const bool materialGrid = grid != editor.grdResources;
        grid->setCurrentIndex(grid->model()->index(0, 0));
        if (materialGrid) {
            // Shift+Tab in the first cell of a material grid stays there; Ctrl+Enter in an item
            // column does nothing.
            QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_TRUE(grid->hasFocus());
            EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 0));
            QTest::keyClick(grid, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_EQ(grid->currentIndex().column(), 0);
        }
        // Enter in the item column moves on to column 2.
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(grid->currentIndex().column(), 2);
        lines.last();
        grid->setCurrentIndex(grid->model()->index(count - 1, 2));
        // Enter in the last line's column 2 appends a line and goes to its column 1.
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_TRUE(lines.isEditing());
        EXPECT_EQ(lines.recordCount(), count + 1);
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(count, 1));
        // Esc drops the new line; leaving the grid returns it to its first line and column.
        QTest::keyClick(grid, Qt::Key_Escape);
        EXPECT_FALSE(lines.isEditing());
        EXPECT_EQ(lines.recordCount(), count);
        ASSERT_TRUE(editor.isVisible());
        lines.last();
        grid->setCurrentIndex(grid->model()->index(count - 1, 1));
        // Moving focus out of the grid returns it to the first line and the first column.
        editor.editItemNo->setFocus();
        EXPECT_EQ(lines.currentRow(), 0);
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 0));

        // Enter in a cell's editor hands the value over, then moves as Enter in the grid does:
        // from the hours to the resource, from a quantity to the next line's second column.
        const int column = materialGrid ? 2 : 1;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, column));
        grid->edit(grid->currentIndex());
        auto* cell = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(cell, nullptr);
        cell->selectAll();
        QTest::keyClicks(cell, "7");
        QTest::keyClick(cell, Qt::Key_Return);
        // Lets the editor's commit and the move that follows it take effect before they are
        // checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->model()->index(0, column).data(Qt::EditRole).toString(), "7");
        EXPECT_EQ(grid->currentIndex(), materialGrid ? grid->model()->index(1, 1) : grid->model()->index(0, 2));
    }
}

TEST_F(ItemFormTest, AResourceIsChosenByNameInItsCell)
{
    db().exec("INSERT INTO Resource (ResourceID, ResourceName) VALUES (2, 'Mixer')");
    TfrmItem& editor = open(10002);
    QApplication::setActiveWindow(&editor);
    QTableView* grid = editor.grdResources;
    showPage(editor, grid);
    // Column 2 of the resource grid shows the resource's name, not its id.
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), "Oven");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 2));
    grid->edit(grid->currentIndex());
    auto* box = grid->viewport()->findChild<QComboBox*>("cboResource");
    ASSERT_NE(box, nullptr);
    // The cell's combo offers both resources, the Oven and the Mixer added above.
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentText(), "Oven");
    box->setCurrentIndex(box->findText("Mixer"));
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), "Mixer");
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 1));  // on to a new line
    // The empty line that Enter appended is dropped, so the save writes only the changed line.
    editor.resourceLines().cancel();
    ASSERT_TRUE(editor.save()) << prompter.lastText().toStdString();
    // The first resource line now refers to the Mixer (id 2) and keeps its 2 hours.
    EXPECT_EQ(billOfMaterials(10002).last(), "R|1|2|2");
}

TEST_F(ItemFormTest, TheAccountPageLooksCodesUpAndTheSaveKeepsThem)
{
    TfrmItem& editor = open(10002);
    // accountFields holds the sales, cost-of-goods and inventory accounts in that order, and
    // cboAccountSubs is indexed by account and then by sub-account list.
    core::AccountNumberField* sales = editor.accountFields[0];
    ASSERT_NE(sales, nullptr);
    EXPECT_EQ(sales->edit->objectName(), "edSalesGLAccount");
    EXPECT_EQ(editor.accountFields[1]->lookup->objectName(), "cboCOGSGLAccount");
    EXPECT_EQ(editor.cboAccountSubs[2][2]->objectName(), "cboInventorySubAccount3");
    sales->edit->setText("9999");
    // An unknown account number is refused with a thrown InputError as soon as it is entered.
    EXPECT_THROW(sales->numberEntered(), ui::InputError);
    sales->edit->setText("4100");
    // Number 4100 is looked up as account id 4 in the editor's header record.
    sales->numberEntered();
    EXPECT_EQ(editor.header().asInt("SalesGLAccountID"), 4);
    editor.cboAccountSubs[0][0]->setCurrentIndex(editor.cboAccountSubs[0][0]->findText("Jakarta"));
    // Emitting activated by hand mimics a user's choice. The sub-account named Jakarta has id 1.
    emit editor.cboAccountSubs[0][0]->activated(editor.cboAccountSubs[0][0]->currentIndex());
    EXPECT_EQ(editor.header().asInt("SalesSubAccount1ID"), 1);
    ASSERT_TRUE(editor.save()) << prompter.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT SalesGLAccountID || '|' || SalesSubAccount1ID FROM Item WHERE ItemID = 10002").toString(),
              "4|1");
}

// Every input control the editor shows, as the user sets it, with what the item holds and what
// the control shows once saved and opened again. A case without input only checks what its
// control shows (the second control of an account).
struct ControlCase {
    // The object name of the control the case sets.
    QString control;
    QString column;
    QString input;  // typed, the combo's entry, or "1"/"0" for a check box
    // The stored column value, read back as text.
    QString stored;
    QString shown;
};

std::vector<ControlCase> controlCases()
{
    // Standard cost "1500.5" is stored as 1500.5 × 10000 = 15005000 and shown with grouping as
    // "1,500.50". An empty input only checks the paired control of the same account.
    std::vector<ControlCase> cases = {
        {"editItemNo", "ItemNo", "A-77", "A-77", "A-77"},
        {"editItemDescription", "ItemDescription", "Roti Manis", "Roti Manis", "Roti Manis"},
        {"cboItemType", "ItemTypeID", "Jasa", "2", "Jasa"},
        {"editStandardCost", "StandardCost", "1500.5", "15005000", "1,500.50"},
        {"editUnitWgtGross", "UnitWgtGross", "2.5", "2.5", "2.5"},
        {"editTaxCodes", "TaxCodes", "a1b", "AB", "AB"},  // letters only, in upper case
        {"editMinimumQty", "MinimumQty", "12", "12", "12"},
        {"editQtyProducedPerBatch", "QtyProducedPerBatch", "24", "24", "24"},
        {"chkSold", "Sold", "0", "0", "0"},
        {"chkPurchased", "Purchased", "1", "1", "1"},
        {"chkManufactured", "Manufactured", "1", "1", "1"},
        {"chkMaterial", "Material", "1", "1", "1"},
        {"chkBackorderable", "Backorderable", "1", "1", "1"},
        {"chkSuspended", "Suspended", "1", "1", "1"},
        {"memoNotes", "Notes", "Simpan di tempat kering", "Simpan di tempat kering", "Simpan di tempat kering"},
        {"edSalesGLAccount", "SalesGLAccountID", "4100", "4", "4100"},
        {"cboSalesGLAccount", "SalesGLAccountID", "", "4", "Penjualan"},
        {"cboCOGSGLAccount", "COGSGLAccountID", "Bank", "2", "Bank"},
        {"edCOGSGLAccount", "COGSGLAccountID", "", "2", "1200"},
        {"edInventoryGLAccount", "InventoryGLAccountID", "1100", "1", "1100"},
        {"cboInventoryGLAccount", "InventoryGLAccountID", "", "1", "Kas"},
    };
    // Sub-account list 1 is set to Jakarta (id 1), list 2 to Ekspor (7) and list 3 to Proyek (9),
    // for each of the three accounts: nine more cases.
    const std::pair<const char*, const char*> subs[] = {{"Jakarta", "1"}, {"Ekspor", "7"}, {"Proyek", "9"}};
    for (const char* prefix : {"Sales", "COGS", "Inventory"})
        for (int list = 1; list <= 3; ++list) {
            const auto& [name, id] = subs[list - 1];
            cases.push_back({QStringLiteral("cbo%1SubAccount%2").arg(prefix).arg(list),
                             QStringLiteral("%1SubAccount%2ID").arg(prefix).arg(list), name, id, name});
        }
    return cases;
}

// Returns the page of pageControl that contains the control, or nullptr.
QWidget* pageOf(TfrmItem& editor, QWidget* control)
{
    for (int i = 0; i < editor.pageControl->count(); ++i)
        if (editor.pageControl->widget(i)->isAncestorOf(control)) return editor.pageControl->widget(i);
    return nullptr;
}

// Reads a control as the cases write it: a check box as "1" or "0", and "?" for any other kind of
// control.
QString shownIn(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText();
    if (auto* box = qobject_cast<QCheckBox*>(control)) return box->isChecked() ? "1" : "0";
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) return memo->toPlainText();
    return "?";
}

TEST_F(ItemFormTest, EveryShownControlStoresItsValueAndShowsItAgain)
{
    const std::vector<ControlCase> cases = controlCases();
    TfrmItem* editor = &open(10002);
    QApplication::setActiveWindow(editor);

    // The table covers every input control a user can reach.
    QStringList shownControls, covered;
    // isHidden rather than isVisible, because controls on pages not shown are not visible. A
    // combo's own line edit is left out, as it is not a control of its own.
    for (QWidget* w : editor->pageControl->findChildren<QWidget*>())
        if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) ||
             qobject_cast<QPlainTextEdit*>(w)) &&
            !w->isHidden() && !qobject_cast<QComboBox*>(w->parentWidget()))
            shownControls << w->objectName();
    for (const ControlCase& c : cases) covered << c.control;
    shownControls.sort();
    covered.sort();
    EXPECT_EQ(shownControls, covered);

    for (const ControlCase& c : cases) {
        if (c.input.isEmpty()) continue;
        SCOPED_TRACE(c.control.toStdString());
        QWidget* control = editor->findChild<QWidget*>(c.control);
        ASSERT_NE(control, nullptr);
        editor->pageControl->setCurrentWidget(pageOf(*editor, control));
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            type(edit, c.input);
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            const int index = combo->findText(c.input);
            ASSERT_GE(index, 0);
            combo->setCurrentIndex(index);
            emit combo->activated(index);
        } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
            // On its square: a check box takes no click beyond its caption.
            if (box->isChecked() != (c.input == "1"))
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
            memo->setFocus();
            QTest::keyClicks(memo, c.input);
        }
    }
    ASSERT_TRUE(editor->save()) << prompter.lastText().toStdString();
    // The editor is deleted and the item reopened, so that what is shown comes from the stored
    // row.
    delete editor;

    editor = &open(10002);
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.control.toStdString());
        EXPECT_EQ(scalar(("SELECT " + c.column + " FROM Item WHERE ItemID = 10002").toStdString()).toString(),
                  c.stored);
        EXPECT_EQ(shownIn(editor->findChild<QWidget*>(c.control)), c.shown);
    }
}

TEST_F(ItemFormTest, ANewItemStartsWithTheCompanysLiveDefaultAccounts)
{
    // The default inventory account was deleted: it is not offered.
    db().exec("UPDATE Company SET DfltSalesGLAccountID = 4, DfltCOGSGLAccountID = 2, DfltInventoryGLAccountID = 6");
    TfrmItem& editor = newItem();
    EXPECT_EQ(editor.accountFields[0]->edit->text(), "4100");
    EXPECT_EQ(editor.accountFields[1]->edit->text(), "1200");
    EXPECT_EQ(editor.accountFields[2]->edit->text(), "");
    type(editor.editItemDescription, "Kue Lapis");
    chooseType(editor, "Barang Dagang");
    ASSERT_TRUE(editor.save()) << prompter.lastText().toStdString();
    // The inventory account is saved as 0, and so is the first sales sub-account.
    EXPECT_EQ(testing_support::rowsAsText(db(), {"SELECT SalesGLAccountID, SalesSubAccount1ID, COGSGLAccountID, "
                                                 "InventoryGLAccountID FROM Item WHERE ItemID = 10004"}),
              QStringList({"4|0|2|0"}));
}

TEST_F(ItemFormTest, AnAccountThatIsNoLiveAccountIsRefusedAtTheSaveOnItsPage)
{
    struct Case {
        const char* name;
        const char* stored;  // the item's accounts before it is opened
        int field;           // the account typed into
        // A typed value is left in the edit without leaving it, so only the save can read it.
        const char* typed;   // left in the edit without leaving it; nullptr types nothing
        const char* message;
    };
    // In the first case, 9999 is still typed in the sales edit. In the second, the cost-of-goods
    // account 6, shown as 1400, is no longer a live account.
    const Case cases[] = {
        {"an unknown number still in the edit", "4, 0, 0", 0, "9999",
         "Kode akun '9999' tidak ditemukan...\rMasukkan nomer akun yang berbeda atau tekan Esc untuk membatalkan."},
        {"an account deleted since it was chosen", "4, 6, 0", 1, nullptr,
         "Kode akun '1400' tidak ditemukan...\rMasukkan nomer akun yang berbeda atau tekan Esc untuk membatalkan."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(std::string("UPDATE Item SET (SalesGLAccountID, COGSGLAccountID, InventoryGLAccountID) = (") +
                  c.stored + ") WHERE ItemID = 10002");
        TfrmItem& editor = open(10002);
        QApplication::setActiveWindow(&editor);
        QLineEdit* edit = editor.accountFields[size_t(c.field)]->edit;
        if (c.typed) {
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        } else {
            type(editor.editItemDescription, "Roti Bakar");
        }
        EXPECT_FALSE(editor.save());
        EXPECT_EQ(prompter.lastText(), c.message);
        EXPECT_EQ(editor.pageControl->currentWidget(), editor.tabAccounts);
        EXPECT_EQ(editor.focusWidget(), edit);
        // The stored accounts are unchanged: "4, 0, 0" becomes "4|0" and "4, 6, 0" becomes "4|6".
        EXPECT_EQ(scalar("SELECT SalesGLAccountID || '|' || COGSGLAccountID FROM Item WHERE ItemID = 10002").toString(),
                  QString::fromLatin1(c.stored).replace(", ", "|").left(3));
        delete &editor;
    }
}

TEST_F(ItemFormTest, TaxLettersAreDistinctAndOnceTheCompanyHasTaxesEachNamesALiveTax)
{
    struct Case {
        const char* typed;
        const char* message;  // empty: saved
        const char* stored;
    };
    // Each run reopens item 10002, so a refused case expects what the previous case stored.
    const auto run = [this](const Case& c) {
        SCOPED_TRACE(c.typed);
        TfrmItem& editor = open(10002);
        QApplication::setActiveWindow(&editor);
        editor.pageControl->setCurrentWidget(editor.tabNotes);
        type(editor.editTaxCodes, c.typed);
        prompter.messages.clear();
        EXPECT_EQ(editor.save(), !*c.message);
        EXPECT_EQ(prompter.lastText(), c.message);
        if (*c.message) {
            EXPECT_EQ(editor.pageControl->currentWidget(), editor.tabData);
            EXPECT_EQ(editor.focusWidget(), editor.editTaxCodes);
        }
        EXPECT_EQ(scalar("SELECT COALESCE(TaxCodes, '-') FROM Item WHERE ItemID = 10002").toString(), c.stored);
        delete &editor;
    };
    // Before any tax exists, any letters are kept.
    for (const Case& c : {Case{"aba", "Kode pajak 'A' tertulis dua kali.", "-"}, Case{"xyz", "", "XYZ"}}) run(c);
    // P and B are live taxes, and L is deleted.
    db().exec(
        "INSERT INTO Tax (TaxID, TaxName, Rate, TaxCode, TaxDescription, TaxGLAccountID, DeletedAt) VALUES"
        " (1, 'PPN', 11, 'P', 'PPN', 3, NULL), (2, 'PPnBM', 10, 'B', 'PPnBM', 3, NULL),"
        " (3, 'Lama', 5, 'L', 'Lama', 3, '2024-01-01 08:00:00')");
    // "pl" is refused because L is deleted, leaving XYZ stored. "bp" stores BP, and an empty entry
    // stores NULL, which is read back as '-'.
    for (const Case& c :
         {Case{"pl", "Kode pajak 'L' tidak ditemukan.", "XYZ"}, Case{"bp", "", "BP"}, Case{"", "", "-"}})
        run(c);
}

// Controls Tab reaches on the page, in the order it reaches them.
QWidgetList tabChain(QWidget* page)
{
    // Follows the focus chain from the page until it comes back to it. Only the page's visible,
    // enabled descendants that accept Tab are kept.
    QWidgetList chain;
    for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) chain << w;
    return chain;
}

TEST_F(ItemFormTest, TabGoesThroughEachPageTopToBottomAndLeftToRightInARow)
{
    TfrmItem& editor = open(10002);
    for (int i = 0; i < editor.pageControl->count(); ++i) {
        QWidget* page = editor.pageControl->widget(i);
        SCOPED_TRACE(page->objectName().toStdString());
        editor.pageControl->setCurrentWidget(page);
        QCoreApplication::processEvents();
        const QWidgetList chain = tabChain(page);
        ASSERT_FALSE(chain.isEmpty());
        for (qsizetype k = 1; k < chain.size(); ++k) {
            const QRect a(chain[k - 1]->mapTo(page, QPoint()), chain[k - 1]->size());
            const QRect b(chain[k]->mapTo(page, QPoint()), chain[k]->size());
            // Two controls share a row when their centres differ by less than half the smaller
            // height plus 1. For heights 20 and 24 that means a difference below 11.
            const bool sameRow = std::abs(a.center().y() - b.center().y()) < std::min(a.height(), b.height()) / 2 + 1;
            EXPECT_TRUE(sameRow ? a.left() < b.left() : a.top() < b.top())
                << chain[k - 1]->objectName().toStdString() << " before " << chain[k]->objectName().toStdString();
            // No caption is cut.
            if (auto* box = qobject_cast<QCheckBox*>(chain[k])) {
                // A check box as wide as its size hint shows its whole caption, and a button must
                // be wider than its text.
                EXPECT_GE(b.width(), box->sizeHint().width()) << box->objectName().toStdString();
            } else if (auto* button = qobject_cast<QPushButton*>(chain[k])) {
                EXPECT_GT(b.width(), button->fontMetrics().horizontalAdvance(button->text()))
                    << button->objectName().toStdString();
            }
        }
    }
}

}  // namespace
