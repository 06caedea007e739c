// The preview window on the offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QtTest/QTest>
#include <QToolButton>

#include "platform/report/PreviewForm.h"
#include "support/TestDoubles.h"
#include "platform/services/Prompter.h"
#include "support/TestSupport.h"

using namespace report;

namespace {

// A report of `pages` pages, one line each; it tells when it is freed.
class CountedReport : public Report {
public:
    // Builds one row per page: the detail band starts a new page before each row, so `pages` rows
    // give that many pages, each printing its own N.
    CountedReport(int pages, bool* freed) : freed_(freed)
    {
        title = "Uji";
        page.paper = Paper::A5;
        rows_.setFields({"N"});
        for (int i = 1; i <= pages; ++i) rows_.addRow({i});
        setDataSource("rows", &rows_);
        master().source = "rows";
        master().detail().height = 20;
        master().detail().newPageBefore = true;
        master().detail().field("N", {0, 0, 100, 20});
    }
    // Sets the flag the fixture watches, so a test can tell when the preview has deleted the
    // report it was handed.
    ~CountedReport() override { if (freed_) *freed_ = true; }

private:
    // The report reads these rows through the "rows" source registered in the constructor, so they
    // must live as long as the report.
    MemoryDataSource rows_;
    bool* freed_;
};

// The recording printer service and the scripted prompter collect every dialog the preview opens
// and answer them from lists each test fills in beforehand.
struct PreviewFixture : ::testing::Test {
    services::RecordingPrinterService printers;
    services::ScriptedPrompter prompter;
    testing_support::TempDir dir;
    bool freed = false;
    // QPointer turns null once the window is deleted, so TearDown and the closing test can check
    // it without touching a freed window.
    QPointer<TfrmPreview> w;

    // Hands ownership of a new report to TfrmPreview::preview and keeps a guarded pointer to the
    // window it returns.
    TfrmPreview& open(int pages)
    {
        w = TfrmPreview::preview(std::make_unique<CountedReport>(pages, &freed));
        return *w;
    }
    // Closes a window still open, then runs pending events so its deletion finishes before the
    // next test starts.
    void TearDown() override
    {
        if (w) w->close();
        QApplication::processEvents();
    }
};

}  // namespace

TEST_F(PreviewFixture, OpensOnTheFirstPageAtFullSize)
{
    TfrmPreview& p = open(3);
    EXPECT_EQ(p.windowTitle(), QApplication::applicationName() + " Laporan");
    EXPECT_EQ(p.currentPage(), 1);
    EXPECT_EQ(p.panelPageNumber->text(), "Hal 1 dari 3");
    EXPECT_EQ(p.zoom(), 100);
    EXPECT_EQ(p.btnFirst->toolTip(), "Halaman Pertama");
    EXPECT_EQ(p.btnNext->toolTip(), "Halaman Berikutnya");
}

TEST_F(PreviewFixture, NavigationStopsAtTheEnds)
{
    TfrmPreview& p = open(3);
    p.btnPrev->click();
    EXPECT_EQ(p.panelPageNumber->text(), "Hal 1 dari 3");
    for (int i = 0; i < 5; ++i) p.btnNext->click();
    EXPECT_EQ(p.panelPageNumber->text(), "Hal 3 dari 3");
    p.btnPrev->click();
    EXPECT_EQ(p.currentPage(), 2);
    p.btnFirst->click();
    EXPECT_EQ(p.currentPage(), 1);
    p.btnLast->click();
    EXPECT_EQ(p.currentPage(), 3);
}

// A 60-page report is not laid out at once: the counter shows "..." for the total until event
// processing has laid out the remaining pages.
TEST_F(PreviewFixture, ALongReportShowsItsFirstPagesAndLaysOutTheRestWhileShown)
{
    TfrmPreview& p = open(60);
    EXPECT_FALSE(p.allPagesLaidOut());
    EXPECT_EQ(p.panelPageNumber->text(), "Hal 1 dari ...");
    p.btnNext->click();
    EXPECT_EQ(p.panelPageNumber->text(), "Hal 2 dari ...");
    // Gives the background layout up to 1000 event rounds; the ASSERT after the loop catches a
    // layout that never completes.
    for (int i = 0; i < 1000 && !p.allPagesLaidOut(); ++i) QApplication::processEvents();
    ASSERT_TRUE(p.allPagesLaidOut());
    EXPECT_EQ(p.panelPageNumber->text(), "Hal 2 dari 60");
    p.btnLast->click();
    EXPECT_EQ(p.currentPage(), 60);
    EXPECT_EQ(p.document().pages.back().texts("N"), QStringList{"60"});
}

// Asking for the last page forces every page to be laid out, so the total is known at once,
// without event processing.
TEST_F(PreviewFixture, TheLastPageIsLaidOutWhenAskedFor)
{
    TfrmPreview& p = open(60);
    p.btnLast->click();
    EXPECT_TRUE(p.allPagesLaidOut());
    EXPECT_EQ(p.panelPageNumber->text(), "Hal 60 dari 60");
}

// stepUp adds 10 to the starting 100. Values outside the range are clamped, 500 to 200 and 5 to
// 20, and at 20 the page is under a third of its full width.
TEST_F(PreviewFixture, ZoomRunsFrom20To200InStepsOf10)
{
    TfrmPreview& p = open(1);
    QWidget* page = p.QRPreview1->widget();
    const int fullWidth = page->width();
    p.SpinEdit1->stepUp();
    EXPECT_EQ(p.zoom(), 110);
    p.SpinEdit1->setValue(500);
    EXPECT_EQ(p.zoom(), 200);
    const int doubleWidth = page->width();
    p.SpinEdit1->setValue(5);
    EXPECT_EQ(p.zoom(), 20);
    // Doubling the zoom doubles only the page part of the widget's width, so 20 is taken off both
    // widths before comparing, with 3 units of tolerance.
    EXPECT_NEAR(doubleWidth - 20, 2 * (fullWidth - 20), 3);   // the page grows with the zoom (20 = the desk)
    EXPECT_LT(page->width(), fullWidth / 3);
}

// The dialog is offered pages 1 to 3 and one copy. The answer asks for pages 2-3 in three collated
// copies, and the single job carries that request along with the full three-page document.
TEST_F(PreviewFixture, PrintsOnceWithTheRequestedCopies)
{
    TfrmPreview& p = open(3);
    services::PrintRequest asked;
    asked.fromPage = 2;
    asked.toPage = 3;
    asked.copies = 3;
    asked.collate = true;
    printers.dialogAnswers.push_back(asked);
    p.btnPrint->click();

    ASSERT_EQ(printers.dialogs.size(), 1u);
    const services::PrintDialogSetup& setup = printers.dialogs[0];
    EXPECT_EQ(setup.minPage, 1);
    EXPECT_EQ(setup.maxPage, 3);
    EXPECT_EQ(setup.fromPage, 1);
    EXPECT_EQ(setup.toPage, 3);
    EXPECT_EQ(setup.copies, 1);
    EXPECT_TRUE(setup.collate);   // two pages or more
    // One job carrying the copy count; the copies are not printed one job each.
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].request.copies, 3);
    EXPECT_TRUE(printers.jobs[0].request.collate);
    EXPECT_EQ(printers.jobs[0].request.fromPage, 2);
    EXPECT_EQ(printers.jobs[0].request.toPage, 3);
    EXPECT_EQ(printers.jobs[0].document.pageCount(), 3);
}

// With one page, next and previous both stay on page 1. The dialog offers no collation, and an
// answer of nullopt, the cancelled dialog, creates no job.
TEST_F(PreviewFixture, OnePageReportAndCancelledPrint)
{
    TfrmPreview& p = open(1);
    p.btnNext->click();
    p.btnPrev->click();
    EXPECT_EQ(p.panelPageNumber->text(), "Hal 1 dari 1");
    printers.dialogAnswers.push_back(std::nullopt);
    p.btnPrint->click();
    ASSERT_EQ(printers.dialogs.size(), 1u);
    EXPECT_FALSE(printers.dialogs[0].collate);
    EXPECT_TRUE(printers.jobs.empty());
}

// An empty file answer counts as cancelled and writes nothing. Three file requests are made in
// all, the last one for the spreadsheet with "xlsx" as its default suffix.
TEST_F(PreviewFixture, ExportsThroughTheSaveDialog)
{
    TfrmPreview& p = open(2);
    // Cancelled: nothing is written.
    prompter.fileAnswers = {""};
    p.btnPDFClick();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    prompter.fileAnswers = {dir.path() + "/laporan.pdf", dir.path() + "/laporan.xls"};
    p.btnPDF->click();
    p.btnExcel->click();
    EXPECT_GT(QFileInfo(dir.path() + "/laporan.pdf").size(), 0);
    // The spreadsheet is written as .xlsx, whatever the old extension asked for.
    EXPECT_GT(QFileInfo(dir.path() + "/laporan.xlsx").size(), 0);
    ASSERT_EQ(prompter.fileRequests.size(), 3u);
    EXPECT_EQ(prompter.fileRequests[0].title, "Export Laporan");
    EXPECT_EQ(prompter.fileRequests[0].defaultSuffix, "pdf");
    EXPECT_EQ(prompter.fileRequests[2].defaultSuffix, "xlsx");
    EXPECT_TRUE(prompter.messages.empty());
}

// Writing into a folder that does not exist fails, and the preview reports it as exactly one error
// message containing the shown text.
TEST_F(PreviewFixture, ExportFailureIsReported)
{
    TfrmPreview& p = open(1);
    prompter.fileAnswers = {"/tidak-ada/folder/laporan.pdf"};
    p.btnPDF->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].kind, services::MsgKind::Error);
    EXPECT_TRUE(prompter.lastText().contains("tidak dapat ditulis"));
}

// closeAll only schedules the deletion. Sending the deferred-delete events deletes the window and,
// with it, the report it owns, and the QPointer turns null.
TEST_F(PreviewFixture, ClosingFreesTheReport)
{
    open(2);
    EXPECT_FALSE(freed);
    TfrmPreview::closeAll();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(freed);
    EXPECT_TRUE(w.isNull());
}

// A title becomes a file name by dropping what no file name can hold.
TEST(ExportNames, TitlesLoseWhatAFileNameCannotHold)
{
    // fileNameOf turns characters a file name cannot hold into spaces, collapses runs of
    // whitespace into one space and drops leading and trailing whitespace, e.g. "Jurnal:  1001"
    // becomes "Jurnal 1001".
    const std::pair<const char*, const char*> cases[] = {
        {"Jurnal:  1001", "Jurnal 1001"},
        {"Neraca 12/2024", "Neraca 12 2024"},
        {"a\\b*c?d\"e<f>g|h", "a b c d e f g h"},
        {"\tLaba\nRugi ", "Laba Rugi"},
        {"Laporan Penjualan", "Laporan Penjualan"},
    };
    for (const auto& [title, name] : cases) EXPECT_EQ(services::Prompter::fileNameOf(title), name) << title;
}

// The export proposes a clean name, starts where the last export went, says on its status
// line where the file went; Escape closes the preview.
TEST_F(PreviewFixture, ExportsProposeCleanNamesRememberTheFolderAndConfirm)
{
    // The report is built here instead of through open() so its title can be set before preview
    // takes ownership of it.
    auto report = std::make_unique<CountedReport>(1, &freed);
    report->title = "Jurnal:  1001";
    w = TfrmPreview::preview(std::move(report));
    ASSERT_TRUE(QDir(dir.path()).mkdir("keluar"));
    const QString first = dir.path() + "/keluar/jurnal.pdf";
    // The first prompt is answered with a path in the new folder and the second is cancelled. The
    // second request must still start in the first export's folder and propose the cleaned title
    // with .xlsx.
    prompter.fileAnswers = {first, ""};
    w->btnPDFClick();
    w->btnExcelClick();
    ASSERT_EQ(prompter.fileRequests.size(), 2u);
    EXPECT_EQ(prompter.fileRequests[0].fileName, "Jurnal 1001.pdf");
    EXPECT_EQ(prompter.fileRequests[1].fileName, "Jurnal 1001.xlsx");
    EXPECT_EQ(prompter.fileRequests[1].folder, dir.path() + "/keluar");
    EXPECT_TRUE(prompter.messages.empty());
    // The status bar is looked up by object name. After the cancelled second export it still shows
    // where the PDF went, in native separators.
    auto* line = w->findChild<QStatusBar*>("statusLine");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->currentMessage(), "Laporan tersimpan di " + QDir::toNativeSeparators(first));

    // After Escape the window is either deleted or hidden; the check accepts both.
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w && w->isVisible());
}
