// The statement designer and the wizard's statement page, on a small chart: edits stay in
// memory until "&Simpan", which writes in one transaction; "&Batal" writes nothing.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "LedgerFixture.h"
#include "ledger/FStmtListPage.h"
#include "ledger/FStmtStore.h"
#include "ledger/FinancialStmtForm.h"
#include "ledger/GLAccountSearchForm.h"
#include "ledger/GLReportsForm.h"
#include "platform/services/Prompter.h"
#include "support/TestDoubles.h"

using namespace ledger;

namespace {

// Fixture. Each test starts from a chart of five accounts, one for each AccountType 1 to 5, with
// statement 0 auto-created as an income statement. `stored` keeps that statement as loaded, so
// tests can show that cancelled or failed edits left the database unchanged.
class FinancialStmtForm : public ledger_test::LedgerFile {
protected:
    void SetUp() override
    {
        LedgerFile::SetUp();
        exec(
            "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES "
            "(1, '1100', 'Kas', 1), (2, '2100', 'Hutang', 2), (3, '4100', 'Penjualan', 3), (4, '6100', 'Gaji', 4),"
            "(5, '3100', 'Modal', 5)");
        openAsProgram(clock, 2024, 2024, 1);
        autoCreateFStmt(session(), FStmtKind::IncomeStatement, QStringLiteral("Laba Rugi: Perbandingan tahun"));
        // The snapshot is taken before any designer opens, so a later comparison with it catches
        // any write at all.
        stored = *loadFStmt(session(), 0);
    }
    void TearDown() override
    {
        // Windows a test leaves open are deleted here before closeProgram, so none outlives the
        // program. Examples are the designer after a failed assertion or the one left open by the
        // Enter test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmFinancialStmt*>(w) || qobject_cast<TfrmGLReports*>(w)) delete w;
        closeProgram();
    }
    // The forms and the store functions all get this same database, so what a form saves is what
    // loadFStmt reads back.
    static db::Database& session() { return *core::Session::current().database(); }

    // Answers the automatic creation's dialog with the given choice.
    static void autoCreate(TfrmFinancialStmt& designer, bool balance)
    {
        // The zero-delay timer fires inside the modal loop that btnAutoCreateClick starts, since
        // that call would otherwise block. ASSERT_NE inside the lambda returns only from the
        // lambda.
        QTimer::singleShot(0, [balance] {
            auto* dialog = qobject_cast<TfrmFinancialStmtAuto*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            (balance ? dialog->optBalanceSheet : dialog->optIncomeStmt)->setChecked(true);
            dialog->btnOK->click();
        });
        designer.btnAutoCreateClick();
    }

    // Chooses the total line `heading` in the membership cell `row`, as the pick list does.
    static void chooseTotal(TfrmFinancialStmt& designer, int row, const QString& heading)
    {
        QTableWidget* grid = designer.gridTotals;
        // The pick list is the column-0 delegate's combo box, so an editor is opened on the cell
        // before it is looked for.
        grid->setCurrentCell(row, 0);
        grid->edit(grid->model()->index(row, 0));
        auto* box = grid->findChild<QComboBox*>();
        ASSERT_NE(box, nullptr);
        // If `heading` is not listed, findText gives -1 and the box is left with no selection.
        box->setCurrentIndex(box->findText(heading));
        // Emitting commitData and then closeEditor mimics the delegate after a user choice. The
        // value is written to the model first, then the editor closes and the row's handlers run.
        emit grid->itemDelegateForColumn(0)->commitData(box);
        emit grid->itemDelegateForColumn(0)->closeEditor(box);
        QCoreApplication::processEvents();
    }

    static void typeKey(QWidget* w, char key)
    {
        // Processing events after each key lets the grid's key handling finish before the next key
        // or check. This matters when a key cycles the type column.
        QTest::keyClick(w, key);
        QCoreApplication::processEvents();
    }

    // A fixed clock keeps any time-dependent behaviour the same on every run.
    db::FixedClock clock{QDateTime(QDate(2024, 2, 10), QTime(9, 0))};
    // Tests set `answers` before an action that asks a question, then read `messages` and lastText
    // to check what was asked.
    services::ScriptedPrompter prompter;
    FStmtStatement stored;
};

TEST_F(FinancialStmtForm, CancelAfterEditsAndAutomaticCreationLeavesTheStoredStatementAsItWas)
{
    // Opens statement 0 as a top-level window. Its title comes from the stored statement title,
    // and its nine lines from the fixture.
    auto* designer = new TfrmFinancialStmt(session(), 0);
    designer->show();
    EXPECT_EQ(designer->windowTitle(), QStringLiteral("Laba/Rugi"));
    EXPECT_EQ(designer->DBGrid1->rowCount(), 9);
    QTest::keyClicks(designer->editStmtTitle, QStringLiteral(" 2024"));
    // Edits to the title, a deletion and a move all come before the automatic creation. A later
    // match with `stored` therefore shows that none of them was written.
    designer->selectLine(2);
    designer->popDeleteClick();
    designer->btnDownClick();
    prompter.answers = {services::mrOk};  // "Buat Otomatis akan mengganti baris laporan sebelumnya."
    autoCreate(*designer, true);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Buat Otomatis akan mengganti baris laporan sebelumnya."));
    EXPECT_EQ(designer->editStmtTitle->text(), QStringLiteral("Neraca"));
    EXPECT_EQ(designer->cboColumnFormat->currentText(), QStringLiteral("Neraca: Standar"));

    // The QPointer becomes null once the window is destroyed. Sending the DeferredDelete events
    // runs any pending deleteLater, so `alive` shows whether "&Batal" actually closed the window.
    QPointer<TfrmFinancialStmt> alive(designer);
    designer->btnCancel->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    // The stored statement equals the snapshot, so neither the manual edits nor the balance sheet
    // built by the automatic creation reached the database.
    EXPECT_EQ(*loadFStmt(session(), 0), stored);
    EXPECT_EQ(prompter.messages.size(), 1u);  // no close question after "&Batal"
}

TEST_F(FinancialStmtForm, TheDialogProposesTheKindOfTheStatementsFormat)
{
    // In these cases a format text starting "Neraca" preselects the balance sheet. Every other
    // text, including an empty one, preselects the income statement.
    EXPECT_TRUE(TfrmFinancialStmtAuto(QStringLiteral("Neraca: Compare year")).optBalanceSheet->isChecked());
    EXPECT_TRUE(TfrmFinancialStmtAuto(QStringLiteral("Laba Rugi: Standar")).optIncomeStmt->isChecked());
    EXPECT_TRUE(TfrmFinancialStmtAuto(QString()).optIncomeStmt->isChecked());
}

TEST_F(FinancialStmtForm, ANewStatementIsBuiltInTheGridsAndSavedWhole)
{
    TfrmGLReports wizard(session());
    // The statement page's Add opens an empty designer and returns it, without a stored id.
    TfrmFinancialStmt* designer = wizard.PanelStmts->btnAddClick();
    ASSERT_NE(designer, nullptr);
    EXPECT_EQ(designer->windowTitle(), QStringLiteral("Laporan Keuangan Baru"));
    QTest::keyClicks(designer->editStmtTitle, QStringLiteral("Ringkas"));
    designer->cboColumnFormat->setCurrentIndex(6);
    // setCurrentIndex alone does not emit activated, so the signal is sent by hand the way a
    // user's choice would send it. Index 6 is checked below as FStmtFormat::BalanceCompareBudget.
    emit designer->cboColumnFormat->activated(6);

    // A detail line typed "d" twice in the type column is a revenue detail; a "t" line a total.
    designer->popNewClick();
    designer->DBGrid1->item(0, 0)->setText(QStringLiteral("Penjualan"));
    designer->DBGrid1->setCurrentCell(0, 1);
    typeKey(designer->DBGrid1, 'd');
    typeKey(designer->DBGrid1, 'd');
    EXPECT_EQ(designer->DBGrid1->item(0, 1)->text(), QStringLiteral("Detail Pendapatan"));
    designer->popNewClick();
    designer->DBGrid1->item(1, 0)->setText(QStringLiteral("Jumlah"));
    designer->DBGrid1->setCurrentCell(1, 1);
    typeKey(designer->DBGrid1, 't');
    EXPECT_FALSE(designer->GroupBox1->isVisibleTo(designer));  // totals hold no ranges

    designer->selectLine(1);
    EXPECT_TRUE(designer->GroupBox1->isVisibleTo(designer));
    EXPECT_EQ(designer->lblLineHeading->text(), QStringLiteral("Penjualan"));
    designer->popAccountsNewClick();
    designer->gridAccounts->item(0, 1)->setText(QStringLiteral("4199"));  // "Ke" before "Dari": refused
    EXPECT_TRUE(prompter.lastText().startsWith(QStringLiteral("Data 'Dari Akun' harus diisi...")));
    // Once "Dari" holds 4100, the same "Ke" value that was refused before is accepted.
    designer->gridAccounts->item(0, 0)->setText(QStringLiteral("4100"));
    designer->gridAccounts->item(0, 1)->setText(QStringLiteral("4199"));
    designer->popTotalsNewClick();
    chooseTotal(*designer, 0, QStringLiteral("Jumlah"));
    designer->popTotalsNewClick();  // a row left without a total is not kept
    designer->selectLine(2);

    designer->btnOK->click();
    // Runs the closed designer's deferred deletion before the page is read, so the page already
    // shows the saved statement.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::optional<int> id = wizard.PanelStmts->currentStmtID();
    ASSERT_TRUE(id);
    EXPECT_EQ(*id, 2);  // 0 and 1 are the standard statements
    EXPECT_EQ(wizard.PanelStmts->currentTitle(), QStringLiteral("Ringkas"));
    const FStmtStatement saved = *loadFStmt(session(), *id);
    EXPECT_EQ(saved.format(), FStmtFormat::BalanceCompareBudget);
    ASSERT_EQ(saved.lines.size(), 2u);
    EXPECT_EQ(saved.lines[0].type, FStmtLineType::DetailRevenue);
    EXPECT_EQ(saved.lines[0].ranges, (std::vector<FStmtRange>{{"4100", "4199"}}));
    EXPECT_EQ(saved.lines[0].totals, std::vector<int>{2});
    EXPECT_EQ(saved.lines[1].type, FStmtLineType::Total);
}

TEST_F(FinancialStmtForm, EnterWalksTheLinesAndAnUnchosenTotalRowGoesWhenTheListIsLeft)
{
    auto* designer = new TfrmFinancialStmt(session(), 0);
    designer->show();
    designer->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(designer));
    QTableWidget* lines = designer->DBGrid1;
    const int count = lines->rowCount();
    lines->setFocus();
    // Starting on the second-to-last line lets two Enters show the move to the next line's first
    // column.
    lines->setCurrentCell(count - 2, 0);
    QTest::keyClick(lines, Qt::Key_Return);
    EXPECT_EQ(lines->currentColumn(), 1);
    QTest::keyClick(lines, Qt::Key_Return);
    EXPECT_EQ(lines->currentRow(), count - 1);
    EXPECT_EQ(lines->currentColumn(), 0);
    // The first Enter goes to the last line's type column. The second one, from there, appends a
    // line instead of moving.
    QTest::keyClick(lines, Qt::Key_Return);
    QTest::keyClick(lines, Qt::Key_Return);  // from the last line: a new one
    EXPECT_EQ(lines->rowCount(), count + 1);
    lines->setCurrentCell(0, 0);
    // Backtab from the first cell leaves the grid for the format box.
    QTest::keyClick(lines, Qt::Key_Backtab);
    EXPECT_TRUE(designer->cboColumnFormat->hasFocus());
    // The current cell is set to (3,1) first, to show that PageDown from the title always lands on
    // row 0, column 0.
    lines->setCurrentCell(3, 1);
    designer->editStmtTitle->setFocus();
    QTest::keyClick(designer->editStmtTitle, Qt::Key_PageDown);
    EXPECT_TRUE(lines->hasFocus());
    EXPECT_EQ(lines->currentRow(), 0);
    EXPECT_EQ(lines->currentColumn(), 0);

    designer->selectLine(2);  // "Penjualan"
    designer->popTotalsNewClick();
    // "Penjualan" already has two totals, so adding one gives three rows, with focus on the new
    // row.
    EXPECT_EQ(designer->gridTotals->rowCount(), 3);
    EXPECT_TRUE(designer->gridTotals->hasFocus());
    designer->editStmtTitle->setFocus();
    // Leaving the totals grid with the new row still unchosen removes it: three rows become two.
    EXPECT_EQ(designer->gridTotals->rowCount(), 2);
}

TEST_F(FinancialStmtForm, AKeyTypedInARangeCellOpensTheAccountPickerSearchingFromIt)
{
    auto* designer = new TfrmFinancialStmt(session(), 0);
    designer->show();
    designer->selectLine(5);  // "Gaji", range 6100
    designer->gridAccounts->setFocus();
    designer->gridAccounts->setCurrentCell(0, 1);
    QString search;
    // Answers the picker's modal loop the same way autoCreate does. `search` records what the
    // picker was opened with.
    QTimer::singleShot(0, [&search] {
        auto* picker = qobject_cast<TfrmGLAccountSearch*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        search = picker->editFindGLAccount->text();
        picker->setGLAccount(QStringLiteral("6100"));
        picker->btnOKClick();
    });
    // Typing a character into a range cell opens the picker with that character already in its
    // search field.
    QTest::keyClick(designer->gridAccounts, '6');
    QCoreApplication::processEvents();
    EXPECT_EQ(search, QStringLiteral("6"));
    // The editor's in-memory statement is checked, not the database, because nothing has been
    // saved. The picked 6100 fills "Ke", so the range reads 6100 to 6100.
    EXPECT_EQ(designer->editor().statement().line(5)->ranges, (std::vector<FStmtRange>{{"6100", "6100"}}));
}

TEST_F(FinancialStmtForm, AFailedSaveKeepsTheWindowAndTheStoredStatement)
{
    // The trigger aborts every insert into FStmtLin, so the save fails while writing lines.
    testing_support::runScript(*db, "CREATE TRIGGER failing BEFORE INSERT ON FStmtLin BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    auto* designer = new TfrmFinancialStmt(session(), 0);
    designer->show();
    designer->selectLine(1);
    designer->btnDownClick();
    designer->btnOK->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(designer->isVisible());
    // The failure is reported in a single message. The window stays open with its edits, and the
    // stored statement still matches the snapshot.
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(*loadFStmt(session(), 0), stored);
}

TEST_F(FinancialStmtForm, ClosingWithChangesAsksWhetherToSave)
{
    struct Case {
        int answer;
        bool closes;
        bool written;
    };
    // Cancel keeps the window open and writes nothing. No closes without writing. Yes saves the
    // typed title "Laba/RugiX" and closes.
    for (const Case c : {Case{services::mrCancel, false, false}, Case{services::mrNo, true, false},
                         Case{services::mrYes, true, true}}) {
        auto* designer = new TfrmFinancialStmt(session(), 0);
        designer->show();
        QTest::keyClicks(designer->editStmtTitle, QStringLiteral("X"));
        QPointer<TfrmFinancialStmt> alive(designer);
        prompter.answers = {c.answer};
        designer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Simpan perubahan data?"));
        EXPECT_EQ(!alive, c.closes);
        EXPECT_EQ(loadFStmt(session(), 0)->title == QStringLiteral("Laba/RugiX"), c.written);
        // This deletes the window that Cancel kept open. For the other cases `alive` is null and
        // deleting null does nothing.
        delete alive.data();
    }
    // A new statement without title or format is dropped without a question.
    prompter.messages.clear();
    // No id means a new statement. With one untyped line and no title or format, there is nothing
    // worth asking about.
    auto* fresh = new TfrmFinancialStmt(session(), std::nullopt);
    fresh->show();
    fresh->popNewClick();
    fresh->close();
    EXPECT_TRUE(prompter.messages.empty());
    // Only statement 0 remains stored, so the dropped statement was never inserted.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FStmt"), 1);
}

TEST_F(FinancialStmtForm, TheWizardsStatementPageDeletesAStatementWithItsRows)
{
    // Adds the balance sheet as statement 1.
    autoCreateFStmt(session(), FStmtKind::BalanceSheet, QStringLiteral("Neraca: Standar"));
    TfrmGLReports wizard(session());
    TFStmtListPage& page = *wizard.PanelStmts;
    ASSERT_EQ(page.grdStmts->rowCount(), 2);
    EXPECT_EQ(page.currentTitle(), QStringLiteral("Laba/Rugi"));  // by title
    // The list is ordered by title, so row 1 holds "Neraca", which is statement 1.
    page.grdStmts->setCurrentCell(1, 0);
    prompter.answers = {services::mrCancel};
    page.btnDeleteClick();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Hapus laporan 'Neraca'?"));
    EXPECT_EQ(page.grdStmts->rowCount(), 2);
    prompter.answers = {services::mrOk};
    page.btnDeleteClick();
    EXPECT_EQ(page.grdStmts->rowCount(), 1);
    // Deleting a statement removes its header, lines, account ranges and total links from all four
    // tables.
    for (const char* table : {"FStmt", "FStmtLin", "FStmtLAc", "FStmtLTo"})
        EXPECT_EQ(scalar(std::string("SELECT COUNT(*) FROM ") + table + " WHERE StmtID = 1"), 0) << table;
    // Statement 0, the other statement, is untouched.
    EXPECT_EQ(*loadFStmt(session(), 0), stored);
}

TEST_F(FinancialStmtForm, BackFromTheIncomeStatementsOptionsShowsTheStatementPage)
{
    {
        TfrmGLReports wizard(session());
        wizard.show();
        wizard.lboReports->setCurrentRow(TfrmGLReports::IncomeStatement);
        wizard.btnNextClick();
        // Chooses "Laba Rugi: Perbandingan periode" as a user would, so the choice can be checked
        // after going back and forward again.
        wizard.cboColumnFormat->setCurrentIndex(1);
        emit wizard.cboColumnFormat->activated(1);
        // Back from the income statement's options goes to the statement page, not to the report
        // list.
        wizard.btnBackClick();
        EXPECT_TRUE(wizard.PanelStmts->isVisible());
        EXPECT_TRUE(wizard.btnBack->isEnabled());
        wizard.btnNextClick();
        EXPECT_TRUE(wizard.PanelOptions->isVisible());
        // Coming forward again shows the chosen statement's title, and the format chosen earlier
        // is still selected.
        EXPECT_EQ(wizard.lblReportTitle->text(), QStringLiteral("Laba/Rugi"));
        EXPECT_EQ(wizard.cboColumnFormat->currentText(), QStringLiteral("Laba Rugi: Perbandingan periode"));
        wizard.btnBackClick();
        // Two Backs: from the options to the statement page, then to the report list.
        wizard.btnBackClick();
        EXPECT_TRUE(wizard.PanelReports->isVisible());
        // The balance sheet's options go straight back to the report list.
        wizard.lboReports->setCurrentRow(TfrmGLReports::BalanceSheet);
        wizard.btnNextClick();
        wizard.btnBackClick();
        EXPECT_TRUE(wizard.PanelReports->isVisible());
    }
}

// Keys as in a dialog: Enter on the report list moves on, Enter on a button presses it, and
// Escape leaves the wizard and the designer (the designer asking about its changes first).
TEST_F(FinancialStmtForm, EnterMovesOnOrPressesAndEscapeLeaves)
{
    TfrmGLReports wizard(session());
    wizard.show();
    wizard.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
    wizard.lboReports->setFocus();
    wizard.lboReports->setCurrentRow(TfrmGLReports::TrialBalance);
    // Enter on the report list acts as Next.
    QTest::keyClick(wizard.lboReports, Qt::Key_Return);
    EXPECT_TRUE(wizard.PanelOptions->isVisible());
    wizard.btnBack->setFocus();
    QTest::keyClick(wizard.btnBack, Qt::Key_Return);
    EXPECT_TRUE(wizard.PanelReports->isVisible());

    TfrmFinancialStmt* designer = wizard.PanelStmts->btnAddClick();
    ASSERT_NE(designer, nullptr);
    designer->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(designer));
    QTest::keyClicks(designer->editStmtTitle, QStringLiteral("Ringkas"));
    prompter.answers = {services::mrCancel};
    // Escape acts like closing the designer, so unsaved edits raise the save question. Cancel
    // keeps the window open.
    QTest::keyClick(designer->editStmtTitle, Qt::Key_Escape);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Simpan perubahan data?"));
    EXPECT_TRUE(designer->isVisible());
    prompter.answers = {services::mrNo};
    QTest::keyClick(designer->editStmtTitle, Qt::Key_Escape);
    EXPECT_FALSE(designer->isVisible());

    wizard.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
    wizard.lboReports->setFocus();
    // Escape on the report list closes the wizard itself.
    QTest::keyClick(wizard.lboReports, Qt::Key_Escape);
    EXPECT_FALSE(wizard.isVisible());
}

}  // namespace
