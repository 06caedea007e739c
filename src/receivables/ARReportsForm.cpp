/*
 * The receivables reports wizard: the constructor builds the option panel, FormShow resets every
 * option, showChoices lays out the rows a report needs, and preview builds and opens the chosen
 * report. The public fields (as-of date, period and year, date range, minimums) are the state all
 * of these share. An event filter on the line edits keeps the period and the date range from both
 * being typed, and reads a minimum when its box loses focus. Each report gets its own copy of the
 * options when it is built.
 */
#include "receivables/ARReportsForm.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "core/BS1Form.h"
#include "core/LookUpsData.h"
#include "core/Session.h"
#include "platform/db/Clock.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/Binders.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "receivables/ARHistoryReport.h"
#include "receivables/ARStatementsReport.h"
#include "receivables/AgedReceivablesReport.h"

namespace receivables {

namespace {

// Negative amounts show in parentheses, and this form is used only while the box lacks focus; on
// focus the box switches to the plain "0.00#" form so it can be edited.
const QString ShownAmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");
// The largest minimum owed that is accepted, also printed in the refusal message.
const db::Money MaxMinOwing = db::Money::fromDouble(100000);

}  // namespace

// The text is trimmed and parsed as money; an empty or unreadable text, a negative amount or one
// above 100,000 is refused. Because the refusal leaves by throwing, the assignment only runs with
// a parsed amount in range: typing "150000" leaves the minimum as it was.
void ReadMinOwingEdit(db::Money& target, QLineEdit* edit)
{
    const QString message = QStringLiteral("Min Piutang harus diantara 0 dan ") +
                            ui::formatMoney(MaxMinOwing, QStringLiteral("#,###,##0.00#"));
    const std::optional<db::Money> typed = ui::parseMoney(edit->text().trimmed());
    if (!typed || *typed < db::Money() || *typed > MaxMinOwing) ui::refuseAt(edit, message);
    target = *typed;
}

void ReadMinDaysEdit(int& target, QLineEdit* edit)
{
    bool ok = false;
    // toInt fails on empty text or any non-digit, so both are refused along with values outside 0
    // to 100: "-3" and "101" are refused, "100" is taken.
    const int n = edit->text().trimmed().toInt(&ok);
    if (!ok || n < 0 || n > 100) ui::refuseAt(edit, QStringLiteral("Min umur piutang harus diantara 0 sampai 100"));
    target = n;
}

// The factory is registered under the same name the constructor gives the window.
void registerReportWindows()
{
    ui::WindowRegistry::instance().registerFactory(QStringLiteral("frmARReports"),
                                                   core::companyWindow<TfrmARReports>());
}

}  // namespace receivables

using ui::named;

TfrmARReports::TfrmARReports(db::Database& db, QWidget* parent)
    : core::ReportWizard(core::PeriodWindow::ARReports, GLPeriod, GLYear, QStringLiteral("Pilih laporan"), parent),
      db_(db)
{
    setObjectName(QStringLiteral("frmARReports"));
    setWindowTitle(QStringLiteral("Laporan Piutang"));
    const ui::ScreenScale& scale = ui::ScreenScale::instance();
    // The order must match ReportIndex, because preview and showChoices pick a report by its row
    // number.
    for (const char* text : {"Umur Piutang", "Rekap Umur Piutang", "Histori Piutang", "Tagihan Piutang"})
        lboReports->addItem(QString::fromUtf8(text));
    lblReportTitle->setMinimumWidth(scale.round(320));
    makePeriodOptional();
    lblGLPeriod->setText(QStringLiteral("Periode:"));

    PanelOptions->setMinimumSize(scale.round(380), scale.round(200));
    // Builds one labelled date row: a label, a date editor, and names for the box, its line edit
    // and its button. It then hands them to watchDateBox, bound to the given date field. The as-of
    // date is passed as required, and the two range ends are passed as optional.
    const auto dateBox = [&](const char* label, const char* caption, const char* box, const char* edit,
                             const char* button, QLabel*& lbl, QWidget*& boxOut, QLineEdit*& editOut,
                             QToolButton*& buttonOut, QDate& date, const QString& calendar, bool optional) {
        lbl = named(new QLabel(QString::fromUtf8(caption), PanelOptions), label);
        auto* d = new ui::DateEdit(PanelOptions);
        boxOut = named(static_cast<QWidget*>(d), box);
        editOut = named(d->lineEdit(), edit);
        buttonOut = named(d->button(), button);
        watchDateBox(editOut, buttonOut, date, calendar, optional);
    };
    dateBox("lblAsOfDate", "Sejak Tanggal:", "AsOfDateBox", "editAsOfDate", "btnAsOfDate", lblAsOfDate, AsOfDateBox,
            editAsOfDate, btnAsOfDate, AsOfDate1, QStringLiteral("Laporan Pada Tanggal"), false);
    dateBox("lblDateFrom", "Dari:", "DateFromBox", "editDateFrom", "btnDateFrom", lblDateFrom, DateFromBox,
            editDateFrom, btnDateFrom, DateFrom1, QStringLiteral("Dari Tanggal"), true);
    dateBox("lblDateTo", "s/d:", "DateToBox", "editDateTo", "btnDateTo", lblDateTo, DateToBox, editDateTo, btnDateTo,
            DateTo1, QStringLiteral("Sampai Tanggal"), true);
    lblCurrency = named(new QLabel(QStringLiteral("Mata Uang:"), PanelOptions), "lblCurrency");
    cboCurrency = named(new QComboBox(PanelOptions), "cboCurrency");
    lblCustomer = named(new QLabel(QStringLiteral("Konsumen:"), PanelOptions), "lblCustomer");
    cboCustomer = named(new QComboBox(PanelOptions), "cboCustomer");
    watchCombo(cboCurrency);
    watchCombo(cboCustomer);
    lblMinOwing = named(new QLabel(QStringLiteral("Min Piutang:"), PanelOptions), "lblMinOwing");
    editMinOwing = named(new QLineEdit(PanelOptions), "editMinOwing");
    editMinOwing->setAlignment(Qt::AlignRight);
    lblMinDays = named(new QLabel(QStringLiteral("Min Umur:"), PanelOptions), "lblMinDays");
    editMinDays = named(new QLineEdit(PanelOptions), "editMinDays");
    editMinDays->setAlignment(Qt::AlignRight);
    // The filter watches key presses on the period, year and range boxes, and focus changes on the
    // two minimum boxes.
    for (QObject* box :
         {static_cast<QObject*>(editGLPeriod), static_cast<QObject*>(editGLYear), static_cast<QObject*>(editDateFrom),
          static_cast<QObject*>(editDateTo), static_cast<QObject*>(editMinOwing), static_cast<QObject*>(editMinDays)})
        box->installEventFilter(this);
    // A range date picked in the calendar (or moved with + and -) stands for typing one: a
    // range date that changes to a date empties the period.
    for (QLineEdit* box : {editDateFrom, editDateTo}) {
        // The lambda captures these member references, so they stay valid for the form's lifetime.
        QDate& date = box == editDateFrom ? DateFrom1 : DateTo1;
        QDate& seen = box == editDateFrom ? seenDateFrom_ : seenDateTo_;
        connect(box, &QLineEdit::textChanged, this, [this, &date, &seen] {
            // textChanged also fires when the text changes but the bound date does not, so only a
            // new date counts. Picking a date where the field was empty clears the period;
            // clearing the text makes the date null and leaves the period as it was.
            if (date == seen) return;
            seen = date;
            if (date.isValid()) clearPeriod();
        });
    }
    resize(scale.round(420), scale.round(330));

    // Starts from the same reset state a later show would give.
    FormShow();
}

int TfrmARReports::CurrencyID() const { return ui::chosenKey(cboCurrency); }
void TfrmARReports::setCurrencyID(int id) { ui::chooseKey(cboCurrency, id); }
int TfrmARReports::CustomerID() const { return ui::chosenKey(cboCustomer); }
void TfrmARReports::setCustomerID(int id) { ui::chooseKey(cboCustomer, id); }

// Resets every option: the first report is selected, both combos are left blank (every currency
// and every customer), the as-of date is today, the period, year and range are empty, and both
// minimums are zero.
void TfrmARReports::FormShow()
{
    showReportPage();
    lboReports->setCurrentRow(0);
    ui::fillCombo(cboCurrency, core::dmLookUps().tblCurrency(), QStringLiteral("CurrencyID"),
                  QStringLiteral("CurrencyName"));
    ui::fillCombo(cboCustomer, core::dmLookUps().tblCustomer(), QStringLiteral("CustomerID"),
                  QStringLiteral("CustomerName"));
    // Index -1 leaves the combo blank, so its key reads 0 and preview adds no currency or customer
    // condition.
    cboCurrency->setCurrentIndex(-1);
    cboCustomer->setCurrentIndex(-1);
    AsOfDate1 = db::Clock::instance().today();
    showDate(editAsOfDate);
    GLPeriod = 0;
    GLYear = 0;
    showPeriod();
    clearDates();
    MinOwing = db::Money();
    MinDays = 0;
    showMinimums();
}

void TfrmARReports::showMinimums()
{
    editMinOwing->setText(ui::formatMoney(MinOwing, receivables::ShownAmountFormat));
    editMinDays->setText(QString::number(MinDays));
}

// Both the date values and the box texts are cleared before showDate redraws them, so the boxes
// show the empty state.
void TfrmARReports::clearDates()
{
    DateFrom1 = QDate();
    DateTo1 = QDate();
    editDateFrom->clear();
    editDateTo->clear();
    showDate(editDateFrom);
    showDate(editDateTo);
}

// Clears the period by setting the values and blanking the box texts directly.
void TfrmARReports::clearPeriod()
{
    GLPeriod = 0;
    GLYear = 0;
    editGLPeriod->clear();
    editGLYear->clear();
}

// When the value is refused the exception skips showMinimums, so the box keeps the typed text,
// selected for correction.
void TfrmARReports::readMinimum(QLineEdit* box)
{
    if (box == editMinOwing)
        receivables::ReadMinOwingEdit(MinOwing, box);
    else
        receivables::ReadMinDaysEdit(MinDays, box);
    showMinimums();
}

// Every event is passed on to the base filter after this one; nothing is swallowed here.
bool TfrmARReports::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Typing is any key that yields text, plus Backspace or Delete. Ctrl+Return and Ctrl+Enter
        // on a range box count as the calendar key, so they do not clear the period here; a picked
        // date clears it through the textChanged handler instead.
        const bool typing = !key->text().isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
        const bool calendar = key->modifiers().testFlag(Qt::ControlModifier) &&
                              (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
        // Typing into the period or year empties the range, and typing into a range end empties
        // the period, so a history run uses one or the other.
        if ((box == editGLPeriod || box == editGLYear) && typing) clearDates();
        if ((box == editDateFrom || box == editDateTo) && typing && !calendar) clearPeriod();
    } else if ((box == editMinOwing || box == editMinDays) && event->type() == QEvent::FocusIn) {
        // On entering a minimum box its value is shown in plain form: 1,234.50 becomes "1234.50",
        // selected so the next keystroke replaces it.
        box->setText(box == editMinOwing ? ui::formatMoney(MinOwing, QStringLiteral("0.00#"))
                                         : QString::number(MinDays));
        box->selectAll();
    } else if ((box == editMinOwing || box == editMinDays) && event->type() == QEvent::FocusOut && onOptionsPage()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost to another window or to a popup does not read the box, so switching away
        // never raises the refusal; the value is still read when focus moves within the form or
        // when preview runs.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            try {
                readMinimum(box);
            } catch (const std::exception& e) {
                // The error is reported here so the exception does not leave the event filter.
                ui::reportError(e, this);
            }
        }
    }
    return core::ReportWizard::eventFilter(watched, event);
}

void TfrmARReports::showChoices(int row)
{
    // The history report uses the period and range rows; the other three use the as-of date and
    // the minimums. Currency and customer rows are shown for all four. For ARHistory the visible
    // rows are Periode, Dari/s/d, Mata Uang and Konsumen.
    const bool history = row == ARHistory;
    int top = FirstChoiceTop;
    // Each placeRow starts at the given top and returns the top for the next row, so the order of
    // these calls is the order on screen.
    top = placeRow(top, !history, lblAsOfDate, {AsOfDateBox}, {110});
    top = placeRow(top, history, lblGLPeriod, {editGLPeriod, editGLYear}, {25, 40});
    top = placeRow(top, history, lblDateFrom, {DateFromBox, lblDateTo, DateToBox}, {110, 30, 110});
    top = placeRow(top, true, lblCurrency, {cboCurrency}, {200});
    top = placeRow(top, true, lblCustomer, {cboCustomer}, {200});
    top = placeRow(top, !history, lblMinOwing, {editMinOwing}, {110});
    placeRow(top, !history, lblMinDays, {editMinDays}, {50});
    showDate(editAsOfDate);
    showOptionsPage();
    if (history)
        editGLPeriod->setFocus();
    else
        editAsOfDate->setFocus();
}

void TfrmARReports::preview()
{
    // The box still holding the focus has not been read on leaving.
    if (editMinOwing->hasFocus() || editMinDays->hasFocus())
        readMinimum(editMinOwing->hasFocus() ? editMinOwing : editMinDays);
    // Any open list of the combos is closed before the report is built.
    cboCurrency->hidePopup();
    cboCustomer->hidePopup();
    // Starts from the default customer selection; a currency or customer is added only when its
    // combo holds a key above 0.
    core::PartySelection selection = receivables::customerSelection();
    if (CurrencyID() > 0) {
        selection.currencyId = CurrencyID();
        selection.currencyName = cboCurrency->currentText();
    }
    if (CustomerID() > 0) {
        selection.partyId = CustomerID();
        selection.partyName = cboCustomer->currentText();
    }
    // Only the minimums that are set are listed, as a second selection line for the aging reports.
    // A minimum owed of 500 with 30 days gives "     Min Piutang: 500.00     Min Umur: 30".
    QString minimums;
    if (MinOwing > db::Money())
        minimums += QStringLiteral("     Min Piutang: ") + ui::formatMoney(MinOwing, receivables::ShownAmountFormat);
    if (MinDays > 0) minimums += QStringLiteral("     Min Umur: ") + QString::number(MinDays);

    const bool a4 = TfrmBS1::quickReportA4();
    std::unique_ptr<report::Report> print;
    {
        // The wait cursor covers only building and opening the report, and is gone before the
        // preview shows.
        ui::WaitCursor wait;
        switch (lboReports->currentRow()) {
            case AgedTrialBalance:
            case AgedReceivablesSummary: {
                // The summary is a subclass held through the base pointer, so both branches of the
                // conditional have the same type.
                auto aged =
                    lboReports->currentRow() == AgedTrialBalance
                        ? std::make_unique<TrptAgedTrialBalance>(db_, a4)
                        : std::unique_ptr<TrptAgedTrialBalance>(std::make_unique<TrptAgedReceivablesSummary>(db_, a4));
                aged->setAsOfDate(AsOfDate1);
                aged->setMinimums(MinOwing, MinDays);
                aged->setSelection(selection);
                aged->setSelection2(minimums);
                aged->open();
                print = std::move(aged);
                break;
            }
            case ARHistory: {
                auto history = std::make_unique<TrptARHistory>(db_, a4);
                // Period, year and range are all passed; once either side has been typed, the
                // input handling keeps the other empty.
                history->setSelection({GLPeriod, GLYear, DateFrom1, DateTo1, selection.currencyId,
                                       selection.currencyName, selection.partyId, selection.partyName});
                history->open();
                print = std::move(history);
                break;
            }
            case ARStatements: {
                auto statements = std::make_unique<TrptARStatements>(db_, a4);
                statements->setAsOfDate(AsOfDate1);
                statements->setMinimums(MinOwing, MinDays);
                statements->setSelection(selection);
                statements->open();
                print = std::move(statements);
                break;
            }
            default:
                // With no row selected nothing is built and the wizard stays on the options page.
                return;
        }
    }
    // Returns to the report list before the preview takes over the report.
    showReportPage();
    TfrmPreview::preview(std::move(print));
}
