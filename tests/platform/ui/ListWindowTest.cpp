/*
 * Checks the list window's behaviour through the journal list TestJVs, run against the database,
 * prompter and temporary folder that WindowFixture provides. Most tests build one window, act on
 * it through its menu actions or click handlers, then read the query's condition and order lines,
 * the caption and the rows in list order. Modal dialogs are driven by withModal, which takes a
 * callback that works inside the dialog and a callback that opens it. Answers to questions and
 * file dialogs are scripted in the prompter beforehand, and the shown texts are read back from it
 * afterwards. The last tests cover ListSettings builders, dialog centring and widest-column
 * stretching on their own.
 */
#include <QBoxLayout>
#include <QFile>
#include <QStatusBar>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "support/TestDoubles.h"
#include "platform/ui/ScreenPlacement.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowFixture.h"

using namespace window_testing;

namespace {

class ListWindowTest : public WindowFixture {};

// On first show the grid's viewport holds exactly twelve rows, and the window's size is recorded
// in intClientWidth and intClientHeight. A double click on the button panel puts the window back
// to that recorded size.
TEST_F(ListWindowTest, FirstShowFitsTwelveRowsAndADoubleClickOnTheButtonsRestoresTheSize)
{
    TestJVs list(*db);
    list.show();
    // The row height is the vertical header's default section size, so a 20-pixel row would make
    // the expected viewport height 240.
    const int rowHeight = list.grid()->verticalHeader()->defaultSectionSize();
    EXPECT_EQ(list.grid()->viewport()->height(), 12 * rowHeight);
    EXPECT_EQ(list.intClientHeight(), list.height());
    EXPECT_EQ(list.intClientWidth(), list.width());
    EXPECT_EQ(list.windowTitle(), "Jurnal Umum");
    // The first show leaves the first row current.
    EXPECT_EQ(list.query().currentRow(), 0);

    // The window is grown by 60 by 90 pixels so that the restore below has a change to undo.
    list.resize(list.width() + 60, list.height() + 90);
    QTest::mouseDClick(list.findChild<QWidget*>("panelButtons"), Qt::LeftButton);
    EXPECT_EQ(list.size(), QSize(list.intClientWidth(), list.intClientHeight()));
}

// A screen scale of 1.5 is in force while the window is built, so the column widths and the window
// width are checked against scaled values.
TEST_F(ListWindowTest, CreationScalesTheColumnsAndFitsTheWidthToThem)
{
    ui::FixedScreenScale scale(1.5);
    TestJVs list(*db);
    EXPECT_EQ(list.grid()->columnWidth(0), 90);
    EXPECT_EQ(list.grid()->columnWidth(1), 300);
    EXPECT_EQ(list.grid()->columnWidth(2), 135);
    // The expected width adds 24 + 4 + 3 to the three column widths: 525 + 31 = 556.
    EXPECT_EQ(list.width(), 24 + 4 + 3 + 90 + 300 + 135);
}

TEST_F(ListWindowTest, TheFilterDialogRewritesTheConditionLineAndTheCaption)
{
    TestJVs list(*db);
    list.show();
    // Opens the filter dialog through the mnuFilter action and hands the modal widget to choose.
    // The cast assumes the modal widget is the TestJVsFilter dialog.
    auto filter = [&](const std::function<void(TestJVsFilter*)>& choose) {
        withModal([&](QWidget* d) { choose(static_cast<TestJVsFilter*>(d)); },
                  [&] { list.findChild<QAction*>("mnuFilter")->trigger(); });
    };

    // Source index 1 and "No" for posting give two filter conditions. They come before the
    // soft-delete condition, each in parentheses.
    filter([](TestJVsFilter* f) {
        f->cboSource->setCurrentIndex(1);
        f->rbNo->setChecked(true);
        f->btnOK->click();
    });
    EXPECT_EQ(list.query().condition(), "WHERE (J.Source = :fSource) AND (J.Posted <> 1) AND (J.DeletedAt IS NULL)");
    // numbers gives the JVNumber of each row in list order, which here is descending.
    EXPECT_EQ(numbers(list.query()), (std::vector<int64_t>{1003, 1001}));   // 1004 is deleted
    EXPECT_TRUE(list.filterChecked());
    EXPECT_EQ(list.windowTitle(), "Jurnal Umum (Filter)");

    // "Batal" puts back what the dialog showed; the list keeps its filter.
    filter([](TestJVsFilter* f) {
        f->cboSource->setCurrentIndex(0);
        f->rbYes->setChecked(true);
        f->btnCancel->click();
    });
    // The dialog stays registered by name after it closes, so the same instance can be read back.
    // It still shows the choices of the last OK, not the ones made before Batal.
    auto* dialog = dynamic_cast<TestJVsFilter*>(ui::WindowRegistry::instance().find("frmTestJVsFilter"));
    EXPECT_EQ(dialog->cboSource->currentIndex(), 1);
    EXPECT_TRUE(dialog->rbNo->isChecked());
    EXPECT_EQ(numbers(list.query()), (std::vector<int64_t>{1003, 1001}));

    // Delete empties a combo box, Reset every choice; a filter of nothing is no filter.
    filter([](TestJVsFilter* f) {
        // The Delete key clears the combo to index -1. Reset then moves the radio group back to
        // "all", so nothing is chosen.
        QTest::keyClick(f->cboSource, Qt::Key_Delete);
        EXPECT_EQ(f->cboSource->currentIndex(), -1);
        f->rbYes->setChecked(true);
        f->btnResetClick();
        EXPECT_TRUE(f->rbAll->isChecked());
        f->btnOK->click();
    });
    // With no filter condition the line falls back to the default condition, unparenthesised, and
    // the filter check and "(Filter)" caption go away.
    EXPECT_EQ(list.query().condition(), "WHERE J.DeletedAt IS NULL");
    EXPECT_EQ(numbers(list.query()), (std::vector<int64_t>{1005, 1003, 1002, 1001}));
    EXPECT_FALSE(list.filterChecked());
    EXPECT_EQ(list.windowTitle(), "Jurnal Umum");
    // No message box appeared during any of the three dialogs; the last text is streamed only to
    // explain a failure.
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
}

// A list with an Outstanding view: its state condition is part of every line.
class TestOutstandingJVs : public TestJVs {
public:
    // Starts from the journal list settings, switches on the Outstanding view and sets the
    // soft-delete condition, which may be empty.
    static ui::ListSettings outstandingSettings(const QString& softDelete)
    {
        ui::ListSettings s = journalListSettings();
        s.hasOutstanding = true;
        s.softDelete = softDelete;
        return s;
    }
    TestOutstandingJVs(db::Database& db, const QString& softDelete) : TestJVs(db, outstandingSettings(softDelete)) {}

protected:
    // The outstanding condition is added only while the view is checked, and it comes after the
    // filter conditions and before the soft-delete condition.
    QStringList stateConditions() const override
    {
        return outstandingChecked() ? QStringList{"(J.Posted <> 1)"} : QStringList{};
    }
    // Built from an empty list, so with neither filter nor outstanding the line holds only the
    // soft-delete part, in parentheses. That gives "WHERE (J.DeletedAt IS NULL)", unlike the plain
    // default line in the other tests.
    QString unfilteredCondition() const override { return buildCondition({}); }
};

TEST_F(ListWindowTest, ConditionLinesAndCaptionsFollowFilterAndOutstanding)
{
    struct Case {
        QString softDelete;
        bool outstanding;
        bool filtered;
        QString line;
        QString caption;
    };
    // An empty soft-delete condition with nothing else gives an empty line. The captions gain
    // "(Outstanding)", "(Filter)" or both, joined by a comma.
    const Case cases[] = {
        {"J.DeletedAt IS NULL", false, false, "WHERE (J.DeletedAt IS NULL)", "Jurnal Umum"},
        {"", false, false, "", "Jurnal Umum"},   // never "WHERE  AND"
        {"", false, true, "WHERE (J.Source = :fSource)", "Jurnal Umum (Filter)"},
        {"J.DeletedAt IS NULL", true, false, "WHERE (J.Posted <> 1) AND (J.DeletedAt IS NULL)",
         "Jurnal Umum (Outstanding)"},
        {"J.DeletedAt IS NULL", true, true,
         "WHERE (J.Source = :fSource) AND (J.Posted <> 1) AND (J.DeletedAt IS NULL)",
         "Jurnal Umum (Outstanding, Filter)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        TestOutstandingJVs list(*db, c.softDelete);
        // The action toggles the view, so it is triggered only when the state must change.
        if (list.outstandingChecked() != c.outstanding) list.findChild<QAction*>("mnuOutstanding")->trigger();
        ui::FilterConditions conditions;
        if (c.filtered) conditions.add("(J.Source = :fSource)", {{"fSource", "GL"}});
        list.applyFilter(conditions);
        EXPECT_EQ(list.query().condition(), c.line);
        EXPECT_EQ(list.windowTitle(), c.caption);
        // The query must open even when the condition line is empty.
        EXPECT_TRUE(list.query().isActive());
    }
}

TEST_F(ListWindowTest, SortingReopensTheListOnlyWhenTheOrderChanges)
{
    // Counts each reset of the dataset, which marks a reopen of the list.
    struct Reopens : db::DatasetListener {
        int count = 0;
        void datasetReset(db::Dataset&) override { ++count; }
    } reopens;
    TestJVs list(*db);
    list.query().addListener(&reopens);

    // Descending order is already in force, so choosing it again must not reopen.
    list.mnuSortDescending->trigger();   // the order in force
    EXPECT_EQ(reopens.count, 0);
    // A new order reopens the list but keeps the condition line.
    list.mnuSortNumber->trigger();
    EXPECT_GT(reopens.count, 0);
    EXPECT_EQ(list.query().order(), "ORDER BY J.JVNumber");
    EXPECT_EQ(list.query().condition(), "WHERE J.DeletedAt IS NULL");
    EXPECT_EQ(numbers(list.query()), (std::vector<int64_t>{1001, 1002, 1003, 1005}));
    EXPECT_TRUE(list.mnuSortNumber->isChecked());
    EXPECT_FALSE(list.mnuSortDescending->isChecked());
    // Choosing the order now in force is again a no-op.
    reopens.count = 0;
    list.mnuSortNumber->trigger();
    EXPECT_EQ(reopens.count, 0);
    // Detaches the listener so the dataset keeps no pointer to this local object.
    list.query().removeListener(&reopens);
}

TEST_F(ListWindowTest, FindLocatesExactlyOrReportsTheMissAndStaysOpen)
{
    TestJVs list(*db);
    list.show();
    withModal(
        [&](QWidget* d) {
            auto* f = static_cast<TestJVsFind*>(d);
            // 1004 is marked deleted, so it is missing. The dialog must stay open with a message
            // and give the focus back to the number field.
            f->editNumber->setText("1004");   // deleted: not in the list
            f->btnOK->click();
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(prompter.lastText(), "Jurnal Umum '1004' tidak ditemukan");
            EXPECT_EQ(f->focusWidget(), f->editNumber);
            f->editNumber->setText("1002");
            f->btnOK->click();
            EXPECT_FALSE(f->isVisible());
        },
        [&] { list.findChild<QAction*>("mnuFind")->trigger(); });
    // A successful find closes the dialog and leaves the found voucher current.
    EXPECT_EQ(list.query().asInt("JVNumber"), 1002);
    // Closing cleared the dialog.
    EXPECT_TRUE(dynamic_cast<TestJVsFind*>(ui::WindowRegistry::instance().find("frmTestJVsFind"))->editNumber->text().isEmpty());
}

TEST_F(ListWindowTest, DeleteMarksTheRowAfterTheWindowsQuestionAndRefusals)
{
    TestJVs list(*db);
    ASSERT_TRUE(list.query().locate("JVNumber", 1003));

    // With Batal the question is asked but nothing is marked; only the one voucher already marked
    // (1004) remains.
    prompter.answers = {services::mrCancel};
    list.mnuDeleteClick();
    EXPECT_EQ(prompter.lastText(), "Hapus Jurnal '1003'?");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV WHERE DeletedAt IS NOT NULL"), 1);

    prompter.answers = {services::mrOk};
    list.mnuDeleteClick();
    // Marking writes a timestamp into DeletedAt of JVID 3, the row of voucher 1003, and the list
    // reloads without it.
    auto st = db->prepare("SELECT DeletedAt FROM JV WHERE JVID = 3");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.getText(0), "2025-06-01 09:30:00");
    EXPECT_EQ(numbers(list.query()), (std::vector<int64_t>{1005, 1002, 1001}));

    // A posted voucher is refused after the question.
    ASSERT_TRUE(list.query().locate("JVNumber", 1005));
    prompter.answers = {services::mrOk};
    list.mnuDeleteClick();
    EXPECT_EQ(prompter.lastText(), "Tidak dapat menghapus Jurnal '1005'...\rData telah diposting.");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV WHERE JVID = 5 AND DeletedAt IS NULL"), 1);
    EXPECT_EQ(numbers(list.query()), (std::vector<int64_t>{1005, 1002, 1001}));
}

TEST_F(ListWindowTest, RefreshKeepsTheCurrentRowByItsKey)
{
    TestJVs list(*db);
    ASSERT_TRUE(list.query().locate("JVNumber", 1002));
    // Another connection adds voucher 1006, which is not yet in the open list.
    otherUser()->exec(
        "INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber, Source, TransType, TransDescription, Posted, UpdateNo)"
        " VALUES (6, 2025, 6, 1006, 'GL', 'JV', 'Baru', 0, 0)");
    // The refresh reads five rows and relocates 1002 by its key. The new voucher lands ahead of
    // it, moving it from grid row 2 to row 3.
    list.mnuRefreshClick();
    EXPECT_EQ(list.query().recordCount(), 5);
    EXPECT_EQ(list.query().asInt("JVNumber"), 1002);
    EXPECT_EQ(list.grid()->currentIndex().row(), 3);
}

TEST_F(ListWindowTest, AListOfThousandsReadsByPageAsTheGridScrollsFindsAndRefreshes)
{
    // Adds JVIDs 10 to 3009, which is 3000 vouchers in 2024 numbered 10000 + id, enough rows for
    // the list to read by page.
    db->exec("WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 3009)\n"
             "INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber, Source, TransType, TransDescription, JVAmount,"
             " Posted, UpdateNo) SELECT i, 2024, 1 + i % 12, 10000 + i, 'GL', 'JV', 'Jurnal ' || i, i, 0, 0 FROM n");
    TestJVs list(*db);
    list.show();
    ASSERT_TRUE(list.query().readsByPage());
    const int rows = list.query().recordCount();
    // 3000 new rows plus the four live vouchers: 3004.
    ASSERT_EQ(rows, 3004);

    // The grid's last rows, as the file orders them.
    list.grid()->scrollToBottom();
    // Rendering the viewport makes the grid ask the model for the last rows it now shows.
    list.grid()->viewport()->grab();
    // The reference query repeats the list's order; offset 3002 of 3004 picks the last two rows to
    // compare with the grid.
    auto st = db->prepare("SELECT JVNumber FROM JV WHERE DeletedAt IS NULL"
                          " ORDER BY GLYear DESC, GLPeriod DESC, JVNumber DESC LIMIT 2 OFFSET 3002");
    for (int row : {rows - 2, rows - 1}) {
        ASSERT_TRUE(st.step());
        EXPECT_EQ(list.model()->data(list.model()->index(row, 0)).toString(), QString::number(st.getInt64(0)));
    }
    st.reset();
    // However far the grid scrolled, the dataset keeps at most PagesKept + 1 pages of PageRows
    // rows.
    EXPECT_LE(list.query().rowsInMemory(), (db::Dataset::PagesKept + 1) * db::Dataset::PageRows);

    // Find by number (not the key) deep in the list; a refresh after another user's new
    // voucher keeps it.
    withModal(
        [&](QWidget* d) {
            auto* f = static_cast<TestJVsFind*>(d);
            // Number 11500 is 10000 + 1500, so the find must land on JVID 1500, located by number
            // rather than by key.
            f->editNumber->setText("11500");
            f->btnOK->click();
        },
        [&] { list.findChild<QAction*>("mnuFind")->trigger(); });
    EXPECT_EQ(list.query().asInt("JVID"), 1500);
    // A 2026 voucher sorts ahead of every 2024 row in descending order, so after the refresh the
    // current row keeps its voucher and moves down by one.
    otherUser()->exec("INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber, Source, TransType, Posted, UpdateNo)"
                      " VALUES (5000, 2026, 1, 1, 'GL', 'JV', 0, 0)");
    const int before = list.grid()->currentIndex().row();
    list.mnuRefreshClick();
    EXPECT_EQ(list.query().asInt("JVID"), 1500);
    EXPECT_EQ(list.grid()->currentIndex().row(), before + 1);
}

TEST_F(ListWindowTest, ExportWritesTheRowsShownTabbedForTheDefaultExtensionElseCommaSeparated)
{
    // A NULL description must export as an empty field, with no quotes.
    db->exec("UPDATE JV SET TransDescription = NULL WHERE JVID = 3");
    TestJVs list(*db);
    struct Case {
        const char* file;
        const char* firstLines;
    };
    // The .xls suffix in any case gives tab-separated lines, other suffixes give commas, and every
    // line ends in CR LF. Text is quoted with inner quotes doubled, and the posting flag reads Ya
    // or Tidak.
    const Case cases[] = {
        {"jurnal.xls",
         "No. JV\tDeskripsi\tJumlah\tPosting\r\n1005\t\"Sewa\"\t500\tYa\r\n1003\t\t300\tTidak\r\n"
         "1002\t\"Invoice \"\"A\"\"\"\t200\tYa\r\n1001\t\"Setoran modal\"\t150\tTidak\r\n"},
        {"jurnal.XLS", "No. JV\tDeskripsi\tJumlah\tPosting\r\n1005\t\"Sewa\"\t500\tYa\r\n"},
        {"jurnal.txt", "No. JV,Deskripsi,Jumlah,Posting\r\n1005,\"Sewa\",500,Ya\r\n1003,,300,Tidak\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = dir.path() + "/" + c.file;
        prompter.fileAnswers = {file};
        list.mnuExportClick();
        // The save dialog is asked for an xls default suffix and the file name "Jurnal".
        ASSERT_EQ(prompter.fileRequests.back().defaultSuffix, "xls");
        EXPECT_EQ(prompter.fileRequests.back().fileName, "Jurnal");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith(QByteArray(c.firstLines)));
        // The list's status line says where the rows went.
        EXPECT_EQ(list.statusBar()->currentMessage(), "Data tersimpan di " + QDir::toNativeSeparators(file));
    }
    // A cancelled dialog writes nothing.
    prompter.fileAnswers = {""};
    list.mnuExportClick();
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
}

// Once the program keeps its windows on the screen, a window opened across an edge is moved
// back and one larger than the work area is shrunk to it.
TEST_F(ListWindowTest, WindowsOpenInsideTheScreen)
{
    // Windows are kept on the screen only once this has been called, so it comes before any window
    // is shown.
    ui::keepWindowsOnScreen();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget across;
    across.resize(300, 200);
    // A 300 by 200 window at 100 left of the right edge and 50 above the bottom edge would cross
    // both edges.
    across.move(area.right() - 100, area.bottom() - 50);
    across.show();
    EXPECT_TRUE(area.contains(across.frameGeometry())) << across.frameGeometry().x() << "," << across.frameGeometry().y();
    QWidget huge;
    // 400 by 300 pixels larger than the work area, so it must be shrunk as well as moved.
    huge.resize(area.width() + 400, area.height() + 300);
    huge.show();
    EXPECT_TRUE(area.contains(huge.frameGeometry()));
}

// A list configured by data alone: its views, report titles, delete question, print and an
// extra button come from the settings, with no override.
class SettingsJVs : public ui::ListWindow {
public:
    // Adds one column and two buttons that both run mnuRefresh, then opens the list last, once the
    // columns and buttons are in place.
    explicit SettingsJVs(db::Database& db, ui::ListSettings s) : ui::ListWindow(db, std::move(s))
    {
        addColumn("JVNumber", "No. JV", 60);
        first = addCommandButton("btnFirst", "Satu", mnuRefresh);
        second = addCommandButton("btnSecond", "Dua", mnuRefresh);
        openList();
    }
    QPushButton* first;
    QPushButton* second;
};

TEST_F(ListWindowTest, SettingsGiveTheViewsTitlesDeleteQuestionPrintAndButtons)
{
    services::RecordingPrinterService printers;
    ui::ListSettings s = journalListSettings();
    s.hasOutstanding = true;
    s.hasWorkSheets = true;
    // The outstanding view comes from a column and value. Alone it gives "WHERE J.Posted = 0";
    // with a filter it gives the parenthesised "(J.Posted = 0)".
    s.outstandingView = ui::ListView::ofValue("J.Posted", 0);
    // The Work Sheets view is a pair: the condition used among filter conditions, and the whole
    // line used when there is no filter.
    s.workSheetsView = {"(J.Posted = 1)", "WHERE J.Posted = 1 AND J.DeletedAt IS NULL"};
    s.viewReportTitle = "Journal";
    s.deleteQuestion = "Hapus jurnal %1 dan detailnya?";
    s.deleteNumberField = "JVNumber";
    int printed = 0;
    // The print callback from the settings runs instead of a built-in print. It checks that
    // listStatement is the query's statement text.
    s.print = [&](ui::ListWindow& l) {
        ++printed;
        EXPECT_EQ(l.listStatement(), l.query().statementText());
    };
    SettingsJVs list(*db, s);
    QAction* workSheets = list.findChild<QAction*>("mnuWorkSheets");

    struct Case {
        bool outstanding, workSheets, filtered;
        QString line, reportTitle;
    } cases[] = {
        {true, false, false, "WHERE J.Posted = 0", "Journal (Outstanding)"},
        {true, false, true, "WHERE (J.Source = :fSource) AND (J.Posted = 0) AND (J.DeletedAt IS NULL)",
         "Journal (Outstanding)"},
        {false, true, false, "WHERE J.Posted = 1 AND J.DeletedAt IS NULL", "Journal (Work Sheets)"},
        {false, true, true, "WHERE (J.Source = :fSource) AND (J.Posted = 1) AND (J.DeletedAt IS NULL)",
         "Journal (Work Sheets)"},
        {false, false, false, "WHERE J.DeletedAt IS NULL", "Jurnal Umum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // Each case sets both view checks directly, then rebuilds the query through applyFilter.
        list.setOutstandingChecked(c.outstanding);
        workSheets->setChecked(c.workSheets);
        ui::FilterConditions conditions;
        if (c.filtered) conditions.add("(J.Source = :fSource)", {{"fSource", "GL"}});
        list.applyFilter(conditions);
        EXPECT_EQ(list.query().condition(), c.line);
        // With a view checked the report title is viewReportTitle plus the view's name; with none
        // it is the window caption.
        EXPECT_EQ(list.reportTitle(), c.reportTitle);
    }

    // The buttons follow "Cari" in the order they were added.
    auto* row = static_cast<QBoxLayout*>(list.findChild<QWidget*>("panelButtons")->layout());
    // Added buttons come straight after btnFind in the panel's box layout, in the order they were
    // added.
    const int find = row->indexOf(list.findChild<QPushButton*>("btnFind"));
    EXPECT_EQ(row->indexOf(list.first), find + 1);
    EXPECT_EQ(row->indexOf(list.second), find + 2);

    // The deleteQuestion's %1 is filled from the deleteNumberField of the current row, here 1003.
    ASSERT_TRUE(list.query().locate("JVNumber", 1003));
    prompter.answers = {services::mrCancel};
    list.mnuDeleteClick();
    EXPECT_EQ(prompter.lastText(), "Hapus jurnal 1003 dan detailnya?");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV WHERE JVID = 3 AND DeletedAt IS NULL"), 1);

    list.mnuPrintClick();
    EXPECT_EQ(printed, 1);
}

TEST(ListSettingsParts, TheQueryAndItsViewsAreBuiltFromTheirParts)
{
    const QStringList select = {"SELECT J.*", "FROM JV J"};
    const QString order = "ORDER BY J.JVNumber";
    struct Case {
        const char* name;
        std::function<void(ui::ListSettings&)> set;
        QString opening, outstanding, workSheets, softDelete;
    };
    // setQuery takes the given condition as the opening line. setLiveQuery with alias J derives
    // the soft-delete condition and opens on it. setLiveOutstanding joins its condition ahead of
    // the soft-delete one and also keeps it parenthesised for the view. setOrderViews derives both
    // views from one column: "= 2" for Outstanding and "= 1" for Work Sheets.
    const Case cases[] = {
        {"query", [&](ui::ListSettings& s) { s.setQuery(select, "/* WHERE */", order); }, "/* WHERE */", "", "", ""},
        {"live rows", [&](ui::ListSettings& s) { s.setLiveQuery(select, "J", order); }, "WHERE J.DeletedAt IS NULL", "",
         "", "J.DeletedAt IS NULL"},
        {"live outstanding",
         [&](ui::ListSettings& s) {
             s.setLiveQuery(select, "J", order);
             s.setLiveOutstanding("Posted <> 1");
         },
         "WHERE Posted <> 1 AND J.DeletedAt IS NULL", "(Posted <> 1)", "", "J.DeletedAt IS NULL"},
        {"order views",
         [&](ui::ListSettings& s) {
             s.setQuery(select, "", order);
             s.setOrderViews("J.Status", "Status");
         },
         "WHERE Status = 2", "(J.Status = 2)", "(J.Status = 1)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ListSettings s;
        // Starting from Outright shows whether a builder changes the delete mode.
        s.deleteMode = ui::DeleteMode::Outright;
        c.set(s);
        EXPECT_EQ(s.sql, QStringList(select) << c.opening << order);
        EXPECT_EQ(s.conditionLine, 3);
        EXPECT_EQ(s.orderLine, 4);
        EXPECT_EQ(s.defaultCondition, c.opening);
        EXPECT_EQ(s.softDelete, c.softDelete);
        EXPECT_EQ(s.hasOutstanding, !c.outstanding.isEmpty());
        EXPECT_EQ(s.outstandingView.condition, c.outstanding);
        // The outstanding view's unfiltered line is the opening line whenever the view exists.
        EXPECT_EQ(s.outstandingView.unfilteredLine, c.outstanding.isEmpty() ? QString() : c.opening);
        EXPECT_EQ(s.hasWorkSheets, !c.workSheets.isEmpty());
        EXPECT_EQ(s.workSheetsView.condition, c.workSheets);
        // Marked deletion goes with the live rows; other lists keep the mode they chose.
        EXPECT_EQ(s.deleteMode, c.softDelete.isEmpty() ? ui::DeleteMode::Outright : ui::DeleteMode::Soft);
    }
}

TEST_F(ListWindowTest, LiveOutstandingSettingsOpenFilterAndShowTheirFormattedColumns)
{
    ui::ListSettings s = journalListSettings();
    s.setLiveQuery({"SELECT J.JVID, J.JVNumber, J.Source, J.Posted", "FROM JV J"}, "J", "ORDER BY J.JVNumber");
    s.setLiveOutstanding("J.Posted <> 1");

    class Formatted : public ui::ListWindow {
    public:
        Formatted(db::Database& db, ui::ListSettings s) : ui::ListWindow(db, std::move(s))
        {
            addColumn("JVNumber", "No. JV", 60);
            // The "Ya;Tidak" format shows a true value as Ya and any other value as Tidak,
            // centred. addColumn returns the column's index.
            posted = addColumn("Posted", "Posting", 45, "Ya;Tidak", Qt::AlignCenter);
            openList();
        }
        int posted;
    } list(*db, s);

    // The list opens on the outstanding line built by setLiveOutstanding.
    EXPECT_EQ(list.query().condition(), "WHERE J.Posted <> 1 AND J.DeletedAt IS NULL");
    ASSERT_TRUE(list.hasRow());
    const QModelIndex cell = list.model()->index(0, list.posted);
    EXPECT_EQ(cell.data().toString(), list.query().asBool("Posted") ? "Ya" : "Tidak");
    EXPECT_EQ(Qt::Alignment(cell.data(Qt::TextAlignmentRole).toInt()), Qt::AlignCenter);

    ui::FilterConditions conditions;
    conditions.add("(J.Source = :fSource)", {{"fSource", "GL"}});
    list.setFilterChecked(true);
    list.applyFilter(conditions);
    EXPECT_EQ(list.query().condition(), "WHERE (J.Source = :fSource) AND (J.Posted <> 1) AND (J.DeletedAt IS NULL)");
    // With Outstanding off and no filter only the soft-delete part remains.
    list.setOutstandingChecked(false);
    list.applyFilter({});
    EXPECT_EQ(list.query().condition(), "WHERE J.DeletedAt IS NULL");
}

TEST_F(ListWindowTest, PrintingNeedsADefaultPrinterFirst)
{
    services::RecordingPrinterService printers;
    TestJVs list(*db);
    // With no default printer the missing-printer message is shown and the list's own print never
    // runs.
    printers.printerPresent = false;
    list.mnuPrintClick();
    EXPECT_EQ(prompter.lastText(), services::PrinterService::missingPrinterMessage());
    EXPECT_EQ(list.printed, 0);
    printers.printerPresent = true;
    list.mnuPrintClick();
    EXPECT_EQ(list.printed, 1);
}

TEST_F(ListWindowTest, DialogsAreCentredOverTheListAndKeptInsideTheScreen)
{
    // In every case x = list left + (list width - dialog width) / 2, and y is worked the same way,
    // then clamped to the screen.
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    QWidget over;
    struct Case {
        QRect list;
        QSize dialog;
        QPoint expected;
    };
    // First case: 100 + (400 - 200) / 2 = 200. Second: 201 / 2 = 100, so still 200. Near the edges
    // the dialog's right and bottom land on the screen's. A 300-wide dialog over an 80-tall,
    // 100-wide list at the corner would start at -100, so it is clamped to the top left.
    const Case cases[] = {
        {QRect(area.left() + 100, area.top() + 100, 400, 300), QSize(200, 100), area.topLeft() + QPoint(200, 200)},
        // Halves go toward zero.
        {QRect(area.left() + 100, area.top() + 100, 401, 301), QSize(200, 100), area.topLeft() + QPoint(200, 200)},
        // Near the right and bottom edges: moved back inside.
        {QRect(area.right() - 150, area.bottom() - 100, 400, 300), QSize(300, 200),
         QPoint(area.right() + 1 - 300, area.bottom() + 1 - 200)},
        // A dialog larger than the list at the top left stays on the screen.
        {QRect(area.left(), area.top(), 100, 80), QSize(300, 200), area.topLeft()},
    };
    for (const Case& c : cases) {
        over.setGeometry(c.list);
        EXPECT_EQ(ui::centredOver(&over, c.dialog), c.expected);
    }

    // The filter dialog over a list near the bottom right corner lies wholly inside the screen.
    TestJVs list(*db);
    list.show();
    // Moves the list so that two thirds of it lie past the bottom right corner.
    list.move(area.right() - list.width() / 3, area.bottom() - list.height() / 3);
    withModal(
        [&](QWidget* d) {
            EXPECT_TRUE(area.contains(d->frameGeometry()));
        },
        [&] { list.findChild<QAction*>("mnuFilter")->trigger(); });
}

TEST(WidestColumn, FillsTheRoomBeyondTheColumnsButNeverSqueezesBelowItsWidth)
{
    QStandardItemModel model(1, 4);
    QTableView grid;
    grid.setModel(&model);
    QHeaderView* header = grid.horizontalHeader();
    // The columns total 460 pixels, wider than the 300-pixel grid; column 1, at 230, is the
    // widest.
    for (const auto& [column, width] : {std::pair{0, 80}, {1, 230}, {2, 50}, {3, 100}}) header->resizeSection(column, width);
    grid.resize(300, 200);
    grid.show();
    ui::stretchWidestColumn(&grid);
    // Narrower than its columns: every column keeps its width and the grid scrolls.
    EXPECT_EQ(header->sectionSize(1), 230);
    // Columns hidden as the amount columns step aside: the name keeps its width.
    grid.setColumnHidden(2, true);
    grid.setColumnHidden(3, true);
    EXPECT_EQ(header->sectionSize(1), 230);

    // Wider than its columns: the name takes the room, and gives it back as columns show again.
    grid.resize(800, 200);
    // Lets the resize reach the header before the widths are read.
    QCoreApplication::processEvents();
    // Columns 2 and 3 are hidden, so columns 0 and 1 together fill the whole viewport.
    EXPECT_EQ(header->sectionSize(0) + header->sectionSize(1), grid.viewport()->width());
    grid.setColumnHidden(3, false);
    EXPECT_EQ(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(3), grid.viewport()->width());
    grid.resize(200, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(header->sectionSize(1), 230);
    // A later call (a reset of the rows) keeps the designed width, not the widened one.
    grid.resize(800, 200);
    QCoreApplication::processEvents();
    ui::stretchWidestColumn(&grid);
    grid.resize(200, 200);
    QCoreApplication::processEvents();
    // The designed width is remembered from the first call, so a second call made while widened
    // still shrinks back to 230.
    EXPECT_EQ(header->sectionSize(1), 230);
}

}  // namespace
