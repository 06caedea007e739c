// The receivables reports wizard on the offscreen platform: the choices each report offers,
// the readers of its boxes, the period and the date range emptying each other, and the preview
// with what the wizard hands over.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include "core/CalendarForm.h"
#include "core/MainMenu.h"
#include "core/ModalScript.h"
#include "core/ModuleOpener.h"
#include "core/Session.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowRegistry.h"
#include "receivables/ARReportsForm.h"
#include "receivables/ReceivablesModule.h"
#include "receivables/ReceivablesReportsFixture.h"
#include "support/TestDoubles.h"

namespace {

using namespace receivables_test;

class ARReportsFormTest : public ReceivablesReportsFixture {
protected:
    void SetUp() override
    {
        ReceivablesReportsFixture::SetUp();
        // The fixed clock, 31 May 2024 at 09:00, is installed before the wizard exists, so the
        // default as-of date and the "+" key give known dates.
        db::Clock::setInstance(&clock);
        receivables::registerReceivablesWindows();
        // The company record is loaded into the session before the wizard is created.
        core::Session::current().company().load(db());
        // findOrCreate hands back the registry's single "frmARReports" window; the menu-entry test
        // relies on getting this same object back.
        wizard = ui::WindowRegistry::instance().findOrCreate<TfrmARReports>("frmARReports");
        ASSERT_TRUE(wizard);
        wizard->show();
        // Making the wizard the active window lets QApplication::focusWidget() report the box that
        // has focus, which several assertions check.
        QApplication::setActiveWindow(wizard);
    }
    void TearDown() override
    {
        // Previews are closed and deferred deletions delivered before the database fixture goes
        // away, and the clock is detached last.
        TfrmPreview::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReceivablesReportsFixture::TearDown();
        db::Clock::setInstance(nullptr);
    }
    void choose(int report)
    {
        // Selecting the row does not change the page by itself; Next moves on to the chosen
        // report's boxes.
        wizard->lboReports->setCurrentRow(report);
        wizard->btnNext->click();
    }
    // Typed into the box over what it held; left with Tab unless `leave` is false.
    static void enter(QLineEdit* box, const QString& text, bool leave = true)
    {
        // Focus plus select-all makes the typed text replace whatever the box held.
        box->setFocus();
        box->selectAll();
        // An empty text types no keys, so Backspace is what removes the selected old text.
        if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        // Tab moves focus out of the box, and that is when the wizard reads and checks it; passing
        // false for leave keeps the box focused so that a following key such as Return acts on a
        // box not yet read.
        if (leave) QTest::keyClick(box, Qt::Key_Tab);
    }
    static std::vector<TfrmPreview*> previews()
    {
        std::vector<TfrmPreview*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TfrmPreview*>(w); p && p->isVisible()) out.push_back(p);
        return out;
    }
    const report::Document* previewTitled(const QString& title) const
    {
        // The returned pointer belongs to the open preview and stays valid until TearDown closes
        // it.
        for (TfrmPreview* p : previews())
            if (p->document().title == title) return &p->document();
        return nullptr;
    }

    services::ScriptedPrompter prompter;
    services::RecordingPrinterService printers;
    db::FixedClock clock{QDateTime(QDate(2024, 5, 31), QTime(9, 0))};
    TfrmARReports* wizard = nullptr;
};

TEST_F(ARReportsFormTest, EachReportOffersItsRowsWithTheCurrencyAndCustomerAfterTheLastDateRow)
{
    EXPECT_EQ(wizard->windowTitle(), "Laporan Piutang");
    ASSERT_EQ(wizard->lboReports->count(), 4);
    EXPECT_EQ(wizard->lboReports->item(3)->text(), "Tagihan Piutang");
    // The default as-of date is the clock's day; the other values start empty or at zero.
    EXPECT_EQ(wizard->AsOfDate1, QDate(2024, 5, 31));
    EXPECT_EQ(wizard->GLPeriod, 0);
    EXPECT_EQ(wizard->editGLYear->text(), "");
    EXPECT_EQ(wizard->editMinOwing->text(), "0.00");
    EXPECT_EQ(wizard->editMinDays->text(), "0");
    EXPECT_EQ(wizard->CustomerID(), 0);

    for (int report : {0, 1, 2, 3}) {
        SCOPED_TRACE(report);
        // Only the history report uses a period and a date range; the other three use the as-of
        // date, the minimum owing and the minimum age.
        const bool history = report == TfrmARReports::ARHistory;
        choose(report);
        EXPECT_EQ(wizard->lblReportTitle->text(), wizard->lboReports->item(report)->text());
        EXPECT_EQ(wizard->editAsOfDate->isVisible(), !history);
        EXPECT_EQ(wizard->editMinOwing->isVisible(), !history);
        EXPECT_EQ(wizard->editMinDays->isVisible(), !history);
        EXPECT_EQ(wizard->editGLPeriod->isVisible(), history);
        EXPECT_EQ(wizard->editDateFrom->isVisible(), history);
        EXPECT_EQ(wizard->editDateTo->isEnabled(), history);
        // The currency box sits below whichever date row comes last for the report, and the
        // customer box sits below the currency box.
        EXPECT_GT(wizard->cboCurrency->y(), (history ? wizard->editDateFrom : wizard->editAsOfDate)->y());
        EXPECT_GT(wizard->cboCustomer->y(), wizard->cboCurrency->y());
        // Each report page opens with focus in its first box.
        EXPECT_EQ(QApplication::focusWidget(), history ? wizard->editGLPeriod : wizard->editAsOfDate);
        wizard->btnBack->click();
    }
}

TEST_F(ARReportsFormTest, TheBoxesAreReadOnLeavingOrRefusedWithTheirMessage)
{
    const QString periodMessage = "Periode harus diantara 1 sampai 12 jika dipilih";
    const QString yearMessage = "Periode tidak sesuai...\rMasukkan 2 digit tahun";
    const QString owingMessage = "Min Piutang harus diantara 0 dan 100,000.00";
    const QString daysMessage = "Min umur piutang harus diantara 0 sampai 100";
    // The cases run in order, and each starts from the value the case before it left, so a refused
    // entry keeps that value: "100" and "ab" leave the 1950 set by "50", and "100000.01" keeps
    // 100000. Two-digit years split at 50, so 49 gives 2049 and 50 gives 1950; an emptied year or
    // period becomes 0; the minimum owing accepts 0 to 100,000 inclusive.
    const struct {
        int report;
        QLineEdit* box;
        const char* typed;
        std::function<QVariant()> value;
        // stored is the value expected after leaving the box, and message is the expected text,
        // which is empty when the input is accepted.
        QVariant stored;
        QString message;
    } cases[] = {
        {2, wizard->editGLYear, "49", [&] { return QVariant(wizard->GLYear); }, 2049, {}},
        {2, wizard->editGLYear, "50", [&] { return QVariant(wizard->GLYear); }, 1950, {}},
        {2, wizard->editGLYear, "100", [&] { return QVariant(wizard->GLYear); }, 1950, yearMessage},
        {2, wizard->editGLYear, "ab", [&] { return QVariant(wizard->GLYear); }, 1950, yearMessage},
        {2, wizard->editGLYear, "", [&] { return QVariant(wizard->GLYear); }, 0, {}},
        {2, wizard->editGLPeriod, "0", [&] { return QVariant(wizard->GLPeriod); }, 0, periodMessage},
        {2, wizard->editGLPeriod, "13", [&] { return QVariant(wizard->GLPeriod); }, 0, periodMessage},
        {2, wizard->editGLPeriod, "3", [&] { return QVariant(wizard->GLPeriod); }, 3, {}},
        {2, wizard->editGLPeriod, "", [&] { return QVariant(wizard->GLPeriod); }, 0, {}},
        {0, wizard->editMinOwing, "100000", [&] { return QVariant(wizard->MinOwing.toDouble()); }, 100000.0, {}},
        {0, wizard->editMinOwing, "100000.01", [&] { return QVariant(wizard->MinOwing.toDouble()); }, 100000.0,
         owingMessage},
        {0, wizard->editMinOwing, "-1", [&] { return QVariant(wizard->MinOwing.toDouble()); }, 100000.0, owingMessage},
        {0, wizard->editMinOwing, "abc", [&] { return QVariant(wizard->MinOwing.toDouble()); }, 100000.0, owingMessage},
        {0, wizard->editMinOwing, "12.5", [&] { return QVariant(wizard->MinOwing.toDouble()); }, 12.5, {}},
        {0, wizard->editMinDays, "100", [&] { return QVariant(wizard->MinDays); }, 100, {}},
        {0, wizard->editMinDays, "101", [&] { return QVariant(wizard->MinDays); }, 100, daysMessage},
        {0, wizard->editMinDays, "x", [&] { return QVariant(wizard->MinDays); }, 100, daysMessage},
    };
    // shown holds the report whose page is up; a case for another report goes back to the list and
    // opens that report first.
    int shown = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        if (shown != c.report) {
            wizard->btnBack->click();
            choose(c.report);
            shown = c.report;
        }
        prompter.messages.clear();
        enter(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.value(), c.stored);
        EXPECT_EQ(prompter.lastText(), c.message);
        // After a refused entry, focus goes back into the same box.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(QApplication::focusWidget(), c.box);
        }
    }
    // The last accepted minimum, 12.5, is shown again with two decimals.
    EXPECT_EQ(wizard->editMinOwing->text(), "12.50");

    // Day first with a two-digit year 00: 29 February 2000.
    enter(wizard->editAsOfDate, "290200");
    EXPECT_EQ(wizard->AsOfDate1, QDate(2000, 2, 29));
}

TEST_F(ARReportsFormTest, APeriodAndADateRangeEmptyEachOther)
{
    choose(TfrmARReports::ARHistory);
    enter(wizard->editGLPeriod, "4");
    enter(wizard->editGLYear, "24");
    EXPECT_EQ(wizard->GLYear, 2024);
    // Entering a start date empties the period and the year: both values and the period box.
    enter(wizard->editDateFrom, "010524");
    EXPECT_EQ(wizard->DateFrom1, QDate(2024, 5, 1));
    EXPECT_EQ(wizard->GLPeriod, 0);
    EXPECT_EQ(wizard->GLYear, 0);
    EXPECT_EQ(wizard->editGLPeriod->text(), "");

    // "+" on an empty range box gives tomorrow.
    wizard->editDateTo->setFocus();
    // With the clock at 31 May 2024, "+" on the empty box gives 1 June 2024.
    QTest::keyClick(wizard->editDateTo, Qt::Key_Plus);
    EXPECT_EQ(wizard->DateTo1, QDate(2024, 6, 1));

    // A period entered afterwards clears both dates and empties the start date box.
    enter(wizard->editGLPeriod, "5");
    EXPECT_EQ(wizard->GLPeriod, 5);
    EXPECT_FALSE(wizard->DateFrom1.isValid());
    EXPECT_FALSE(wizard->DateTo1.isValid());
    EXPECT_EQ(wizard->editDateFrom->text(), "");

    // A date picked in the calendar empties the period too.
    testing_support::ModalScript script;
    script.then<TfrmCalendar>("frmCalendar", [&](TfrmCalendar& calendar) {
        EXPECT_EQ(calendar.windowTitle(), "Sampai Tanggal");
        calendar.setDate(QDateTime(QDate(2024, 5, 15), QTime(0, 0)));
        calendar.btnOK->click();
    });
    // The calendar's pick sets DateTo1 to 15 May 2024 and, just as typing does, clears the period.
    wizard->btnDateTo->click();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(wizard->DateTo1, QDate(2024, 5, 15));
    EXPECT_EQ(wizard->GLPeriod, 0);
}

TEST_F(ARReportsFormTest, PreviewReadsTheBoxStillFocusedAndHandsTheSelectionToTheReport)
{
    // Amounts are in ten-thousandths, as the 10000 payment printing as 1.00 in the history shows:
    // Agung owes 999.99 less the 1.00 paid, so 998.99, and Bintang owes 1,000.00.
    invoice({1, Agung, "A1", "2024-05-01", 9999900});
    invoice({2, Bintang, "B1", "2024-05-01", 10000000});
    payment({1, Agung, "P1", "2024-05-20", 10000});

    // The minimum typed and Enter pressed at once.
    choose(TfrmARReports::AgedTrialBalance);
    // The minimum is typed but the box is not left, so nothing has read it yet.
    enter(wizard->editMinOwing, "1000", false);
    // Return previews at once; the selection line shows 1,000.00, so the focused box was read
    // first, and only B-02, owing exactly 1,000.00, reaches the minimum.
    QTest::keyClick(wizard->editMinOwing, Qt::Key_Return);
    EXPECT_TRUE(wizard->PanelReports->isVisible());
    const report::Document* aging = previewTitled("Umur Piutang");
    ASSERT_TRUE(aging);
    const report::Page& page = aging->pages.front();
    EXPECT_EQ(page.texts("lblAsOf"), QStringList{"Pada Tanggal: 31 Mei 24"});
    EXPECT_EQ(page.texts("lblSelection2"), QStringList{"     Min Piutang: 1,000.00"});
    EXPECT_EQ(page.texts("CustomerNo"), QStringList{"B-02"});

    // The history from a first date only, for one customer.
    choose(TfrmARReports::ARHistory);
    wizard->setCustomerID(Agung);
    enter(wizard->editDateFrom, "150524", false);
    QTest::keyClick(wizard->editDateFrom, Qt::Key_Return);
    const report::Document* history = previewTitled("Histori Piutang");
    ASSERT_TRUE(history);
    EXPECT_EQ(history->pages.front().texts("lblPeriod"), QStringList{"Dari: 15 Mei 24"});
    EXPECT_EQ(history->pages.front().texts("lblSelection"), QStringList{"     Konsumen: Agung"});
    // Agung's invoice is dated 1 May, before the 15 May start, so no invoice counts; the payment
    // of 20 May is counted, as 1.00.
    EXPECT_EQ(history->pages.front().texts("InvoiceTotals"), QStringList{"0 invoice"});
    EXPECT_EQ(history->pages.front().texts("ChequeTotals"), QStringList{"1 pembayaran   1.00"});

    // Delete empties the customer: the statements of every marked customer.
    choose(TfrmARReports::ARStatements);
    wizard->cboCustomer->setFocus();
    // Delete sets the customer back to 0, so no single customer is chosen.
    QTest::keyClick(wizard->cboCustomer, Qt::Key_Delete);
    EXPECT_EQ(wizard->CustomerID(), 0);
    enter(wizard->editMinOwing, "0");
    wizard->btnNext->click();
    const report::Document* statements = previewTitled("Piutang");
    ASSERT_TRUE(statements);
    // With no customer chosen the statements fill two pages; their date line prints the full year,
    // unlike the aging report's two-digit year.
    EXPECT_EQ(statements->pageCount(), 2);
    EXPECT_EQ(statements->pages.front().texts("lblAsOf"), QStringList{"31 Mei 2024"});
}

TEST_F(ARReportsFormTest, TheMenuEntryChecksItsRightAndShowsTheOneWizardAgain)
{
    QString right;
    // The opener's check records which right the entry asks for and then grants it.
    core::ModuleOpener opener([&](const QString& asked, const QString&) {
        right = asked;
        return true;
    });
    const core::ModuleEntryDef* entry = core::moduleEntry("mnuARReportsClick");
    ASSERT_TRUE(entry);
    choose(TfrmARReports::ARHistory);
    // Cancel hides the wizard while it is on the history page.
    wizard->btnCancel->click();
    EXPECT_FALSE(wizard->isVisible());
    // Opening the entry returns the same wizard object, shown again with PanelReports visible.
    EXPECT_EQ(opener.open(*entry), wizard);
    EXPECT_EQ(right, "ARReports");
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_TRUE(wizard->PanelReports->isVisible());
}

}  // namespace
