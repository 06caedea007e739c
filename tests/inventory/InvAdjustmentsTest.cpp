// Stock adjustments, transfers and opening stock: the editor (lines in memory, one save), the
// list with its filter, delete, print and posting, and the opening stock variants of both.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <optional>

#include "core/ModalScript.h"
#include "core/ModuleOpener.h"
#include "core/Security.h"
#include "core/Session.h"
#include "inventory/AdjustmentCommands.h"
#include "inventory/AdjustmentPosting.h"
#include "inventory/InvAdjustmentForm.h"
#include "inventory/InvAdjustmentsForm.h"
#include "inventory/InvAdjustmentsReport.h"
#include "inventory/InventoryFixture.h"
#include "inventory/ItemSearchForm.h"
#include "platform/report/PageModel.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Formats.h"
#include "platform/ui/WindowRegistry.h"

namespace {

// The exact text a save shows when the stored document was changed or posted after the editor
// opened it; the concurrency test compares against it word for word.
const QString ChangedMessage =
    "Tidak dapat menambah atau mengubah penyesuaian persedian...\rData telah diubah atau "
    "dihapus sejak terakhir data ditampilkan.";

class InvAdjustmentsTest : public inventory_test::InventoryFixture {
protected:
    void SetUp() override
    {
        // The base setup has to run first, so that db() exists before the inserts below;
        // registering the windows lets WindowRegistry find or create the list, filter and editor
        // by name.
        InventoryFixture::SetUp();
        inventory::registerAdjustmentWindows();
        // Document 1: an unposted transfer from Cabang to Pusat; 2: posted; 3: opening stock.
        db().exec(
            "INSERT INTO IAdjust (AdjustmentID, GLYear, GLPeriod, AdjDate, AdjDescription, WarehouseID, "
            "FromWarehouseID,"
            " Posted, UpdateNo, IsBalance, TimeCollected) VALUES"
            " (1, 2024, 3, '2024-03-10', 'Pindah gudang', 1, 2, 0, 3, 0, '2024-03-10 08:00:00'),"
            " (2, 2024, 2, '2024-02-20', 'Rusak', 2, NULL, 1, 1, 0, '2024-02-20 08:00:00'),"
            " (3, 2023, 12, '2023-12-31', 'Saldo Awal Persediaan', 1, NULL, 0, 1, 1, '2024-01-05 08:00:00');"
            "INSERT INTO IAdjDet (AdjustmentID, Seq, ItemID, Quantity, UnitCost) VALUES"
            " (1, 1, 10000, 5, NULL), (1, 2, 10001, -2.5, NULL), (2, 1, 10002, -1, NULL),"
            " (3, 1, 10000, 10, 125000), (3, 2, 10001, 4, 80000);");
    }

    // With an id, a failed openRecord is reported but the window is still returned. Without one, a
    // new document starts. Showing the window and making it active lets key clicks and focus
    // checks reach it.
    TfrmInvAdjustment* openEditor(std::optional<int> id = std::nullopt, bool isBalance = false)
    {
        auto* editor = new TfrmInvAdjustment(db(), isBalance);
        if (id)
            EXPECT_TRUE(editor->openRecord(*id));
        else
            editor->openNew();
        editor->show();
        QApplication::setActiveWindow(editor);
        return editor;
    }
    // A line as the grid leaves it: quantity typed, item picked, line kept in memory.
    static void addLine(TfrmInvAdjustment* editor, const char* quantity, QVariant item, const char* unitCost = nullptr)
    {
        // The quantity is typed as text so the field's own parsing applies, and the item is set
        // last. post() keeps the line in the editor's in-memory lines; nothing reaches the
        // database until btnOK.
        db::Query& l = *editor->lines();
        l.append();
        ui::setFieldText(l, "Quantity", quantity);
        if (unitCost) ui::setFieldText(l, "UnitCost", unitCost);
        l.setValue("ItemID", item);
        l.post();
    }
    static void setHeader(TfrmInvAdjustment* editor, const QString& field, const QVariant& value)
    {
        // The header is put into edit mode only when it is not already editing, so several
        // setHeader calls build up one pending edit.
        if (!editor->header().isEditing()) editor->header().edit();
        editor->header().setValue(field, value);
    }
    // Delivers pending DeferredDelete events, so windows closed with deleteLater are destroyed and
    // their QPointer turns null; the tests check isNull() only after this.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static void click(QWidget* window, const char* button) { window->findChild<QPushButton*>(button)->click(); }

    // A text snapshot of both tables and of the next-identifier counter. Comparing two snapshots
    // proves that neither the document nor the counter was written.
    QStringList fileRows()
    {
        return testing_support::rowsAsText(
            db(), {"SELECT * FROM IAdjust ORDER BY AdjustmentID", "SELECT * FROM IAdjDet ORDER BY AdjustmentID, Seq",
                   "SELECT NextInvAdjustmentID FROM ItemCtl"});
    }
    // Adjustments and opening stock register under different names, so each mode has its own list,
    // and repeated calls return the same instance.
    TfrmInvAdjustments* list(bool isBalance = false)
    {
        return ui::WindowRegistry::instance().findOrCreate<TfrmInvAdjustments>(isBalance ? "frmInvAdjustmentsBalance"
                                                                                         : "frmInvAdjustments");
    }
    // Reads AdjustmentID row by row in the list query's current order, so the tests check both
    // which documents are shown and their sequence.
    static QStringList shown(TfrmInvAdjustments* l)
    {
        QStringList out;
        for (int r = 0; r < l->query().recordCount(); ++r) out << l->query().record(r).asString("AdjustmentID");
        return out;
    }
    TfrmInvAdjustmentsFilter* filter()
    {
        return ui::WindowRegistry::instance().findOrCreate<TfrmInvAdjustmentsFilter>("frmInvAdjustmentsFilter");
    }
    // The filter dialog is modal, so triggering mnuFilter blocks. The zero-delay timer runs inside
    // the dialog's event loop: it picks the warehouse (0 clears the choice with index -1), checks
    // the posting option, optionally presses Reset, and presses OK, which closes the dialog and
    // lets the trigger return.
    void applyFilter(TfrmInvAdjustments* l, int warehouse, QRadioButton* posted, bool reset = false)
    {
        auto* f = filter();
        QTimer::singleShot(0, [f, warehouse, posted, reset] {
            f->cboWarehouse->setCurrentIndex(warehouse ? f->cboWarehouse->findData(warehouse) : -1);
            posted->setChecked(true);
            if (reset) f->btnReset->click();
            f->btnOK->click();
        });
        l->findChild<QAction*>("mnuFilter")->trigger();
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Editor

// The lines stay in memory until the save: changing, adding and deleting lines and then
// cancelling leaves the stored document exactly as it was; a cancelled new document leaves
// nothing but its used-up identifier.
TEST_F(InvAdjustmentsTest, CancelLeavesTheStoredDocumentAsItWas)
{
    // The snapshot is taken before the editor opens, so any write by the editor, including on
    // open, would show up in the comparison.
    const QStringList before = fileRows();
    QPointer<TfrmInvAdjustment> editor = openEditor(1);
    EXPECT_EQ(editor->windowTitle(), "Pindah gudang");
    db::Query& l = *editor->lines();
    // The first line's quantity is changed, a line is added and then removed as the last, and the
    // first line is removed; all of this happens in the in-memory lines only.
    l.first();
    l.edit();
    ui::setFieldText(l, "Quantity", "7");
    l.post();
    addLine(editor, "1", 10002);
    l.last();
    l.remove();
    l.first();
    l.remove();
    click(editor, "btnCancel");
    settle();
    // Cancel has to close the window, and the deferred delete must have destroyed it.
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(fileRows(), before);

    // A new document that is typed into and then cancelled.
    editor = openEditor();
    setHeader(editor, "AdjDescription", "Tidak jadi");
    setHeader(editor, "WarehouseID", 1);
    addLine(editor, "3", 10000);
    click(editor, "btnCancel");
    settle();
    // Still the 3 headers and 5 lines from SetUp. The counter stands at 1 because opening the new
    // document already took identifier 0.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IAdjust"), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IAdjDet"), 5);
    EXPECT_EQ(scalar("SELECT NextInvAdjustmentID FROM ItemCtl"), 1);
    // On failure this prints every message box that appeared.
    EXPECT_TRUE(prompter.messages.empty()) << messageTexts().join('\n').toStdString();
}

// A new document: the first identifier is 0, the company's period (else today's), today's
// date; lines of quantity 0 and a transfer within one warehouse are stored as typed, header
// and lines together, and the list comes back positioned on it.
TEST_F(InvAdjustmentsTest, ANewDocumentIsNumberedFromZeroAndSavedWithItsLines)
{
    // The list is opened before the editor so that, after the save, it can be checked to be
    // positioned on the new document's key.
    TfrmInvAdjustments* adjustments = list();
    QPointer<TfrmInvAdjustment> editor = openEditor();
    EXPECT_EQ(editor->windowTitle(), "Penyesuaian Stok Baru");
    // No company period is set, so year 2024, period 3 and the date come from today; the expected
    // date and TimeCollected below both match 2024-03-15 14:05:09.
    EXPECT_EQ(editor->header().asInt("AdjustmentID"), 0);
    EXPECT_EQ(editor->editGLYear->text(), "2024");
    EXPECT_EQ(editor->editGLPeriod->text(), "3");
    EXPECT_EQ(editor->editAdjDate->lineEdit()->text(), "15 Mar 24");
    EXPECT_FALSE(editor->lblPosted->isVisible());
    setHeader(editor, "AdjDescription", "Opname gudang");
    // The window title follows the description as it is typed.
    EXPECT_EQ(editor->windowTitle(), "Opname gudang");
    setHeader(editor, "WarehouseID", 2);
    // The same warehouse on both sides of a transfer is accepted.
    setHeader(editor, "FromWarehouseID", 2);
    addLine(editor, "0", 10000);
    addLine(editor, "-1.25", 10003);
    click(editor, "btnOK");
    settle();
    ASSERT_TRUE(editor.isNull()) << messageTexts().join('\n').toStdString();
    // The stored row has Posted 0, UpdateNo 1 and IsBalance 0. Adjustment lines keep UnitCost
    // empty, and the zero-quantity line is stored as well.
    EXPECT_EQ(
        testing_support::rowsAsText(db(), {"SELECT GLYear, GLPeriod, AdjDate, AdjDescription, WarehouseID,"
                                           " FromWarehouseID, Posted, UpdateNo, IsBalance, TimeCollected"
                                           " FROM IAdjust WHERE AdjustmentID = 0",
                                           "SELECT Seq, ItemID, Quantity, UnitCost FROM IAdjDet"
                                           " WHERE AdjustmentID = 0 ORDER BY Seq"}),
        (QStringList{"2024|3|2024-03-15|Opname gudang|2|2|0|1|0|2024-03-15 14:05:09", "1|10000|0|", "2|10003|-1.25|"}));
    EXPECT_EQ(adjustments->currentKey().toInt(), 0);

    // With the company's period set, a new document takes it.
    db().exec("UPDATE Company SET DefaultPeriodYYYY = 2025, DefaultPeriodPP = 7");
    editor = openEditor();
    EXPECT_EQ(editor->header().asInt("AdjustmentID"), 1);
    EXPECT_EQ(editor->header().asInt("GLYear") * 100 + editor->header().asInt("GLPeriod"), 202507);
    delete editor;
}

// A refused save keeps the window, the header and every line as typed, focuses where the
// refusal points, and writes nothing; outside the warning window only OK saves.
TEST_F(InvAdjustmentsTest, RefusedSavesKeepEverythingTyped)
{
    // The refusal and warning texts, compared exactly against the last message box of each case.
    const QString outside = "Periode akuntansi diluar batas \ryang ada pada data \"Perusahaan\"";
    const QString warning = "Periode akuntansi berada diluar batas \ryang ada pada data \"Perusahaan\".";
    const QString noItem = "Data 'No. Item' harus diisi...\rLakukan perubahan atau tekan Esc untuk membatalkan";
    struct Case {
        const char* name;
        // A SET fragment for the Company row, applied on top of the reset made at the start of
        // each case.
        const char* company;  // the company's windows
        int year, period;
        bool lines, itemless;
        int answer;         // to the warning
        QString message;    // the last box ("": none)
        const char* focus;  // the control focused after a refusal
        bool saved;
    };
    const Case cases[] = {
        {"line without item", "", 2024, 3, true, true, 0, noItem, "DBGrid1", false},
        {"no line", "", 2024, 3, false, false, 0, "Jumlah belum dimasukkan.", "DBGrid1", false},
        {"no fiscal year", "FiscalYear = NULL", 2024, 3, true, false, 0,
         "Tahun pembukuan tidak ditemukan...\rLihat data \"Perusahaan\"", "editGLPeriod", false},
        {"before fiscal year", "", 2023, 12, true, false, 0,
         "Periode akuntansi kurang dari tahun pembukuan \ryang ada pada data \"Perusahaan\"", "editGLPeriod", false},
        {"outside the error window", "EPeriodFromYYYY = 2024, EPeriodFromPP = 4", 2024, 3, true, false, 0, outside,
         "editGLPeriod", false},
        {"warning cancelled", "WPeriodFromYYYY = 2024, WPeriodFromPP = 6", 2024, 3, true, false, services::mrCancel,
         warning, "editGLPeriod", false},
        {"warning confirmed", "WPeriodFromYYYY = 2024, WPeriodFromPP = 6", 2024, 3, true, false, services::mrOk,
         warning, nullptr, true},
    };
    // The counter starts at 50, so each case's new document gets its own identifier, and the count
    // by id below checks only that case's save.
    db().exec("UPDATE ItemCtl SET NextInvAdjustmentID = 50");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same company limits: fiscal year 2024, with the error and
        // warning windows cleared, so one case's limits do not carry into the next.
        db().exec(
            "UPDATE Company SET FiscalYear = 2024, EPeriodFromYYYY = 0, EPeriodFromPP = 0,"
            " WPeriodFromYYYY = 0, WPeriodFromPP = 0");
        if (*c.company) db().exec(std::string("UPDATE Company SET ") + c.company);
        prompter.messages.clear();
        // Only the warning cases queue an answer for the question box; 0 leaves the queue alone.
        if (c.answer) prompter.answers = {c.answer};
        QPointer<TfrmInvAdjustment> editor = openEditor();
        const int id = int(editor->header().asInt("AdjustmentID"));
        setHeader(editor, "AdjDescription", "Ketikan saya");
        setHeader(editor, "WarehouseID", 1);
        setHeader(editor, "GLYear", c.year);
        setHeader(editor, "GLPeriod", c.period);
        if (c.lines) addLine(editor, "2", 10000);
        // The item-less line is appended with a quantity but left unposted, so the save itself has
        // to find the missing item.
        if (c.itemless) {
            editor->lines()->append();
            ui::setFieldText(*editor->lines(), "Quantity", "4");
        }
        click(editor, "btnOK");
        settle();
        // The period cases trace as: 2023/12 lies before fiscal year 2024; an error window from
        // 2024/4 puts 2024/3 outside; a warning window from 2024/6 asks, and only OK saves.
        EXPECT_EQ(prompter.lastText(), c.message);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM IAdjust WHERE AdjustmentID = " + std::to_string(id)), c.saved ? 1 : 0);
        // This is ASSERT rather than EXPECT because the lines after it dereference the editor when
        // nothing was saved.
        ASSERT_EQ(editor.isNull(), c.saved);
        if (c.saved) continue;
        EXPECT_EQ(editor->focusWidget() ? editor->focusWidget()->objectName() : QString(), c.focus);
        EXPECT_EQ(editor->header().asString("AdjDescription"), "Ketikan saya");
        // The bool counts as 1, so the item-less case keeps 2 lines, the others with lines keep 1,
        // and "no line" keeps 0.
        EXPECT_EQ(editor->lines()->recordCount(), c.lines ? 1 + c.itemless : 0);
        if (c.itemless) {
            auto* grid = editor->findChild<QTableView*>("DBGrid1");
            // The missing-item refusal moves the grid cursor onto the item column.
            EXPECT_EQ(grid->currentIndex().column(), editor->itemNoColumn());
        }
        // Discarding the buffer first lets the window be deleted without the unsaved-changes
        // question.
        editor->buffer().cancel();  // no question on the way out
        delete editor;
    }
}

// The year is typed as its last two digits; the period only from 1 to 12.
TEST_F(InvAdjustmentsTest, TheYearIsTypedAsTwoDigitsAndThePeriodWithinTheYear)
{
    QPointer<TfrmInvAdjustment> editor = openEditor(1);
    const struct {
        const char* typed;
        int year;
        QString message;
    } cases[] = {{"49", 2049, {}}, {"50", 1950, {}}, {"100", 1950, "Periode tidak sesuai...\rMasukkan 2 digit tahun"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        prompter.messages.clear();
        type(editor->editGLYear, c.typed);
        EXPECT_EQ(editor->header().asInt("GLYear"), c.year);
        EXPECT_EQ(prompter.lastText(), c.message);
    }
    prompter.messages.clear();
    // Period 13 is refused and document 1's stored period 3 stays. Only part of the message is
    // checked.
    type(editor->editGLPeriod, "13");
    EXPECT_TRUE(prompter.lastText().contains("Period")) << prompter.lastText().toStdString();
    EXPECT_EQ(editor->header().asInt("GLPeriod"), 3);
    editor->buffer().cancel();
    delete editor;
}

// A posted document cannot be changed: the header, a line or the item picker each say so once
// and change nothing.
TEST_F(InvAdjustmentsTest, APostedDocumentIsReadOnly)
{
    // Document 2 is posted; the before/after snapshots prove that no path through the editor
    // writes to it.
    const QStringList before = fileRows();
    QPointer<TfrmInvAdjustment> editor = openEditor(2);
    EXPECT_TRUE(editor->lblPosted->isVisible());
    const QString posted =
        "Posting penyesuaian tidak dapat diubah...\r\rUntuk membatalkan penyesuaian setelah "
        "posting, anda harus membuat data sebaliknya (masukkan lagi dengan jumlah yang berlawanan).";
    auto* grid = editor->findChild<QTableView*>("DBGrid1");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, editor->itemNoColumn()));
    // Typing into the item cell raises the posted refusal exactly once, and no picker opens.
    QTest::keyClick(grid, Qt::Key_A);
    EXPECT_EQ(messageTexts(), QStringList{posted});
    // The lines dataset itself refuses to enter edit mode.
    EXPECT_THROW(editor->lines()->edit(), std::exception);
    // OK on a posted document closes the window without saving.
    click(editor, "btnOK");
    settle();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(fileRows(), before);
}

// Another user changed the document, or posted it, after it was opened: the save tells so,
// keeps the window and writes nothing.
TEST_F(InvAdjustmentsTest, AnotherUsersChangeOrPostingIsNeverSavedOver)
{
    // A second connection to the same company file acts as the other user.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    for (const bool posting : {false, true}) {
        SCOPED_TRACE(posting ? "posted meanwhile" : "changed meanwhile");
        prompter.messages.clear();
        QPointer<TfrmInvAdjustment> editor = openEditor(1);
        if (posting) {
            inventory::AdjustmentPosting p(*other);
            // The other user's posting takes both waiting documents, 1 and 3, so document 1 is
            // posted while the editor holds it.
            ASSERT_EQ(p.post(p.unposted()).posted, 2);  // with the opening stock
        } else {
            // Raising UpdateNo along with the description, as another user's save would, is enough
            // for this editor's save to refuse.
            other->exec(
                "UPDATE IAdjust SET AdjDescription = 'Orang lain', UpdateNo = UpdateNo + 1"
                " WHERE AdjustmentID = 1");
        }
        // The snapshot is taken after the other user's change, so it covers only what this
        // editor's save might write.
        const QStringList before = fileRows();
        addLine(editor, "9", 10003);
        click(editor, "btnOK");
        settle();
        ASSERT_FALSE(editor.isNull());
        EXPECT_EQ(prompter.lastText(), ChangedMessage);
        EXPECT_EQ(fileRows(), before);
        editor->buffer().cancel();
        delete editor;
    }
}

// Enter in the lines: an adjustment jumps from the quantity to the description and from there
// to the next line's quantity, appending after the last; opening stock goes column by column.
TEST_F(InvAdjustmentsTest, EnterMovesThroughTheLinesAsEachEditorDoes)
{
    for (const bool isBalance : {false, true}) {
        SCOPED_TRACE(isBalance ? "opening stock" : "adjustment");
        QPointer<TfrmInvAdjustment> editor = openEditor(isBalance ? 3 : 1, isBalance);
        auto* grid = editor->findChild<QTableView*>("DBGrid1");
        grid->setFocus();
        // Starting on row 1, the quantity column: in an adjustment, Enter goes to the description
        // (column 2) and then to row 2, appended; opening stock also visits column 1 (cost) and
        // column 3 before appending row 2.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QStringList visited;
        for (int i = 0; i < (isBalance ? 4 : 2); ++i) {
            QTest::keyClick(grid, Qt::Key_Return);
            visited << QStringLiteral("%1,%2").arg(grid->currentIndex().row()).arg(grid->currentIndex().column());
        }
        EXPECT_EQ(visited, isBalance ? (QStringList{"1,1", "1,2", "1,3", "2,0"}) : (QStringList{"1,2", "2,0"}));
        // Each document starts with 2 lines, so 3 means exactly one line was appended.
        EXPECT_EQ(editor->lines()->recordCount(), 3);
        EXPECT_TRUE(prompter.messages.empty()) << messageTexts().join('\n').toStdString();
        editor->buffer().cancel();
        delete editor;
    }
}

// The item picker opens under the item cell: typed into an adjustment's cell it searches every
// item (a deleted one is listed but never chosen), clicked it lists the live ones; opening
// stock lists live items only. The chosen item goes into the line; Delete clears it.
TEST_F(InvAdjustmentsTest, TheItemPickerServesTheItemCells)
{
    // Item 10003 is marked deleted. The typed adjustment search still lists it (4 items), while a
    // click and opening stock list only the 3 live items.
    db().exec("UPDATE Item SET DeletedAt = '2024-01-01 08:00:00' WHERE ItemID = 10003");
    struct Case {
        bool isBalance, typed;
        int listed;
    } cases[] = {{false, true, 4}, {false, false, 3}, {true, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.isBalance).arg(c.typed).toStdString());
        QPointer<TfrmInvAdjustment> editor = openEditor(c.isBalance ? 3 : 1, c.isBalance);
        auto* grid = editor->findChild<QTableView*>("DBGrid1");
        grid->setFocus();
        const QModelIndex cell = grid->model()->index(0, editor->itemNoColumn());
        grid->setCurrentIndex(cell);
        int listed = -1;
        QString passed;
        // The script waits for the named modal picker, records what it shows, chooses item 10002
        // and confirms.
        testing_support::ModalScript script;
        script.then<inventory::TfrmItemSearch>("frmItemSearch", [&](inventory::TfrmItemSearch& picker) {
            listed = picker.tblItem.recordCount();
            // A typed key opens the picker with that key as its search text; a click opens it with
            // the search text empty.
            passed = picker.editFindItemNo->text();
            picker.setItemID(10002);
            picker.btnOK->click();
        });
        if (c.typed)
            QTest::keyClick(grid, Qt::Key_1);
        else
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        EXPECT_TRUE(script.done());
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(passed, c.typed ? "1" : "");
        EXPECT_EQ(editor->lines()->asInt("ItemID"), 10002);
        // The cell shows the chosen item's number, not its ItemID.
        EXPECT_EQ(grid->model()->data(cell).toString(), "1003");
        // Delete on the item cell empties ItemID without asking anything.
        QTest::keyClick(grid, Qt::Key_Delete);
        EXPECT_TRUE(editor->lines()->isNull("ItemID"));
        EXPECT_TRUE(prompter.messages.empty()) << messageTexts().join('\n').toStdString();
        editor->buffer().cancel();
        delete editor;
    }
}

// F4 opens the item cell's picker as a double click does.
TEST_F(InvAdjustmentsTest, F4OpensTheItemPicker)
{
    QPointer<TfrmInvAdjustment> editor = openEditor(1);
    auto* grid = editor->findChild<QTableView*>("DBGrid1");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, editor->itemNoColumn()));
    testing_support::ModalScript f4;
    f4.then<inventory::TfrmItemSearch>("frmItemSearch", [&](inventory::TfrmItemSearch& picker) {
        picker.setItemID(10002);
        picker.btnOK->click();
    });
    // F4 opens the same picker, and its choice lands in the current line.
    QTest::keyClick(grid, Qt::Key_F4);
    EXPECT_TRUE(f4.done());
    EXPECT_EQ(editor->lines()->asInt("ItemID"), 10002);
    EXPECT_TRUE(prompter.messages.empty()) << messageTexts().join('\n').toStdString();
    editor->buffer().cancel();
    delete editor;
}

// Down on the last line and Insert anywhere add a line, from the grid and from a cell being
// typed in; a new line nothing was typed into stays the last one.
TEST_F(InvAdjustmentsTest, DownOnTheLastLineAndInsertAddALine)
{
    QPointer<TfrmInvAdjustment> editor = openEditor(1);
    auto* grid = editor->findChild<QTableView*>("DBGrid1");
    db::Query& l = *editor->lines();
    grid->setFocus();
    // Document 1 has 2 lines; the cursor starts on the first line's quantity.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(l.recordCount(), 2);   // not the last line: Down only moves
    EXPECT_EQ(grid->currentIndex().row(), 1);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(l.recordCount(), 3);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(2, 0));
    // On an empty new line, neither Down nor Insert adds another line.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Insert}) QTest::keyClick(grid, key);
    EXPECT_EQ(l.recordCount(), 3);   // the new line is still empty
    // Typed into the new line's quantity, Down keeps the value and starts the next line.
    l.setValue("ItemID", 10002);
    // Typing opens the cell editor, so the next Down is sent to the focused editor, which has to
    // keep the 7 and still append a line.
    QTest::keyClicks(grid, "7");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(l.recordCount(), 4);
    EXPECT_EQ(l.record(2).asString("Quantity"), "7");
    // Leaving for row 0 drops the 4th line, which nothing was typed into, back to 3.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    EXPECT_EQ(l.recordCount(), 3);   // the untouched line went
    // Insert on row 0 appends at the end: the new line is row 3, not row 1.
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(l.recordCount(), 4);
    EXPECT_EQ(l.currentRow(), 3);
    EXPECT_TRUE(prompter.messages.empty()) << messageTexts().join('\n').toStdString();
    editor->buffer().cancel();
    delete editor;
}

// ---------------------------------------------------------------------------------------
// List, filter, print, posting

TEST_F(InvAdjustmentsTest, TheListShowsLiveDocumentsAndDeletesWithoutAQuestion)
{
    // A deleted document 4 is added to show that the list leaves it out.
    db().exec(
        "INSERT INTO IAdjust (AdjustmentID, GLYear, GLPeriod, AdjDate, AdjDescription, WarehouseID, Posted,"
        " DeletedAt) VALUES (4, 2024, 3, '2024-03-01', 'Dihapus', 1, 0, '2024-03-02 08:00:00')");
    inventory::AdjustmentPosting posting(db());
    TfrmInvAdjustments* l = list();
    l->show();
    EXPECT_EQ(l->windowTitle(), "Penyesuaian Stok");
    EXPECT_EQ(shown(l), (QStringList{"1", "2", "3"}));
    QStringList captions, cells;
    // The captions, and the cells of the first row (document 1, a transfer from warehouse 2 to
    // warehouse 1), read through the list's model.
    for (int c = 0; c < l->model()->columnCount(); ++c) {
        captions << l->model()->headerData(c, Qt::Horizontal).toString();
        cells << l->model()->data(l->model()->index(0, c)).toString();
    }
    EXPECT_EQ(captions, (QStringList{"Periode", "Tanggal", "Deskripsi", "Gudang", "Dari Gudang", "Posting"}));
    EXPECT_EQ(cells, (QStringList{"3/2024", "10 Mar 24", "Pindah gudang", "Pusat", "Cabang", "Tidak"}));

    // A posted document leaves the list at once, stamped with the clock; its stock stays.
    db().exec(
        "INSERT INTO IHist (ItemID, WarehouseID, GLYear, GLPeriod, TransType, Quantity, AdjustmentID)"
        " VALUES (10002, 2, 2024, 2, 1, -1, 2)");
    l->query().locate("AdjustmentID", 2);
    // Delete asks no question. It stamps DeletedAt with the clock instead of removing the row, so
    // the history count stays at 1.
    l->findChild<QAction*>("mnuDelete")->trigger();
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
    EXPECT_EQ(shown(l), (QStringList{"1", "3"}));
    EXPECT_EQ(scalar("SELECT DeletedAt FROM IAdjust WHERE AdjustmentID = 2"), "2024-03-15 14:05:09");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IHist WHERE AdjustmentID = 2"), 1);

    // Ubah without a row is Tambah.
    l->query().close();
    // A condition that matches nothing leaves no current row, so Ubah opens a new document instead
    // of one to edit.
    l->query().setCondition("WHERE 1=2");
    l->query().open();
    l->findChild<QAction*>("mnuEdit")->trigger();
    auto* editor = ui::WindowRegistry::instance().find<TfrmInvAdjustment>("frmInvAdjustment");
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isNewDocument());
    editor->close();
}

TEST_F(InvAdjustmentsTest, TheFilterChoosesByWarehouseAndPostingAndNeverShowsDeletedDocuments)
{
    // Deleted documents in both warehouses, posted and unposted, so that every filter case can
    // check that deleted rows stay out.
    db().exec(
        "INSERT INTO IAdjust (AdjustmentID, GLYear, GLPeriod, AdjDate, AdjDescription, WarehouseID, Posted,"
        " DeletedAt) VALUES (4, 2024, 3, '2024-03-01', 'Dihapus', 1, 0, '2024-03-02 08:00:00'),"
        " (5, 2024, 3, '2024-03-01', 'Dihapus', 2, 1, '2024-03-02 08:00:00')");
    TfrmInvAdjustments* l = list();
    auto* f = filter();
    EXPECT_EQ(f->windowTitle(), "Filter Penyesuaian Persediaan");
    struct Case {
        int warehouse;
        QRadioButton* posted;
        bool reset;
        QString condition;
        QStringList rows;
    } cases[] = {
        {1, f->optPostedAll, false, "WHERE (I.WarehouseID = :fWarehouseID) AND (I.DeletedAt IS NULL)", {"1", "3"}},
        {0, f->optPostedYes, false, "WHERE (Posted = 1) AND (I.DeletedAt IS NULL)", {"2"}},
        {1,
         f->optPostedNo,
         false,
         "WHERE (I.WarehouseID = :fWarehouseID) AND (Posted <> 1) AND (I.DeletedAt IS NULL)",
         {"1", "3"}},
        {2, f->optPostedYes, true, "WHERE I.DeletedAt IS NULL", {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition.toStdString());
        applyFilter(l, c.warehouse, c.posted, c.reset);
        EXPECT_EQ(l->query().condition(), c.condition);
        EXPECT_EQ(shown(l), c.rows);
        EXPECT_EQ(l->windowTitle(), c.reset ? "Penyesuaian Stok" : "Penyesuaian Stok (Filter)");
        // The filter dialog remembers the warehouse until Reset clears it to 0.
        EXPECT_EQ(f->WarehouseID(), c.reset ? 0 : c.warehouse);
    }

    // The main menu opens the list again without its filter, still without deleted documents.
    applyFilter(l, 2, f->optPostedAll);
    // The callback given to the opener answers true to every call, and opening returns the
    // existing list instance, now without its filter.
    core::ModuleOpener opener([](const QString&, const QString&) { return true; });
    ASSERT_EQ(opener.open(*core::moduleEntry("mnuAdjustmentsClick")), l);
    EXPECT_EQ(l->windowTitle(), "Penyesuaian Stok");
    EXPECT_EQ(shown(l), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(f->WarehouseID(), 0);
}

TEST_F(InvAdjustmentsTest, ThePrintHoldsTheListsRowsAsFilteredAndOrdered)
{
    TfrmInvAdjustments* l = list();
    applyFilter(l, 1, filter()->optPostedAll);
    // The print is built from the list's own statement and parameters, so it holds the filtered
    // rows (warehouse 1: documents 1 and 3) in the list's order.
    TrptInvAdjustments print(db(), l->listStatement(), l->listParameters(), false);
    const report::Document doc = print.render();
    const report::Page& page = doc.pages.at(0);
    EXPECT_EQ(page.texts("title"), QStringList{"Penyesuaian Persediaan"});
    EXPECT_EQ(page.texts("Periodppyyyy"), (QStringList{"3/2024", "12/2023"}));
    EXPECT_EQ(page.texts("AdjDescription"), (QStringList{"Pindah gudang", "Saldo Awal Persediaan"}));
    // Dates are printed with Indonesian month abbreviations, "Des" for December.
    EXPECT_EQ(page.texts("AdjDate"), (QStringList{"10 Mar 24", "31 Des 23"}));
    EXPECT_EQ(page.texts("WarehouseName"), (QStringList{"Pusat", "Pusat"}));
    EXPECT_EQ(page.texts("Posted"), (QStringList{"Tidak", "Tidak"}));
    for (const char* caption : {"Periode", "Deskripsi", "Tanggal", "Gudang", "Posting"})
        EXPECT_TRUE(page.hasText(caption));
}

// Closing the list offers the posting while documents wait; "&Posting..." runs it always.
TEST_F(InvAdjustmentsTest, ClosingTheListOffersThePosting)
{
    // Documents 1 and 3 wait for posting, so closing the list opens the posting dialog with a
    // count of 2.
    TfrmInvAdjustments* l = list();
    l->show();
    testing_support::ModalScript script;
    script.then<TfrmInvAdjustmentsPost>("frmInvAdjustmentsPost", [](TfrmInvAdjustmentsPost& d) {
        EXPECT_EQ(d.lblRecordCount->text(), "2 penyesuaian yang akan diposting");
        d.btnOK->click();
    });
    l->close();
    EXPECT_TRUE(script.done()) << script.pending().join(',').toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IAdjust WHERE Posted = 1"), 3);
    // The balances trace as: document 3 puts 10 of 10000 and 4 of 10001 into warehouse 1, and the
    // transfer adds 5 and -2.5 there and takes the same out of warehouse 2, giving 15 and 1.5 in
    // warehouse 1 and -5 and 2.5 in warehouse 2.
    EXPECT_EQ(testing_support::rowsAsText(db(), {"SELECT ItemID, WarehouseID, QtyOnHand FROM IBalance ORDER BY 1, 2"}),
              (QStringList{"10000|1|15", "10000|2|-5", "10001|1|1.5", "10001|2|2.5"}));
    {
        // With nothing left to post, a second close must not stall on any modal dialog.
        testing_support::ModalScript none;
        l->show();
        l->close();
        EXPECT_FALSE(none.stalled());
    }
}

// ---------------------------------------------------------------------------------------
// Opening stock

TEST_F(InvAdjustmentsTest, OpeningStockStartsAtTheEndOfThePeriodBeforeTheWorkingOne)
{
    struct Case {
        QDate today;
        int defaultYear, defaultPeriod;
        int year, period;
        QDate date;
    } cases[] = {
        {QDate(2025, 3, 15), 0, 0, 2025, 2, QDate(2025, 2, 28)},
        {QDate(2025, 1, 10), 0, 0, 2024, 12, QDate(2024, 12, 31)},
        {QDate(2025, 3, 15), 2024, 5, 2024, 4, QDate(2024, 4, 30)},
        {QDate(2025, 3, 15), 2024, 1, 2023, 12, QDate(2023, 12, 31)},
        {QDate(2024, 3, 10), 2023, 0, 2023, 2, QDate(2023, 2, 28)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString().toStdString());
        const inventory::OpeningStockStart s = inventory::openingStockStart(c.defaultYear, c.defaultPeriod, c.today);
        EXPECT_EQ(s.GLYear, c.year);
        EXPECT_EQ(s.GLPeriod, c.period);
        EXPECT_EQ(s.AdjDate, c.date);
    }

    // The editor's new document: opening stock, its fixed description, a cost on each line.
    db().exec("UPDATE Company SET DefaultPeriodYYYY = 2024, DefaultPeriodPP = 1, FiscalYear = 2023");
    QPointer<TfrmInvAdjustment> editor = openEditor(std::nullopt, true);
    EXPECT_EQ(editor->windowTitle(), "Saldo Awal Persediaan");
    EXPECT_FALSE(editor->editAdjDescription->isVisible());
    // Opening stock has no source warehouse, so the from-warehouse combo is never created.
    EXPECT_EQ(editor->cboFromWarehouse, nullptr);
    EXPECT_EQ(editor->findChild<QAction*>("mnuNew")->text(), "New");
    QStringList captions;
    for (int c = 0; c < 4; ++c)
        captions << editor->findChild<QTableView*>("DBGrid1")->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"Jumlah", "Harga", "No. Item", "Deskripsi"}));
    setHeader(editor, "WarehouseID", 2);
    // Costs are typed per line. The grid shows 1,250.50 and 0.1234, and below they are stored
    // scaled by 10000: 1250.5 gives 12505000 and 0.1234 gives 1234.
    addLine(editor, "6", 10001, "1250.5");
    addLine(editor, "1", 10000, "0.1234");
    const QAbstractItemModel* model = editor->findChild<QTableView*>("DBGrid1")->model();
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), "1,250.50");
    EXPECT_EQ(model->data(model->index(1, 1)).toString(), "0.1234");
    click(editor, "btnOK");
    settle();
    ASSERT_TRUE(editor.isNull()) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(testing_support::rowsAsText(
                  db(), {"SELECT GLYear, GLPeriod, AdjDate, AdjDescription, WarehouseID,"
                         " FromWarehouseID, IsBalance FROM IAdjust WHERE AdjustmentID = 0",
                         "SELECT ItemID, Quantity, UnitCost FROM IAdjDet WHERE AdjustmentID = 0 ORDER BY Seq"}),
              (QStringList{"2023|12|2023-12-31|Saldo Awal Persediaan|2||1", "10001|6|12505000", "10000|1|1234"}));
}

// The opening stock list: live opening stock only; deleting removes the document with its
// lines, a posted one is refused; its posting writes the unit costs into the history.
TEST_F(InvAdjustmentsTest, OpeningStockIsListedDeletedAndPostedOnItsOwn)
{
    // Opening stock documents: 4 is live and unposted, 5 is deleted, and 6 is posted; each live
    // one has a line.
    db().exec(
        "INSERT INTO IAdjust (AdjustmentID, GLYear, GLPeriod, AdjDate, AdjDescription, WarehouseID, Posted,"
        " IsBalance, DeletedAt) VALUES (4, 2023, 12, '2023-12-31', 'Saldo Awal Persediaan', 2, 0, 1, NULL),"
        " (5, 2023, 12, '2023-12-31', 'Saldo Awal Persediaan', 2, 0, 1, '2024-01-02 08:00:00'),"
        " (6, 2023, 12, '2023-12-31', 'Saldo Awal Persediaan', 2, 1, 1, NULL);"
        "INSERT INTO IAdjDet (AdjustmentID, Seq, ItemID, Quantity, UnitCost) VALUES (4, 1, 10002, 1, 500),"
        " (6, 1, 10002, 2, 700)");
    TfrmInvAdjustments* l = list(true);
    l->show();
    EXPECT_EQ(l->windowTitle(), "Saldo Awal Persediaan");
    // Only live opening stock is listed, highest identifier first; adjustments 1 and 2 stay out.
    EXPECT_EQ(shown(l), (QStringList{"6", "4", "3"}));
    EXPECT_EQ(l->model()->columnCount(), 5);
    EXPECT_FALSE(l->findChild<QAction*>("mnuFilter")->isVisible());
    EXPECT_FALSE(l->findChild<QAction*>("mnuPrint")->isVisible());

    l->query().locate("AdjustmentID", 6);
    l->findChild<QAction*>("mnuDelete")->trigger();
    // A posted opening stock cannot be deleted, and its line stays.
    EXPECT_EQ(messageTexts(), QStringList{"Tidak dapat menghapus saldo awal persediaan...\rData telah diposting."});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IAdjDet WHERE AdjustmentID = 6"), 1);
    prompter.messages.clear();
    l->query().locate("AdjustmentID", 4);
    // An unposted opening stock is deleted without a question, header and lines removed from the
    // tables rather than stamped.
    l->findChild<QAction*>("mnuDelete")->trigger();
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
    EXPECT_EQ(shown(l), (QStringList{"6", "3"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IAdjust WHERE AdjustmentID = 4"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IAdjDet WHERE AdjustmentID = 4"), 0);

    testing_support::ModalScript script;
    script.then<TfrmInvAdjustmentsPost>("frmInvAdjustmentsBalancePost", [](TfrmInvAdjustmentsPost& d) {
        EXPECT_EQ(d.windowTitle(), "Posting Saldo Awal Persediaan");
        // Only document 3 waits: 4 was deleted, 5 is deleted and 6 is posted.
        EXPECT_EQ(d.lblRecordCount->text(), "1 saldo awal yang akan diposting");
        d.btnOK->click();
    });
    l->findChild<QAction*>("mnuPost")->trigger();
    EXPECT_TRUE(script.done()) << script.pending().join(',').toStdString();
    // Posting writes each line of document 3 into the history with its unit cost. Adjustment 1
    // stays unposted, because this posting takes only opening stock.
    EXPECT_EQ(
        testing_support::rowsAsText(db(), {"SELECT AdjustmentID, ItemID, WarehouseID, Quantity, UnitCost FROM IHist"
                                           " ORDER BY IHistID"}),
        (QStringList{"3|10000|1|10|125000", "3|10001|1|4|80000"}));
    EXPECT_EQ(scalar("SELECT Posted FROM IAdjust WHERE AdjustmentID = 1"), 0);

    // The main menu's reset line keeps deleted documents out as well.
    core::ModuleOpener opener([](const QString&, const QString&) { return true; });
    // The list is marked as filtered, so reopening it from the main menu goes through the reset,
    // which must still keep deleted document 5 out.
    l->setFilterChecked(true);
    ASSERT_EQ(opener.open(*core::moduleEntry("mnuInputStockClick")), l);
    EXPECT_EQ(shown(l), (QStringList{"6", "3"}));
}
