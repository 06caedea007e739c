/*
 * Exercises the vendor item list window, the item editor, the filter and find dialogs and the
 * report on the purchasing fixture's company file. The helpers open the list through the window
 * registry, create a new editor that takes its identifier at once, run the filter dialog through a
 * ModalScript, and type into a box the way a user does, ending with Tab. The tests check that the
 * shared item lookup stays filtered only while an editor is open. They also check that saved and
 * deleted rows show at once in other windows' tables, and that the report follows the list's
 * condition, order and parameters.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "PurchasingFixture.h"
#include "core/LookUpsData.h"
#include "core/ModalScript.h"
#include "platform/report/PageModel.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowRegistry.h"
#include "purchasing/VendorItemForm.h"
#include "purchasing/VendorItemSearchForm.h"
#include "purchasing/VendorItemsForm.h"
#include "purchasing/VendorItemsReport.h"
#include "support/TestDoubles.h"

using namespace purchasing_test;

namespace {

class VendorItemsTest : public PurchasingFixture {
protected:
    TfrmVendorItems* list()
    {
        // findOrCreate hands back the registered list window if one exists and creates it
        // otherwise.
        auto* l = ui::WindowRegistry::instance().findOrCreate<TfrmVendorItems>("frmVendorItems");
        l->show();
        return l;
    }
    TfrmVendorItem* newVendorItem()
    {
        auto* editor = new TfrmVendorItem(db());
        // openNew fills the defaults and takes the identifier from the counter; the first test
        // reads both right away.
        editor->openNew();
        editor->show();
        editor->activateWindow();
        // Waits until the editor is active, so focus checks and key clicks reach it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        return editor;
    }
    void filterBy(TfrmVendorItems* l, const std::function<void(TfrmVendorItemsFilter&)>& choose)
    {
        testing_support::ModalScript script;
        script.then<TfrmVendorItemsFilter>("frmVendorItemsFilter", [&](TfrmVendorItemsFilter& f) {
            choose(f);
            f.btnOK->click();
            // If OK left the dialog open because an entry was refused, rejecting it lets the modal
            // call return and the script finish.
            if (f.isVisible()) f.reject();
        });
        // The menu action opens the filter dialog modally; the script has already been set up to
        // act inside it.
        l->findChild<QAction*>("mnuFilter")->trigger();
        ASSERT_TRUE(script.done());
    }
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        // Selecting first makes the typed text replace the old text; for empty text a single
        // Backspace removes the selection.
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, text);
        // Tab leaves the box, and the checks after type() expect the header to hold the new value
        // by then.
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    // The editor filters the shared item lookup while it is open; this reports whether that filter
    // is still on.
    static bool itemsFiltered() { return core::dmLookUps().tblItem().isFiltered(); }
};

TEST_F(VendorItemsTest, TheEditorRefusesInOrderAndKeepsTheInputOnADuplicate)
{
    TfrmVendorItem* editor = newVendorItem();
    EXPECT_EQ(editor->windowTitle(), "Supplier Item Baru");
    // The identifier is taken when the editor opens, not when it saves, so the counter already
    // reads 7.
    EXPECT_EQ(editor->header().asInt("VItemID"), 6);  // from the counter at once
    EXPECT_EQ(scalar("SELECT NextVItemID FROM ItemCtl").toInt(), 7);
    EXPECT_EQ(editor->header().asInt("Preference"), 3);
    EXPECT_EQ(editor->header().asDouble("QtyPerVItem"), 1.0);
    // Opening the editor filters the shared item lookup, which is why Roti, not a purchased item,
    // is missing below.
    EXPECT_TRUE(itemsFiltered());
    // Only purchased items are offered: Roti is not.
    EXPECT_EQ(editor->cboItem->findText("Roti"), -1);
    EXPECT_NE(editor->cboItem->findText("Gula"), -1);

    db::Dataset& h = editor->header();
    // A refused save leaves the row in edit; a failed write leaves it stored in memory.
    const auto set = [&h](const char* field, const QVariant& value) {
        if (!h.isEditing()) h.edit();
        h.setValue(field, value);
    };
    // Each case adds to the state left by the one before, so the refusals arrive in this order:
    // item, vendor, vendor's item number, description, a quantity above zero, then a number the
    // vendor already uses.
    const struct {
        std::function<void()> change;
        const char* message;
        QWidget* focused;
    } cases[] = {
        {[] {}, "Data 'Item' harus diisi!", editor->editItemNo},
        {[&] {
             set("ItemID", 10001);
             set("VItemNo", {});
             set("VItemDescription", {});
         },
         "Data 'Supplier' harus diisi!", editor->editVendorNo},
        {[&] { set("VendorID", 7); }, "Data 'No. Item Supplier' harus diisi!", editor->editVItemNo},
        {[&] { set("VItemNo", "G-1"); }, "Data 'Deskripsi' harus diisi!", editor->editVItemDescription},
        {[&] {
             set("VItemDescription", "Gula Kristal");
             set("QtyPerVItem", 0.0);
         },
         "Data 'Jumlah per-item supplier' harus lebih besar dari nol!", editor->editQtyPerVItem},
        {[&] { set("QtyPerVItem", 50.0); }, "No. item supplier sudah ada untuk supplier ini.", editor->editVItemNo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        c.change();
        EXPECT_FALSE(editor->save());
        EXPECT_EQ(prompter.lastText(), c.message);
        // After a refusal the focus goes to the box of the field that was refused.
        EXPECT_EQ(QApplication::focusWidget(), c.focused);
        EXPECT_TRUE(editor->isVisible());
    }
    // The input stays; the same number under another vendor is accepted.
    EXPECT_EQ(editor->editVItemNo->text(), "G-1");
    // The boxes show the stored numbers: item 10001 as "1002" and vendor 7 as "S-07".
    EXPECT_EQ(editor->editItemNo->text(), "1002");
    EXPECT_EQ(editor->editVendorNo->text(), "S-07");
    set("VendorID", 10000);
    // Every entry window sees the saved row at once: the shared lookup and the picker's table.
    const db::Table& picker = purchasing::frmVendorItemSearch().tblVendItem;
    ASSERT_TRUE(picker.isActive());
    core::dmLookUps().tblVendItem();
    ASSERT_TRUE(editor->save()) << prompter.lastText().toStdString();
    EXPECT_GE(picker.findRow("VItemID", {6}), 0);
    EXPECT_GE(core::dmLookUps().tblVendItem().findRow("VItemID", {6}), 0);
    // The stored row carries the default preference 3 and is not suspended.
    EXPECT_EQ(rows("SELECT VItemID, VItemNo, VItemDescription, VendorID, ItemID, QtyPerVItem, Preference, Suspended"
                   " FROM VendItem WHERE VItemID = 6"),
              QStringList({"6|G-1|Gula Kristal|10000|10001|50|3|0"}));
    editor->btnCancelClick();
    // Cancel after a successful save also removes the items filter.
    EXPECT_FALSE(itemsFiltered());
}

TEST_F(VendorItemsTest, EveryWayOfClosingTheEditorLeavesTheItemsUnfiltered)
{
    // Batal; the title bar on a changed row answered "Tidak"; Batal after a failed save.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        TfrmVendorItem* editor = newVendorItem();
        EXPECT_TRUE(itemsFiltered());
        editor->header().setValue("VItemNo", "Z");
        // Way 2: a save fails first because the required fields are still empty.
        if (way == 2) {
            EXPECT_FALSE(editor->save());
        }
        if (way == 1) {
            // Way 1: closing from the title bar asks about the changed row, and "No" discards it.
            prompter.answers = {services::mrNo};
            editor->close();
        } else {
            editor->btnCancelClick();
        }
        QApplication::processEvents();
        // The editor is deleted later through the event loop, so the deferred deletions are run
        // before the filter is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(itemsFiltered());
    }
    // None of the three ways stored a row, so the count is still the fixture's 5.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VendItem").toInt(), 5);
}

TEST_F(VendorItemsTest, TheItemNamesTheRowAndThePriceDatesItselfAndTheCostFollows)
{
    TfrmVendorItem* editor = newVendorItem();
    db::Dataset& h = editor->header();
    // Vendor 10001 prices in USD at a rate of 15,000, which the cost below uses.
    h.setValue("VendorID", 10001);  // USD at 15,000
    h.setValue("ItemID", 10000);
    // Choosing the item fills the vendor's number, the description and the window title from the
    // item.
    EXPECT_EQ(editor->editVItemNo->text(), "1001");
    EXPECT_EQ(editor->editVItemDescription->text(), "Tepung");
    EXPECT_EQ(editor->windowTitle(), "Tepung");
    type(editor->editVCost, "100");
    // Typing a price dates it with the day these tests run under.
    EXPECT_EQ(h.asDate("VCostDate"), QDate(2024, 3, 15));
    type(editor->editQtyPerVItem, "12");
    // 100 at 15,000 is 1,500,000, and over 12 units that gives 125,000.00.
    EXPECT_EQ(editor->editCost->text(), "125,000.00");
    type(editor->editVCost, "");
    // Clearing the price clears its date and the shown cost as well.
    EXPECT_TRUE(h.isNull("VCostDate"));
    EXPECT_EQ(editor->editCost->text(), "");
    // The preference steps with "+" and "-" and stays between 1 and 99.
    editor->editPreference->setFocus();
    QTest::keyClick(editor->editPreference, '+');
    EXPECT_EQ(h.asInt("Preference"), 4);
    // Set straight to the top of the range, so "+" has nowhere left to go.
    h.setValue("Preference", 99);
    QTest::keyClick(editor->editPreference, '+');
    EXPECT_EQ(h.asInt("Preference"), 99);
    // The down button steps by one, the same as "-".
    editor->btnPreferenceDown->click();
    EXPECT_EQ(h.asInt("Preference"), 98);
    // Esc in a number box puts the stored number back; Delete empties the item.
    editor->editItemNo->setText("xyz");
    // Esc drops "xyz" and shows the number of the item still stored, 10000.
    QTest::keyClick(editor->editItemNo, Qt::Key_Escape);
    EXPECT_EQ(editor->editItemNo->text(), "1001");
    QTest::keyClick(editor->editItemNo, Qt::Key_Delete);
    EXPECT_TRUE(h.isNull("ItemID"));
    EXPECT_EQ(editor->editItemNo->text(), "");
    editor->btnCancelClick();
}

TEST_F(VendorItemsTest, ATypedLetterOpensThePickerWithItAndEnterJumpsFromAFilledNumberBox)
{
    TfrmVendorItem* editor = newVendorItem();
    testing_support::ModalScript script;
    script.then<QDialog>("frmVendorSearch", [](QDialog& picker) {
        auto* search = picker.findChild<QLineEdit*>("editFindVendorNo");
        // The picker opens with the typed 's' as a capital; adding "-" gives "S-", and Return
        // accepts the row it selects, vendor 7.
        EXPECT_EQ(search->text(), "S");  // the typed letter, as its capital
        QTest::keyClicks(search, "-");
        QTest::keyClick(&picker, Qt::Key_Return);
    });
    editor->editVendorNo->setFocus();
    QTest::keyClick(editor->editVendorNo, 's');
    EXPECT_TRUE(script.done());
    EXPECT_EQ(editor->header().asInt("VendorID"), 7);
    EXPECT_EQ(editor->editVendorNo->text(), "S-07");
    // Enter in the filled box goes on to the vendor's number for the item.
    editor->editVendorNo->setFocus();
    // Return in a filled box moves the focus on to the next box, not into the picker.
    QTest::keyClick(editor->editVendorNo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), editor->editVItemNo);
    // Cancel in the picker keeps the stored item.
    testing_support::ModalScript cancel;
    cancel.then<QDialog>("frmItemSearch", [](QDialog& picker) { picker.reject(); });
    editor->editItemNo->setFocus();
    // Ctrl+Return opens the item picker; rejecting it leaves ItemID as it was, here still empty.
    QTest::keyClick(editor->editItemNo, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(cancel.done());
    EXPECT_TRUE(editor->header().isNull("ItemID"));
    editor->btnCancelClick();
}

// Entering a number box, by a click or by Tab, opens no picker; F4 and a double click do.
TEST_F(VendorItemsTest, EnteringANumberBoxOpensNothingAndF4OrADoubleClickOpensThePicker)
{
    TfrmVendorItem* editor = newVendorItem();
    {
        // The script expects both pickers but nothing should open them, so both stay pending.
        testing_support::ModalScript none;
        none.then<QDialog>("frmItemSearch", [](QDialog& picker) { picker.reject(); });
        none.then<QDialog>("frmVendorSearch", [](QDialog& picker) { picker.reject(); });
        QTest::mouseClick(editor->editItemNo, Qt::LeftButton);
        QTest::keyClick(editor->editItemNo, Qt::Key_Tab);
        QTest::mouseClick(editor->editVendorNo, Qt::LeftButton);
        // Gives any queued opening of a picker time to happen before pending() is read.
        QTest::qWait(30);
        EXPECT_EQ(none.pending(), (QStringList{"frmItemSearch", "frmVendorSearch"}));
    }
    // Each way of opening, F4 and then a double click, must bring up the item picker once.
    for (const bool f4 : {true, false}) {
        testing_support::ModalScript script;
        script.then<QDialog>("frmItemSearch", [](QDialog& picker) { picker.reject(); });
        if (f4)
            QTest::keyClick(editor->editItemNo, Qt::Key_F4);
        else
            QTest::mouseDClick(editor->editItemNo, Qt::LeftButton);
        EXPECT_TRUE(script.done()) << (f4 ? "F4" : "double click");
    }
    editor->btnCancelClick();
}

TEST_F(VendorItemsTest, DeleteMarksTheRowWithoutAQuestionAndCopyTakesANewIdentifier)
{
    TfrmVendorItems* l = list();
    EXPECT_EQ(l->windowTitle(), "Item Supplier");
    // The fixture holds four live rows; the list's own order is checked here as it stands.
    EXPECT_EQ(column(l->query(), "VItemNo"), QStringList({"AB-1", "G-1", "T-7", "T-1"}));
    ASSERT_TRUE(l->query().locate("VItemNo", "T-1"));
    // Column 9 shows T-1's cost per stock unit, 125,000.00, the same 100 at 15,000 over 12 worked
    // out in the first cost test.
    const int cost = 9;  // the "Harga" of the stock unit
    EXPECT_EQ(l->model()->data(l->model()->index(l->query().currentRow(), cost)).toString(), "125,000.00");

    // Copy: a new identifier, the item's number and description, the rest of the row.
    l->mnuCopy->trigger();
    TfrmVendorItem* copy = nullptr;
    // The copy opens as a separate top-level editor, so it is found among the visible windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* editor = qobject_cast<TfrmVendorItem*>(w); editor && editor->isVisible()) copy = editor;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->windowTitle(), "New (copied) Vendor Item");
    ASSERT_TRUE(copy->save()) << prompter.lastText().toStdString();
    // The copy took identifier 6 from the counter and kept the rest of T-1's row: price, date,
    // vendor, item, quantity, preference and notes.
    EXPECT_EQ(rows("SELECT VItemID, VItemNo, VItemDescription, VCost, VCostDate, VendorID, ItemID, QtyPerVItem,"
                   " Preference, Suspended, Notes FROM VendItem WHERE VItemID = 6"),
              QStringList({"6|1001|Tepung|1000000|2024-01-10|10001|10000|12|1|0|Impor"}));
    copy->btnCancelClick();
    // Closing the copy after its save left the list positioned on the new row.
    EXPECT_EQ(l->query().asInt("VItemID"), 6);  // the list moved to the saved row

    // Delete: no question, the time from the clock, gone from the list and the shared lookup.
    core::dmLookUps().tblVendItem();
    ASSERT_TRUE(l->query().locate("VItemNo", "G-1"));
    // Clearing the messages lets the check below prove that no question was asked.
    prompter.messages.clear();
    l->findChild<QAction*>("mnuDelete")->trigger();
    EXPECT_TRUE(prompter.messages.empty());
    // The row stays in the table and only DeletedAt is stamped, with the time the tests run under.
    EXPECT_EQ(scalar("SELECT DeletedAt FROM VendItem WHERE VItemID = 2").toString(), "2024-03-15 14:05:09");
    EXPECT_EQ(l->query().findRow("VItemID", {2}), -1);
    EXPECT_EQ(core::dmLookUps().tblVendItem().findRow("VItemID", {2}), -1);
}

TEST_F(VendorItemsTest, FilterAndFindWorkOnAVendorNameWithAQuote)
{
    TfrmVendorItems* l = list();
    // Vendor 10007's name holds an apostrophe; the condition carries the vendor as the bound
    // :fVendorID, so the name never enters the SQL text.
    filterBy(l, [](TfrmVendorItemsFilter& f) { f.setVendorID(10007); });
    // "(Filter)" in the title marks an active filter.
    EXPECT_EQ(l->windowTitle(), "Item Supplier(Filter)");
    // A condition on DeletedAt is added to every filter, so deleted rows never return.
    EXPECT_EQ(l->query().condition(), "WHERE (VI.VendorID = :fVendorID) AND (VI.DeletedAt IS NULL)");
    EXPECT_EQ(column(l->query(), "VendorName"), QStringList({"Karya D'Jaya"}));
    // The item by its number, suspended ones only: deleted rows never come back.
    filterBy(l, [](TfrmVendorItemsFilter& f) {
        // Vendor 0 removes the vendor condition, leaving only the item and the suspension.
        f.setVendorID(0);
        type(f.editItemNo, "1001");
        f.radioSuspendedNo->setChecked(true);
    });
    EXPECT_EQ(l->query().condition(),
              "WHERE (VI.ItemID = :fItemID) AND (VI.Suspended <> 1) AND (VI.DeletedAt IS NULL)");
    // Of item 1001's rows only T-1 is left once suspended ones are taken out.
    EXPECT_EQ(column(l->query(), "VItemNo"), QStringList({"T-1"}));
    // An unknown item number is refused where it was typed.
    filterBy(l, [&](TfrmVendorItemsFilter& f) {
        f.editItemNo->setFocus();
        f.editItemNo->setText("9999");
        // Leaving the box looks the number up and refuses it straight away, before OK.
        f.radioSuspendedAll->setFocus();
        EXPECT_EQ(prompter.lastText(), "No. Item '9999' tidak ditemukan.");
        // Reset empties the filter, so the title loses "(Filter)" and all four rows return.
        f.btnResetClick();
    });
    EXPECT_EQ(l->windowTitle(), "Item Supplier");
    EXPECT_EQ(l->query().recordCount(), 4);

    // Find: the vendor's number whatever its case, or the description.
    testing_support::ModalScript script;
    script.then<TfrmVendorItemsFind>("frmVendorItemsFind", [&](TfrmVendorItemsFind& f) {
        f.editVItemNo->setFocus();
        // Lowercase "ab-1" still finds AB-1, and the combo shows its description.
        QTest::keyClicks(f.editVItemNo, "ab-1");
        EXPECT_EQ(f.cboVItem->currentText(), "Abc Gula");
        f.btnOK->click();
        if (f.isVisible()) f.reject();
    });
    l->findChild<QAction*>("mnuFind")->trigger();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(l->query().asString("VItemNo"), "AB-1");
}

TEST_F(VendorItemsTest, TheRowsVendorItemAndContactsAreOfferedWhereTheRowHasThem)
{
    // The recording shell keeps the URLs it is asked to open, so the mail link can be read back
    // below.
    services::RecordingShell shell;
    TfrmVendorItems* l = list();
    // The stock totals and history are plugged in by the inventory.
    EXPECT_TRUE(l->mnuTotals->isEnabled());
    EXPECT_TRUE(l->mnuHistory->isEnabled());
    ASSERT_TRUE(l->query().locate("VItemNo", "AB-1"));
    // Emitting aboutToShow by hand runs the enabling of the popup menu without opening the menu.
    QMetaObject::invokeMethod(l->findChild<QMenu*>("popupGrid"), "aboutToShow");
    // AB-1's vendor has an e-mail address but no phone number; G-1's vendor is the other way
    // round.
    EXPECT_FALSE(l->mnuPhone->isEnabled());
    ASSERT_TRUE(l->mnuEMail->isEnabled());
    l->mnuEMail->trigger();
    EXPECT_EQ(shell.opened, QStringList({"mailto:k@d.id"}));
    ASSERT_TRUE(l->query().locate("VItemNo", "G-1"));
    QMetaObject::invokeMethod(l->findChild<QMenu*>("popupGrid"), "aboutToShow");
    EXPECT_TRUE(l->mnuPhone->isEnabled());
    EXPECT_FALSE(l->mnuEMail->isEnabled());

    const auto shownTitles = [] {
        QStringList titles;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName().startsWith("frm")) titles << w->objectName() + ":" + w->windowTitle();
        titles.sort();
        return titles;
    };
    // Both links open for G-1's row, so its vendor (Sinar) and item (Gula) windows show under
    // their names.
    l->mnuVendor->trigger();
    l->mnuItem->trigger();
    EXPECT_EQ(shownTitles(), QStringList({"frmItem:Gula", "frmVendor:Sinar", "frmVendorItems:Item Supplier"}));
}

using testing_support::printed;

TEST_F(VendorItemsTest, TheReportPrintsTheListsRowsInItsOrderWithTheCost)
{
    TfrmVendorItems* l = list();
    filterBy(l, [](TfrmVendorItemsFilter& f) { f.radioSuspendedNo->setChecked(true); });
    l->mnuSortVItemNo->trigger();
    // The report is built from the list's own condition, order and parameters, so it prints what
    // the list shows.
    TrptVendorItems report(db(), l->query().condition(), l->query().order(), l->listParameters(), false);
    EXPECT_EQ(printed(report, "VItemNo"), QStringList({"AB-1", "G-1", "T-1"}));
    // The vendor names follow the VItemNo order, not their own.
    EXPECT_EQ(printed(report, "VendorName"), QStringList({"Karya D'Jaya", "Sinar", "bumi Raya"}));
    EXPECT_EQ(printed(report, "Cost"), QStringList({"2.00", "12,500.00", "125,000.00"}));
}

}  // namespace
