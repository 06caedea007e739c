/*
 * Sets up the payables report wizard and builds the chosen report. The constructor adds the report
 * names and builds the as-of date, currency and vendor choices, and FormShow fills the combos and
 * dates the wizard today. showChoices lays out only the rows the chosen report needs, and preview
 * builds, opens and previews that report with the selection. The list row is read as a
 * ReportIndex, so ReportTexts must keep the order of that enum. GLPeriod, GLYear and AsOfDate1
 * stay on the form between previews.
 */
#include "payables/APReportsForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "core/BS1Form.h"
#include "core/LookUpsData.h"
#include "core/Session.h"
#include "payables/APHistoryReport.h"
#include "payables/AgedPayablesReport.h"
#include "payables/OpenPayablesReport.h"
#include "platform/db/Clock.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/Binders.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace payables {

void registerReportWindows()
{
    // The key is the same name the constructor gives the form as its object name.
    ui::WindowRegistry::instance().registerFactory(QStringLiteral("frmAPReports"),
                                                   core::companyWindow<TfrmAPReports>());
}

}  // namespace payables

using ui::named;

namespace {

// One entry per ReportIndex value, in the same order: row 0 is OpenPayables and row 3 is
// APHistory.
const char* const ReportTexts[] = {"Hutang", "Umur Hutang", "Rekap Umur Hutang", "Histori Hutang"};

}  // namespace

TfrmAPReports::TfrmAPReports(db::Database& db, QWidget* parent)
    : core::ReportWizard(core::PeriodWindow::APReports, GLPeriod, GLYear, QStringLiteral("Pilih Laporan"), parent),
      db_(db)
{
    setObjectName(QStringLiteral("frmAPReports"));
    setWindowTitle(QStringLiteral("Laporan Hutang"));
    const ui::ScreenScale& scale = ui::ScreenScale::instance();
    for (const char* text : ReportTexts) lboReports->addItem(QString::fromUtf8(text));
    lblReportTitle->setMinimumWidth(scale.round(320));

    PanelOptions->setMinimumSize(scale.round(360), scale.round(150));
    lblAsOfDate = named(new QLabel(QStringLiteral("Pada Tanggal:"), PanelOptions), "lblAsOfDate");
    auto* dateBox = new ui::DateEdit(PanelOptions);
    // The date box is kept whole for placing its row, while its line edit and button are kept
    // apart for focus and for watching.
    AsOfDateBox = named(static_cast<QWidget*>(dateBox), "AsOfDateBox");
    editAsOfDate = named(dateBox->lineEdit(), "editAsOfDate");
    btnAsOfDate = named(dateBox->button(), "btnAsOfDate");
    watchDateBox(editAsOfDate, btnAsOfDate, AsOfDate1, QStringLiteral("Laporan Pada Tanggal"));
    lblCurrency = named(new QLabel(QStringLiteral("Mata Uang:"), PanelOptions), "lblCurrency");
    cboCurrency = named(new QComboBox(PanelOptions), "cboCurrency");
    lblVendor = named(new QLabel(QStringLiteral("Supplier:"), PanelOptions), "lblVendor");
    cboVendor = named(new QComboBox(PanelOptions), "cboVendor");
    watchCombo(cboCurrency);
    watchCombo(cboVendor);
    resize(scale.round(400), scale.round(280));

    // Called here so the wizard opens on the report page with its combos filled and the date set.
    FormShow();
}

int TfrmAPReports::CurrencyID() const { return ui::chosenKey(cboCurrency); }
void TfrmAPReports::setCurrencyID(int id) { ui::chooseKey(cboCurrency, id); }
int TfrmAPReports::VendorID() const { return ui::chosenKey(cboVendor); }
void TfrmAPReports::setVendorID(int id) { ui::chooseKey(cboVendor, id); }

void TfrmAPReports::FormShow()
{
    showReportPage();
    // Row 0 makes the open payables the report chosen at first.
    lboReports->setCurrentRow(0);
    ui::fillCombo(cboCurrency, core::dmLookUps().tblCurrency(), QStringLiteral("CurrencyID"),
                  QStringLiteral("CurrencyName"));
    ui::fillCombo(cboVendor, core::dmLookUps().tblVendor(), QStringLiteral("VendorID"), QStringLiteral("VendorName"));
    // Each FormShow starts the as-of date at today and then shows it in the edit.
    AsOfDate1 = db::Clock::instance().today();
    showDate(editAsOfDate);
    showCompanyPeriod();
}

void TfrmAPReports::showChoices(int row)
{
    // Only the two aged reports take an as-of date and only the history takes a period. The open
    // payables take neither, so their first row is the currency.
    const bool asOf = row == AgedPayables || row == AgedPayablesSummary;
    const bool period = row == APHistory;
    // The as-of date and the period share the top row; without either the other rows move up.
    int top = FirstChoiceTop;
    top = qMax(placeRow(FirstChoiceTop, asOf, lblAsOfDate, {AsOfDateBox}, {110}),
               placeRow(FirstChoiceTop, period, lblGLPeriod, {editGLPeriod, editGLYear}, {25, 40}));
    top = placeRow(top, true, lblCurrency, {cboCurrency}, {200});
    placeRow(top, true, lblVendor, {cboVendor}, {200});
    showDate(editAsOfDate);
    showOptionsPage();
    // Focus goes to the first row the chosen report shows.
    if (asOf)
        editAsOfDate->setFocus();
    else if (period)
        editGLPeriod->setFocus();
    else
        cboCurrency->setFocus();
}

void TfrmAPReports::preview()
{
    // Any open combo popup is closed before the choices are read.
    cboCurrency->hidePopup();
    cboVendor->hidePopup();
    payables::PayablesSelection selection;
    // A key of 0 (an empty combo) leaves that part of the selection unset, so the report covers
    // every currency or every vendor.
    if (CurrencyID() > 0) {
        selection.currencyId = CurrencyID();
        selection.currencyName = cboCurrency->currentText();
    }
    if (VendorID() > 0) {
        selection.partyId = VendorID();
        selection.partyName = cboVendor->currentText();
    }
    const bool a4 = TfrmBS1::quickReportA4();
    std::unique_ptr<report::Report> print;
    {
        // The wait cursor lasts only while the report is built and opened, and it ends before the
        // preview appears.
        ui::WaitCursor wait;
        switch (lboReports->currentRow()) {
            case OpenPayables: {
                auto open = std::make_unique<TrptOpenPayables>(db_, a4);
                open->setSelection(selection);
                open->open();
                print = std::move(open);
                break;
            }
            case AgedPayables:
            case AgedPayablesSummary: {
                // The summary derives from TrptAgedPayables, so one pointer of the base type holds
                // either one. Both then get the same as-of date and selection.
                auto aged = lboReports->currentRow() == AgedPayables
                                ? std::make_unique<TrptAgedPayables>(db_, a4)
                                : std::unique_ptr<TrptAgedPayables>(std::make_unique<TrptAgedPayablesSummary>(db_, a4));
                aged->setAsOfDate(AsOfDate1);
                aged->setSelection(selection);
                aged->open();
                print = std::move(aged);
                break;
            }
            case APHistory: {
                auto history = std::make_unique<TrptAPHistory>(db_, a4);
                history->setPeriod(GLPeriod, GLYear);
                history->setSelection(selection);
                history->open();
                print = std::move(history);
                break;
            }
            // With no row chosen (currentRow -1) it returns before the report page comes back, and
            // nothing is previewed.
            default:
                return;
        }
    }
    // The wizard goes back to its report list before the preview takes the report, ready for the
    // next choice.
    showReportPage();
    TfrmPreview::preview(std::move(print));
}
