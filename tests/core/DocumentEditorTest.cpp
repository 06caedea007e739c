/*
 * Tests the shared document editor through TestJV, a journal-voucher editor with four bound header
 * edits, a lines grid and overridden hooks for the period test, line checks, the posted message
 * and the Delete key. The fixture seeds lines for vouchers 1 and 2, opens an editor on a new or
 * stored voucher, types into edits and appends lines. settle() flushes deferred deletes, so a
 * QPointer that turns null proves the window was destroyed. Each test drives buttons, keys and
 * queued prompter answers, then checks the recorded messages, the focus and row snapshots taken
 * before and after.
 */
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "core/DocumentEditor.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Formats.h"
#include "platform/ui/WindowFixture.h"

using namespace window_testing;

namespace {

// A period rule for the tests: the verdict is looked up by period number.
enum class Verdict { Pass, Warn, Refuse };
// The verdict and message handed to PeriodTest; a default-constructed one is Pass with an empty
// message, used for any period that has no rule.
struct PeriodCheck {
    Verdict verdict = Verdict::Pass;
    QString message;
};

class TestJV : public core::DocumentEditor {
public:
    // The settings are built by an immediately invoked lambda so that they exist before the base
    // constructor runs, ahead of the body that builds the widgets.
    explicit TestJV(db::Database& db)
        : core::DocumentEditor(db, [] {
              ui::EditorSettings s;
              s.instanceName = "frmTestJV";
              s.headerSql = {"SELECT *", "FROM JV", "WHERE 1=2"};
              s.keyField = "JVID";
              s.listWindow = "frmTestJVs";
              s.messages.duplicate = "No Jurnal sudah ada pada periode ini";
              s.messages.changed = "Tidak dapat menambah atau mengubah jurnal...\rData telah diubah atau dihapus "
                                   "sejak terakhir data ditampilkan.";
              s.messages.prefix = "Tidak dapat menambah atau mengubah jurnal...";
              s.rowsShown = 10;
              return s;
          }())
    {
        setWindowTitle("Jurnal Umum");
        // The edits are parented to headerPanel(), so they are destroyed with the editor; each
        // bindEdit below ties one of them to a header field.
        editNumber = new QLineEdit(headerPanel());
        editYear = new QLineEdit(headerPanel());
        editPeriod = new QLineEdit(headerPanel());
        editDescription = new QLineEdit(headerPanel());
        auto* form = new QFormLayout(headerPanel());
        form->addRow("No. JV", editNumber);
        form->addRow("Tahun", editYear);
        form->addRow("Periode", editPeriod);
        form->addRow("Deskripsi", editDescription);
        bindEdit(editNumber, "JVNumber");
        bindEdit(editYear, "GLYear");
        bindEdit(editPeriod, "GLPeriod");
        bindEdit(editDescription, "TransDescription");

        // The lines query takes the voucher's JVID as its parameter; the SaveWrites test expects
        // Seq to continue from the highest stored line when new lines are added.
        db::Query& l = addLines({"SELECT *", "FROM JVDet", "WHERE JVID = :JVID", "ORDER BY Seq"}, "JVID", "Seq");
        // With this format, typing "75.5" is stored as 755000 (see the SaveWrites test), so the
        // amount column holds four decimal places.
        l.declareField("GLAmount").setDisplayFormat(ui::MoneyFormat).setEditFormat("0.00#");
        // The column order matters: amount is column 0, account column 1 and Sub1 column 2, which
        // lineDeleteKey and focusLines(1, ...) rely on.
        linesModel()->addColumn("GLAmount", "Jumlah", 90);
        linesModel()->addColumn("GLAccountID", "Kode Akun", 70);
        linesModel()->addColumn("SubAccount1ID", "Sub1", 50);

        // Added with +=, on top of the base's own handlers. Every new voucher gets JVID 10 in 2025
        // period 4, which is why tests clear JVID 10 between cases and set periodRule[4].
        header().onNewRecord += [](db::Dataset& ds) {
            ds.setValue("JVID", 10);
            ds.setValue("JVNumber", 1010);
            ds.setValue("GLYear", 2025);
            ds.setValue("GLPeriod", 4);
            ds.setValue("Source", "GL");
            ds.setValue("TransType", "JV");
            ds.setValue("Posted", false);
            ds.setValue("AutoReverse", false);
        };
        // After the duplicate-number refusal, focus returns here (checked in AFailedSave).
        setDuplicateFocus(editNumber);
        // Shift+Tab from the lines grid lands on this edit (checked at the end of
        // TheLinesGridKeys).
        setLastHeaderEdit(editDescription);
    }

    // Maps a period number to its rule; while it is empty, every period passes.
    std::map<int, PeriodCheck> periodRule;

    QLineEdit* editNumber;
    QLineEdit* editYear;
    QLineEdit* editPeriod;
    QLineEdit* editDescription;

protected:
    void headerBeforePost() override
    {
        // Reads the period currently in the header buffer, so a period typed into the edit is the
        // one tested.
        const auto rule = periodRule.find(int(header().asInt("GLPeriod")));
        // editPeriod is the focus target: a refusal, or Cancel to a warning, leaves the user on
        // the period edit.
        PeriodTest(rule == periodRule.end() ? PeriodCheck{} : rule->second, editPeriod);
    }
    void lineBeforePost(db::Dataset& ds) override
    {
        // Before throwing, the grid is moved to the account column (1), so the refusal leaves the
        // user on the missing value.
        if (ds.isNull("GLAccountID")) {
            focusLines(1, false);
            throw std::runtime_error("Data 'Kode Akun' harus diisi...\rLakukan perubahan atau tekan Esc untuk membatalkan");
        }
    }
    QString postedMessage() const override { return "Posting jurnal tidak dapat diubah..."; }
    // Only columns 1 and 2 are cleared; Delete on the amount column (0) changes nothing.
    void lineDeleteKey(int column) override
    {
        if (column == 1) lines()->clearValue("GLAccountID");
        if (column == 2) lines()->clearValue("SubAccount1ID");
    }
};

class DocumentEditorTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // Each voucher gets two lines that sum to zero. A reopened voucher 1 therefore shows 4
        // lines after addLine is called twice.
        db->exec(
            "INSERT INTO JVDet (JVID, Seq, GLAccountID, GLAmount) VALUES"
            " (1, 1, 1, 1500000), (1, 2, 5, -1500000), (2, 1, 3, 2000000), (2, 2, 5, -2000000)");
    }

    // Every row of the voucher tables, to see that nothing was written.
    QStringList fileRows()
    {
        // Snapshots both voucher tables in key order, so any write, even to a single line, changes
        // the result.
        return testing_support::rowsAsText(*db, {"SELECT * FROM JV ORDER BY JVID", "SELECT * FROM JVDet ORDER BY JVID, Seq"});
    }

    // A null key opens a new voucher; otherwise openRecord must succeed. Callers hold the result
    // in a QPointer because closing deletes the window later.
    TestJV* openEditor(const QVariant& key = {})
    {
        auto* editor = new TestJV(*db);
        if (key.isNull()) editor->openNew();
        else EXPECT_TRUE(editor->openRecord(key));
        editor->show();
        return editor;
    }

    static void type(QLineEdit* edit, const QString& text)
    {
        // selectAll makes the typed text replace the old value, and Return commits it to the bound
        // field.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    void addLine(TestJV* editor, const char* amount, int account)
    {
        db::Query& l = *editor->lines();
        l.append();
        // The amount goes in as text so the field's edit format parses it, as a user's typing
        // would be parsed.
        ui::setFieldText(l, "GLAmount", amount);
        l.setValue("GLAccountID", account);
    }

    // Only DeferredDelete events are delivered, enough for a closed editor to be destroyed without
    // running other queued work.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(DocumentEditorTest, CancelLeavesTheFileAsItWas)
{
    const QStringList before = fileRows();
    QPointer<TestJV> editor = openEditor(1);
    type(editor->editDescription, "Diubah");
    addLine(editor, "25", 2);
    editor->lines()->first();
    // Removing a stored line as well checks that Cancel also undoes deletions, not just additions
    // and edits.
    editor->lines()->remove();
    editor->findChild<QPushButton*>("btnCancel")->click();
    settle();
    EXPECT_TRUE(editor.isNull());

    editor = openEditor();
    type(editor->editDescription, "Baru");
    addLine(editor, "10", 1);
    editor->findChild<QPushButton*>("btnCancel")->click();
    settle();
    EXPECT_TRUE(editor.isNull());
    // Both the stored and the new voucher are cancelled, so the tables must match the snapshot
    // exactly, with no prompt shown.
    EXPECT_EQ(fileRows(), before);
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
}

TEST_F(DocumentEditorTest, SaveWritesHeaderAndLinesTogetherAndRepositionsTheList)
{
    TestJVs list(*db);
    ui::WindowRegistry::instance().add(&list, "frmTestJVs");
    QPointer<TestJV> editor = openEditor();
    type(editor->editDescription, "Pembelian ATK");
    addLine(editor, "75.5", 2);
    addLine(editor, "-75.5", 5);
    editor->findChild<QPushButton*>("btnOK")->click();
    settle();
    EXPECT_TRUE(editor.isNull()) << prompter.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT UpdateNo FROM JV WHERE JVID = 10 AND TransDescription = 'Pembelian ATK'"), 1);
    auto st = db->prepare("SELECT group_concat(Seq || ':' || GLAmount, ',') FROM JVDet WHERE JVID = 10");
    ASSERT_TRUE(st.step());
    // 75.5 becomes 755000 and the two lines get Seq 1 and 2 in the order they were appended.
    EXPECT_EQ(st.getText(0), "1:755000,2:-755000");
    EXPECT_EQ(list.query().asInt("JVID"), 10);

    // A stored voucher: its UpdateNo rises by one at each save, its new lines follow the last.
    editor = openEditor(10);
    // Voucher 10 was saved with Seq 1 and 2, so the next line number is 2 + 1 = 3.
    EXPECT_EQ(editor->NextDetailLineNo, 3);
    addLine(editor, "1", 3);
    addLine(editor, "-1", 4);
    editor->findChild<QPushButton*>("btnOK")->click();
    settle();
    EXPECT_EQ(scalar("SELECT UpdateNo FROM JV WHERE JVID = 10"), 2);
    EXPECT_EQ(scalar("SELECT MAX(Seq) FROM JVDet WHERE JVID = 10"), 4);
}

TEST_F(DocumentEditorTest, AFailedSaveKeepsTheWindowAndEverythingTyped)
{
    struct Case {
        const char* name;
        QVariant key;   // empty: a new voucher
        std::function<void(db::Database&)> meanwhile;
        const char* message;
    };
    const Case cases[] = {
        {"number taken in the period", {}, [](db::Database&) {}, "No Jurnal sudah ada pada periode ini"},
        {"changed by another user", 1,
         [](db::Database& other) {
             other.exec("UPDATE JV SET TransDescription = 'Lain', UpdateNo = UpdateNo + 1 WHERE JVID = 1");
         },
         "Tidak dapat menambah atau mengubah jurnal...\rData telah diubah atau dihapus sejak terakhir data "
         "ditampilkan."},
        {"deleted by another user", 1,
         [](db::Database& other) { other.exec("UPDATE JV SET DeletedAt = '2025-06-01 08:00:00' WHERE JVID = 1"); },
         "Tidak dapat menambah atau mengubah jurnal...\rData telah diubah atau dihapus sejak terakhir data "
         "ditampilkan."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.messages.clear();
        QPointer<TestJV> editor = openEditor(c.key);
        // Only the new-voucher case types a number; the stored cases fail through the other
        // connection's change instead.
        if (c.key.isNull()) type(editor->editNumber, "1003");   // 1003 is in 2025/4 already
        type(editor->editDescription, "Ketikan saya");
        addLine(editor, "12", 2);
        addLine(editor, "-12", 5);
        // The other user's change comes after the editor has read and edited the voucher, so it is
        // only detected at save.
        c.meanwhile(*otherUser());
        // Taken after the other user's change, so the comparison catches only writes made by the
        // failed save.
        const QStringList before = fileRows();

        editor->findChild<QPushButton*>("btnOK")->click();
        settle();
        ASSERT_FALSE(editor.isNull());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(prompter.lastText(), c.message);
        EXPECT_EQ(fileRows(), before);
        EXPECT_EQ(editor->editDescription->text(), "Ketikan saya");
        EXPECT_EQ(editor->header().asString("TransDescription"), "Ketikan saya");
        // The new voucher holds its 2 added lines; voucher 1 holds its 2 seeded lines plus 2
        // added.
        EXPECT_EQ(editor->lines()->recordCount(), c.key.isNull() ? 2 : 4);
        if (c.key.isNull()) {
            EXPECT_EQ(editor->focusWidget(), editor->editNumber);
            // Mended, the same window saves.
            type(editor->editNumber, "1011");
            editor->findChild<QPushButton*>("btnOK")->click();
            settle();
            EXPECT_TRUE(editor.isNull());
            // Once the number is changed to 1011, the same window saves voucher 10 with both typed
            // lines.
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM JVDet WHERE JVID = 10"), 2);
        } else {
            editor->findChild<QPushButton*>("btnCancel")->click();
            settle();
        }
    }
}

TEST_F(DocumentEditorTest, ThePeriodTestRefusesWarnsAndPasses)
{
    struct Case {
        Verdict verdict;
        int answer;   // to the warning
        bool saved;
        const char* error;
    };
    const Case cases[] = {
        {Verdict::Pass, services::mrNone, true, nullptr},
        {Verdict::Refuse, services::mrNone, false, "Periode akuntansi diluar batas \ryang ada pada data \"Perusahaan\""},
        {Verdict::Warn, services::mrOk, true, nullptr},
        {Verdict::Warn, services::mrCancel, false, nullptr},
    };
    const QString warning = "Periode akuntansi berada diluar batas \ryang ada pada data \"Perusahaan\".";
    for (const Case& c : cases) {
        // Merges the verdict and the answer into one traced number so a failing case can be told
        // apart.
        SCOPED_TRACE(int(c.verdict) * 10 + c.answer);
        // Every new voucher is JVID 10, so the previous case's saved voucher is removed first.
        db->exec("DELETE FROM JVDet WHERE JVID = 10; DELETE FROM JV WHERE JVID = 10");
        prompter.messages.clear();
        prompter.answers.clear();
        // An answer is queued only for Warn, the one verdict that asks the user.
        if (c.answer != services::mrNone) prompter.answers = {c.answer};
        QPointer<TestJV> editor = openEditor();
        // Period 4 is the period each new voucher gets from onNewRecord, so this rule is the one
        // applied.
        editor->periodRule[4] = {c.verdict, c.verdict == Verdict::Warn ? warning : QString(c.error)};
        type(editor->editDescription, "Periode");
        addLine(editor, "5", 1);
        addLine(editor, "-5", 2);
        editor->findChild<QPushButton*>("btnOK")->click();
        settle();

        EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV WHERE JVID = 10"), c.saved ? 1 : 0);
        EXPECT_EQ(editor.isNull(), c.saved);
        if (c.verdict == Verdict::Warn) {
            ASSERT_FALSE(prompter.messages.empty());
            const services::MessageRequest& asked = prompter.messages.front();
            EXPECT_EQ(asked.title, "Warning");
            EXPECT_EQ(asked.text, warning);
            // The warning defaults to Cancel, so dismissing it without choosing does not save.
            EXPECT_EQ(asked.defaultResult, services::mrCancel);
        }
        if (c.error) {
            EXPECT_EQ(prompter.lastText(), c.error);
        }
        // A refusal, or Cancel to the warning, says nothing more and waits on the period.
        if (!c.saved) {
            // Exactly one message: the refusal or the warning, with no follow-up error.
            EXPECT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(editor->focusWidget(), editor->editPeriod);
            editor->findChild<QPushButton*>("btnCancel")->click();
            settle();
        }
    }
}

TEST_F(DocumentEditorTest, ClosingAsksOnlyWhenThereIsSomethingToKeep)
{
    struct Case {
        const char* name;
        bool change;
        int answer;
        bool closed;
        int rowsOfVoucher;
    };
    const Case cases[] = {
        {"untouched new voucher", false, services::mrNone, true, 0},
        {"Yes saves", true, services::mrYes, true, 1},
        {"No discards", true, services::mrNo, true, 0},
        {"Cancel keeps the window", true, services::mrCancel, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->exec("DELETE FROM JVDet WHERE JVID = 10; DELETE FROM JV WHERE JVID = 10");
        prompter.messages.clear();
        if (c.answer != services::mrNone) prompter.answers = {c.answer};
        QPointer<TestJV> editor = openEditor();
        if (c.change) {
            type(editor->editDescription, "Tutup");
            addLine(editor, "3", 1);
            addLine(editor, "-3", 2);
        }
        // Closing a changed editor asks "save changes?", and the queued answer decides: Yes saves,
        // No discards, Cancel keeps the window.
        editor->close();
        settle();
        EXPECT_EQ(editor.isNull(), c.closed);
        // An untouched new voucher closes without asking.
        EXPECT_EQ(prompter.messages.size(), c.change ? 1u : 0u);
        if (c.change) {
            EXPECT_EQ(prompter.messages.front().text, "Simpan perubahan data?");
        }
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV WHERE JVID = 10"), c.rowsOfVoucher);
        if (!c.closed) {
            EXPECT_EQ(editor->editDescription->text(), "Tutup");
            editor->findChild<QPushButton*>("btnCancel")->click();
            settle();
        }
    }
}

TEST_F(DocumentEditorTest, ACompanySwitchAsksTheEditorToClose)
{
    QPointer<TestJV> editor = openEditor(1);
    type(editor->editDescription, "Belum disimpan");
    prompter.answers = {services::mrCancel};
    // An editor that answers Cancel stops the company switch, which throws WindowsStillOpen and
    // leaves the editor open.
    EXPECT_THROW(ui::WindowRegistry::instance().releaseCompanyWindows(), ui::WindowsStillOpen);
    EXPECT_EQ(prompter.lastText(), "Simpan perubahan data?");
    ASSERT_FALSE(editor.isNull());
    prompter.answers = {services::mrNo};
    // Answering No discards the typed description, so the switch goes through and the editor is
    // destroyed.
    ui::WindowRegistry::instance().releaseCompanyWindows();
    settle();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV WHERE TransDescription = 'Belum disimpan'"), 0);
}

// A module's own handler on the header's events comes on top of the base's rules, never in
// place of them: the voucher another user changed is still refused (-4) at save. Assigning a
// handler, which would drop the base's rules, does not compile.
TEST_F(DocumentEditorTest, AModuleHookKeepsTheBaseRules)
{
    // Event only accepts += for added handlers; it cannot be assigned from a std::function, which
    // would replace the base's handlers.
    static_assert(!std::is_assignable_v<db::Event<db::Dataset&>&, std::function<void(db::Dataset&)>>);
    QPointer<TestJV> editor = openEditor(1);
    int moduleCalls = 0;
    editor->header().beforePost += [&moduleCalls](db::Dataset& ds) {
        ++moduleCalls;
        ds.setValue("TransDescription", ds.asString("TransDescription").toUpper());
    };
    type(editor->editDescription, "Ketikan saya");
    otherUser()->exec("UPDATE JV SET TransDescription = 'Lain', UpdateNo = UpdateNo + 1 WHERE JVID = 1");
    const QStringList before = fileRows();
    // The module hook runs once, and the base's UpdateNo check still refuses the save with the
    // changed message.
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(moduleCalls, 1);
    EXPECT_EQ(prompter.lastText(), editor->settings().messages.changed);
    EXPECT_EQ(fileRows(), before);

    // Read again, the same window saves with both the base's UpdateNo and the module's rule.
    const qint64 updateNo = scalar("SELECT UpdateNo FROM JV WHERE JVID = 1");
    // Discards the refused edit so that openRecord reads the other user's UpdateNo.
    editor->buffer().cancel();
    ASSERT_TRUE(editor->openRecord(1));
    type(editor->editDescription, "Kedua");
    EXPECT_TRUE(editor->save());
    // The stored description is uppercased by the module hook, and UpdateNo went up by exactly
    // one.
    EXPECT_EQ(scalar("SELECT UpdateNo FROM JV WHERE JVID = 1 AND TransDescription = 'KEDUA'"), updateNo + 1);
    editor->close();
    settle();
}

TEST_F(DocumentEditorTest, APostedDocumentCannotBeChanged)
{
    QPointer<TestJV> editor = openEditor(2);
    // Raw key clicks without Return: the first keystroke on posted voucher 2 is refused, and the
    // header never leaves Browse.
    QTest::keyClicks(editor->editDescription, "x");
    EXPECT_EQ(prompter.lastText(), "Posting jurnal tidak dapat diubah...");
    EXPECT_EQ(editor->header().state(), db::DatasetState::Browse);
    editor->mnuNewClick();
    EXPECT_EQ(editor->lines()->recordCount(), 2);
    editor->close();
    settle();
    EXPECT_TRUE(editor.isNull());
}

TEST_F(DocumentEditorTest, TheLinesGridKeys)
{
    QPointer<TestJV> editor = openEditor(1);
    QTableView* grid = editor->findChild<QTableView*>("DBGrid1");
    editor->activateWindow();
    // Key clicks only reach the grid's cell editors once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    ASSERT_TRUE(grid->hasFocus());
    db::Query& l = *editor->lines();

    // Enter in a cell being typed hands the value over and moves on by one column only.
    QTest::keyClick(grid, Qt::Key_7);
    // Typing a digit opens a cell editor that takes the focus away from the grid.
    QWidget* cellEditor = QApplication::focusWidget();
    ASSERT_NE(cellEditor, grid);
    QTest::keyClick(cellEditor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(l.asMoney("GLAmount"), db::Money::fromUnits(7));
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 1));
    grid->setCurrentIndex(grid->model()->index(0, 0));
    // Page Down in a cell being typed hands the value over and appends a line.
    QTest::keyClick(grid, Qt::Key_8);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    QCoreApplication::processEvents();
    EXPECT_EQ(l.record(0).asMoney("GLAmount"), db::Money::fromUnits(8));
    EXPECT_EQ(l.recordCount(), 3);
    EXPECT_EQ(l.state(), db::DatasetState::Insert);
    // Cancelling the appended line leaves the two stored lines.
    l.cancel();   // the untouched new line goes
    grid->setCurrentIndex(grid->model()->index(0, 0));

    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    // Column 1 is the account column, so lineDeleteKey clears GLAccountID.
    QTest::keyClick(grid, Qt::Key_Delete);   // the account column: clears the account
    EXPECT_TRUE(l.isNull("GLAccountID"));
    l.setValue("GLAccountID", 4);
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Return);   // last column: the next line's first column
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 0));
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Return);
    // On the last line's last column, Return appends a line and moves to its first cell, row 2.
    QTest::keyClick(grid, Qt::Key_Return);   // past the last line: a new line
    EXPECT_EQ(l.recordCount(), 3);
    EXPECT_EQ(l.state(), db::DatasetState::Insert);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(2, 0));

    // A line without an account is refused with the kind's message, the grid on the account.
    QTest::keyClick(grid, Qt::Key_PageDown);
    EXPECT_EQ(l.recordCount(), 3);   // the untouched new line is dropped, no other added
    ui::setFieldText(l, "GLAmount", "9");
    QTest::keyClick(grid, Qt::Key_PageDown);
    EXPECT_EQ(prompter.lastText(),
              "Data 'Kode Akun' harus diisi...\rLakukan perubahan atau tekan Esc untuk membatalkan");
    // The grid sits on column 1, where lineBeforePost's focusLines(1, false) moved it.
    EXPECT_EQ(grid->currentIndex().column(), 1);
    l.setValue("GLAccountID", 3);
    QTest::keyClick(grid, Qt::Key_PageDown);   // stored in memory; a new line follows
    EXPECT_EQ(l.recordCount(), 4);
    // The accepted line gets Seq 3, following the two stored lines.
    EXPECT_EQ(l.record(2).asInt("Seq"), 3);

    // Ctrl+Delete removes the current line, here the new one PageDown appended.
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);   // the new line goes
    EXPECT_EQ(l.recordCount(), 3);
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(editor->editDescription->hasFocus());
    editor->findChild<QPushButton*>("btnCancel")->click();
    settle();
}

TEST_F(DocumentEditorTest, TheListOpensTheEditorOnEnterAndDoubleClickNewWhenEmpty)
{
    TestJVs list(*db);
    QPointer<TestJV> opened;
    // The factory records each editor it builds, so the test can check which voucher was opened.
    list.editorFactory = [&] { return opened = new TestJV(*db); };
    list.show();
    ASSERT_TRUE(list.query().locate("JVNumber", 1002));
    QTest::keyClick(list.grid(), Qt::Key_Return);
    ASSERT_FALSE(opened.isNull());
    EXPECT_EQ(opened->header().asInt("JVID"), 2);
    EXPECT_TRUE(opened->isVisible());
    opened->close();
    settle();

    // With every voucher marked deleted, the refreshed list is empty, and a double-click opens a
    // new voucher instead.
    db->exec("UPDATE JV SET DeletedAt = '2025-06-01 00:00:00'");
    list.mnuRefreshClick();
    QTest::mouseDClick(list.grid()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_FALSE(opened.isNull());
    EXPECT_TRUE(opened->isNewDocument());
    opened->close();
    settle();
}

}  // namespace
