// The payables reports wizard on the offscreen platform: the choices each report offers, the
// period, year and as-of date entry, and the preview of the chosen report with what the wizard
// hands over.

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
#include "payables/APReportsForm.h"
#include "payables/PayablesReportsFixture.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestDoubles.h"

namespace {

using namespace payables_test;

// Each test starts with the one payables reports wizard on screen under a clock fixed at 20 May
// 2024, 09:00, and with the company's default period set to 8/2024; tear-down undoes the clock and
// closes every report preview.
class APReportsFormTest : public payables_test::PayablesReportsFixture {
protected:
    void SetUp() override
    {
        PayablesReportsFixture::SetUp();
        db::Clock::setInstance(&clock);
        // The defaults are written and the company reloaded before the wizard is fetched, so the
        // period 8 and year 2024 checked in the first test are in place when it is shown.
        db().exec("UPDATE Company SET DefaultPeriodPP = 8, DefaultPeriodYYYY = 2024");
        core::Session::current().company().load(db());
        wizard = ui::WindowRegistry::instance().findOrCreate<TfrmAPReports>("frmAPReports");
        ASSERT_TRUE(wizard);
        wizard->show();
        // Activating the window lets setFocus take effect on the offscreen platform, so the focus
        // checks in the tests can see a focus widget at all.
        QApplication::setActiveWindow(wizard);
    }
    void TearDown() override
    {
        // Previews are closed and their deferred deletes flushed, so previews() in a later test
        // does not count windows left over from this one.
        TfrmPreview::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PayablesReportsFixture::TearDown();
        db::Clock::setInstance(nullptr);
    }
    // Picks a report by its row on the list page and presses Next, which moves to the options
    // page; the TfrmAPReports report constants are used directly as row numbers.
    void choose(int report)
    {
        wizard->lboReports->setCurrentRow(report);
        wizard->btnNext->click();
    }
    // Typed into the box over what it held; left with Tab unless `leave` is false.
    static void enter(QLineEdit* box, const QString& text, bool leave = true)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        if (leave) QTest::keyClick(box, Qt::Key_Tab);
    }
    // Collects only visible top-level preview windows, so one that has been hidden is not counted.
    static std::vector<TfrmPreview*> previews()
    {
        std::vector<TfrmPreview*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TfrmPreview*>(w); p && p->isVisible()) out.push_back(p);
        return out;
    }

    // The tests clear prompter.messages before each case, so lastText() reflects only what that
    // case raised.
    services::ScriptedPrompter prompter;
    // printerPresent is switched off in one test to make the preview refuse to open.
    services::RecordingPrinterService printers;
    // This fixed time is why the as-of date starts at 20 May 2024.
    db::FixedClock clock{QDateTime(QDate(2024, 5, 20), QTime(9, 0))};
    TfrmAPReports* wizard = nullptr;
};

TEST_F(APReportsFormTest, EachReportOffersItsDateOrPeriodAboveTheCurrencyAndVendor)
{
    EXPECT_EQ(wizard->windowTitle(), "Laporan Hutang");
    ASSERT_EQ(wizard->lboReports->count(), 4);
    EXPECT_EQ(wizard->lboReports->item(2)->text(), "Rekap Umur Hutang");
    EXPECT_EQ(wizard->lboReports->currentRow(), 0);
    EXPECT_EQ(wizard->AsOfDate1, QDate(2024, 5, 20));
    EXPECT_EQ(wizard->GLPeriod, 8);
    EXPECT_EQ(wizard->editGLYear->text(), "2024");

    const struct {
        int report;
        bool asOf, period;
        QWidget* focus;
    } cases[] = {
        {TfrmAPReports::OpenPayables, false, false, wizard->cboCurrency},
        {TfrmAPReports::AgedPayables, true, false, wizard->editAsOfDate},
        {TfrmAPReports::AgedPayablesSummary, true, false, wizard->editAsOfDate},
        {TfrmAPReports::APHistory, false, true, wizard->editGLPeriod},
    };
    // Indexed by whether a report shows a date or a period: slot 0 is filled only by OpenPayables,
    // slot 1 by whichever of the other three reports ran last.
    int currencyRow[2] = {0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        choose(c.report);
        EXPECT_EQ(wizard->lblReportTitle->text(), wizard->lboReports->item(c.report)->text());
        EXPECT_EQ(wizard->btnNext->text(), "&Preview");
        EXPECT_EQ(wizard->editAsOfDate->isVisible(), c.asOf);
        EXPECT_EQ(wizard->btnAsOfDate->isVisible(), c.asOf);
        EXPECT_EQ(wizard->editGLPeriod->isVisible(), c.period);
        EXPECT_EQ(wizard->editGLYear->isVisible(), c.period);
        EXPECT_TRUE(wizard->cboCurrency->isVisible());
        EXPECT_TRUE(wizard->cboVendor->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), c.focus);
        // For example, OpenPayables writes slot 0 and APHistory overwrites slot 1 last, so the
        // comparison below sets the currency's row without a date field against its row with one.
        currencyRow[c.asOf || c.period] = wizard->cboCurrency->y();
        // Back returns to the list, which is the first page, so Back must be disabled there.
        wizard->btnBack->click();
        EXPECT_FALSE(wizard->btnBack->isEnabled());
    }
    // Without a date or period the currency takes the top row.
    EXPECT_LT(currencyRow[0], currencyRow[1]);
    EXPECT_LT(wizard->cboCurrency->y(), wizard->cboVendor->y());
}

TEST_F(APReportsFormTest, TheMenuEntryChecksItsRightAndShowsTheOneWizardAgain)
{
    QString right;
    // The opener's callback records the access right it is asked for and always grants it.
    core::ModuleOpener opener([&](const QString& asked, const QString&) {
        right = asked;
        return true;
    });
    const core::ModuleEntryDef* entry = core::moduleEntry("mnuAPReportsClick");
    ASSERT_TRUE(entry);
    choose(TfrmAPReports::APHistory);
    // Leaving the wizard on its options page makes the later check show that reopening resets it
    // to the list page.
    wizard->btnCancel->click();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(opener.open(*entry), wizard);
    EXPECT_EQ(right, "APReports");
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_FALSE(wizard->isModal());
    // Shown again, it starts over on its list.
    EXPECT_TRUE(wizard->PanelReports->isVisible());
    EXPECT_EQ(wizard->lboReports->currentRow(), 0);
}

TEST_F(APReportsFormTest, ThePeriodAndYearAreReadOnLeavingTheirBoxes)
{
    // The cases run in order and share the wizard, so a rejected entry is checked against the
    // value stored by the case before it.
    choose(TfrmAPReports::APHistory);
    const QString yearMessage = "Periode tidak sesuai...\rMasukkan 2 digit tahun";
    const QString periodMessage = "Periode harus diantara 1 sampai 12";
    const struct {
        bool year;
        const char* typed;
        int stored;
        QString message;
    } cases[] = {
        {false, "13", 8, periodMessage},  {false, "3", 3, {}}, {true, "49", 2049, {}}, {true, "50", 1950, {}},
        {true, "123", 1950, yearMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        prompter.messages.clear();
        QLineEdit* box = c.year ? wizard->editGLYear : wizard->editGLPeriod;
        enter(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.year ? wizard->GLYear : wizard->GLPeriod, c.stored);
        EXPECT_EQ(prompter.lastText(), c.message);
        // When a message is raised, focus stays in the box so the entry can be corrected.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(QApplication::focusWidget(), box);
        }
    }
}

TEST_F(APReportsFormTest, TheAsOfDateIsTypedThroughTheMaskAndShownAsDayMonthYear)
{
    choose(TfrmAPReports::AgedPayables);
    QLineEdit* box = wizard->editAsOfDate;
    EXPECT_EQ(box->text(), "20/05/24");  // typed form while it has the focus
    const struct {
        const char* typed;
        QDate stored;
        const char* message;
    } cases[] = {
        {"310323", {2023, 3, 31}, ""},
        {"050149", {2049, 1, 5}, ""},
        {"050151", {1951, 1, 5}, ""},
        {"290200", {2000, 2, 29}, ""},
        {"022900", {2000, 2, 29}, ""},  // month first
        {"_22900", {2000, 2, 29}, ""},  // month first, the leading zero left blank
        {"310223", {2000, 2, 29}, "'31/02/23' bukan tanggal yang sah"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        prompter.messages.clear();
        enter(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(wizard->AsOfDate1, c.stored);
        EXPECT_EQ(prompter.lastText(), QString::fromUtf8(c.message));
        if (*c.message) {
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(box->text(), "31/02/23");  // what was typed stays
        } else {
            // Once focus leaves the box, the text changes from the typed dd/MM/yy form to dd MMM
            // yy in the C locale, e.g. "31 Mar 23".
            EXPECT_EQ(box->text(), QLocale::c().toString(c.stored, "dd MMM yy"));
        }
    }

    // "+" and "-" move the date a day.
    enter(box, "311223", false);
    QTest::keyClick(box, Qt::Key_Plus);
    EXPECT_EQ(wizard->AsOfDate1, QDate(2024, 1, 1));
    QTest::keyClick(box, Qt::Key_Minus);
    QTest::keyClick(box, Qt::Key_Minus);
    EXPECT_EQ(wizard->AsOfDate1, QDate(2023, 12, 30));
    EXPECT_EQ(box->text(), "30/12/23");

    // The calendar opens at the date and its OK sets it.
    QString caption;
    QDate start;
    // The script runs when the modal frmCalendar dialog appears. It records the caption and
    // starting date, picks 15 Jun 2023 and confirms; done() shows the dialog was actually reached.
    testing_support::ModalScript script;
    script.then<TfrmCalendar>("frmCalendar", [&](TfrmCalendar& calendar) {
        caption = calendar.windowTitle();
        start = calendar.Date().date();
        calendar.setDate(QDateTime(QDate(2023, 6, 15), QTime(0, 0)));
        calendar.btnOK->click();
    });
    wizard->btnAsOfDate->click();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(caption, "Laporan Pada Tanggal");
    EXPECT_EQ(start, QDate(2023, 12, 30));
    EXPECT_EQ(wizard->AsOfDate1, QDate(2023, 6, 15));
    // After the calendar closes, focus is back on the date box.
    EXPECT_EQ(wizard->focusWidget(), box);
}

TEST_F(APReportsFormTest, ADateTypedAndEnterAtOncePreviewsTheAgingForItAndTheWizardGoesBack)
{
    invoice({1, Abadi, "F1", "2023-03-01", 10000});
    invoice({2, Eka, "E1", "2023-02-28", 20000});

    // Without a printer the choices page stays and no report opens.
    choose(TfrmAPReports::AgedPayables);
    printers.printerPresent = false;
    wizard->btnNext->click();
    EXPECT_TRUE(prompter.lastText().startsWith("Default printer tidak ditemukan."));
    EXPECT_TRUE(wizard->PanelOptions->isVisible());
    EXPECT_TRUE(previews().empty());
    printers.printerPresent = true;

    wizard->setCurrencyID(1);
    enter(wizard->editAsOfDate, "310323", false);
    // Return is pressed without leaving the box, so the typed date must be read as part of
    // previewing. The page shows 31 Mar 23 and a single age of 30, the days from 1 Mar to 31 Mar
    // 2023.
    QTest::keyClick(wizard->editAsOfDate, Qt::Key_Return);
    // After a preview opens, the wizard goes back to its report list.
    EXPECT_TRUE(wizard->PanelReports->isVisible());
    ASSERT_EQ(previews().size(), 1u);
    const report::Document& doc = previews().front()->document();
    EXPECT_EQ(doc.title, "Umur Hutang");
    const report::Page& page = doc.pages.front();
    EXPECT_EQ(page.texts("lblAsOf"), QStringList{"Pada Tanggal: 31 Mar 23"});
    EXPECT_EQ(page.texts("lblSelection"), QStringList{"     Mata Uang: Rupiah"});
    EXPECT_EQ(page.texts("Age"), QStringList{"30"});

    // The history with the period typed and previewed at once, for one vendor.
    invoice({3, Abadi, "F3", "2024-08-05", 10000});
    choose(TfrmAPReports::APHistory);
    wizard->setCurrencyID(0);
    wizard->setVendorID(Abadi);
    enter(wizard->editGLPeriod, "8", false);
    QTest::keyClick(wizard->editGLPeriod, Qt::Key_Return);
    // The aging preview is still open, so two previews are visible and the history one is found by
    // its title.
    ASSERT_EQ(previews().size(), 2u);
    bool found = false;
    for (TfrmPreview* p : previews()) {
        if (p->document().title != "Histori Hutang") continue;
        found = true;
        const report::Page& history = p->document().pages.front();
        EXPECT_EQ(history.texts("lblPeriod"), QStringList{"Periode: 08/2024"});
        EXPECT_EQ(history.texts("lblSelection"), QStringList{"     Supplier: Abadi Jaya"});
        EXPECT_EQ(history.texts("InvoiceTotals"), QStringList{"2 invoice   4.00"});
    }
    EXPECT_TRUE(found);

    // Delete empties a combo box.
    choose(TfrmAPReports::OpenPayables);
    wizard->cboVendor->setFocus();
    QTest::keyClick(wizard->cboVendor, Qt::Key_Delete);
    EXPECT_EQ(wizard->VendorID(), 0);
}

}  // namespace
