/*
 * Runs the ledger report wizard. It holds a list of reports, a page of saved statements, and an
 * options page with the period, sub-accounts, a validation flag and a column format. From these it
 * previews the general ledger, the trial balance, or a financial statement. The chosen period and
 * year are class-wide statics handed to the wizard base, and FormShow fills the lookups and
 * proposes them. btnNextClick, showChoices and btnBackClick move between the pages. chosenStmt_
 * stays set only when a statement came from the list, and preview dispatches on the chosen report
 * row.
 */
#include "ledger/GLReportsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/BS1Form.h"
#include "core/LookUpsData.h"
#include "core/Session.h"
#include "ledger/FStmtDefinition.h"
#include "ledger/FStmtListPage.h"
#include "ledger/FStmtStore.h"
#include "ledger/FStmtValidationForm.h"
#include "ledger/FinancialStmtReport.h"
#include "ledger/GeneralLedgerReport.h"
#include "ledger/JVsForm.h"
#include "ledger/TrialBalanceReport.h"
#include "platform/db/Clock.h"
#include "platform/report/DataSource.h"
#include "platform/report/PreviewForm.h"
#include "platform/services/PrinterService.h"
#include "platform/ui/Binders.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenPlacement.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

// Class-wide, but FormShow overwrites both on every new window with the proposed period.
int TfrmGLReports::GLPeriod = 0;
int TfrmGLReports::GLYear = 0;

namespace ledger {

void registerReportWindows()
{
    ui::WindowRegistry::instance().registerFactory(QStringLiteral("frmGLReports"),
                                                   core::companyWindow<TfrmGLReports>());
}

}  // namespace ledger

using ui::named;

namespace {

// A label at 20 from the left, moved left when the window's font needs more room before the
// boxes at 102.
// The statement page's labels share one left edge: the designed one, or further left when the
// widest label (in the window's font) needs more room before the boxes.
int statementLabelsLeft(std::initializer_list<const QLabel*> labels)
{
    // Starts at the designed 20 and moves left for any label too wide to leave 4 pixels before the
    // boxes at 102. At scale 1, a label 90 wide gives 102 − 4 − 90 = 8; widths up to 78 keep 20.
    const ui::ScreenScale& scale = ui::ScreenScale::instance();
    int left = scale.round(20);
    for (const QLabel* label : labels) left = qMin(left, scale.round(102) - 4 - label->sizeHint().width());
    return left;
}

void placeLabel(QLabel* label, int left, int top)
{
    // Width from the label's size hint, height a scaled 20.
    label->setGeometry(left, top, label->sizeHint().width(), ui::ScreenScale::instance().round(20));
}

}  // namespace

TfrmGLReports::TfrmGLReports(db::Database& db, QWidget* parent)
    : core::ReportWizard(core::PeriodWindow::GLReports, GLPeriod, GLYear, QStringLiteral("Pilih Laporan"), parent),
      db_(db)
{
    setObjectName(QStringLiteral("frmGLReports"));
    setWindowTitle(QStringLiteral("Laporan Buku Besar"));
    const ui::ScreenScale& scale = ui::ScreenScale::instance();

    // The row constants compared against lboReports follow this item order. previewStatement also
    // uses an item's text as the title of a standard statement.
    lboReports->addItems({QStringLiteral("Buku Besar"), QStringLiteral("Neraca Saldo"), QStringLiteral("Laba Rugi"),
                          QStringLiteral("Neraca")});
    // The statement list is an extra wizard page; its chosen signal acts as Next.
    PanelStmts = new TFStmtListPage(db_, this);
    addPage(PanelStmts);

    PanelOptions->setMinimumSize(scale.round(330), scale.round(200));
    chkValidate = named(new QCheckBox(QStringLiteral("Validate"), PanelOptions), "chkValidate");
    chkValidate->setGeometry(scale.round(200), scale.round(48), scale.round(100), scale.round(20));
    for (int i = 0; i < 3; ++i) {
        lblSubAccount[i] = new QLabel(QStringLiteral("Subaccount %1:").arg(i + 1), PanelOptions);
        lblSubAccount[i]->setObjectName(QStringLiteral("lblSubAccount%1").arg(i + 1));
        cboSubAccount[i] = new QComboBox(PanelOptions);
        cboSubAccount[i]->setObjectName(QStringLiteral("cboSubAccount%1").arg(i + 1));
        cboSubAccount[i]->setGeometry(scale.round(102), scale.round(78 + 26 * i), scale.round(160), scale.round(22));
        watchCombo(cboSubAccount[i]);
    }
    lblColumnFormat = named(new QLabel(QStringLiteral("Format:"), PanelOptions), "lblColumnFormat");
    // Computed once all five labels exist, so the sub-account and format labels share the left
    // edge that showOptions gives the period label.
    const int labelsLeft =
        statementLabelsLeft({lblGLPeriod, lblSubAccount[0], lblSubAccount[1], lblSubAccount[2], lblColumnFormat});
    for (int i = 0; i < 3; ++i) placeLabel(lblSubAccount[i], labelsLeft, scale.round(80 + 26 * i));
    placeLabel(lblColumnFormat, labelsLeft, scale.round(160));
    cboColumnFormat = named(new QComboBox(PanelOptions), "cboColumnFormat");
    // Wide enough for the longest format and the arrow.
    int formatWidth = scale.round(200);
    // The combo grows for the widest format caption plus 36 for the arrow, and is never narrower
    // than 200.
    for (ledger::FStmtFormat f : ledger::fstmtFormats())
        formatWidth =
            qMax(formatWidth,
                 cboColumnFormat->fontMetrics().horizontalAdvance(ledger::fstmtFormatCaption(f)) + scale.round(36));
    cboColumnFormat->setGeometry(scale.round(102), scale.round(158), formatWidth, scale.round(22));
    resize(scale.round(380), scale.round(300));
    connect(PanelStmts, &TFStmtListPage::chosen, this, &TfrmGLReports::btnNextClick);

    // Every new window starts from FormShow's defaults.
    FormShow();
}

qint64 TfrmGLReports::SubAccountID(int list) const
{
    // list counts from 1; 0 means no sub-account is chosen.
    const QComboBox* box = cboSubAccount[list - 1];
    return box->currentIndex() < 0 ? 0 : box->currentData().toLongLong();
}

void TfrmGLReports::FormShow()
{
    showReportPage();
    lboReports->setCurrentRow(GeneralLedger);
    for (int i = 0; i < 3; ++i) {
        // The sub-account lookups are refreshed on every show, so new codes appear in the combos.
        db::Query& codes = core::dmLookUps().tblGLAcSub(i + 1);
        codes.refresh();
        ui::fillCombo(cboSubAccount[i], codes, QStringLiteral("SubAccountID"), QStringLiteral("SubAccountName"));
    }
    chkValidate->setChecked(true);
    PanelStmts->refresh();
    const core::CompanyRecord& company = core::Session::current().company();
    // The period is proposed from the company's default period and year together with today's
    // date.
    const core::Period p = core::proposedReportPeriod(company.number(QStringLiteral("DefaultPeriodPP")),
                                                      company.number(QStringLiteral("DefaultPeriodYYYY")),
                                                      db::Clock::instance().today());
    GLPeriod = p.period;
    GLYear = p.year;
    showPeriod();
}

void TfrmGLReports::showOptions(bool statement)
{
    const ui::ScreenScale& scale = ui::ScreenScale::instance();
    for (QWidget* w : {static_cast<QWidget*>(chkValidate), static_cast<QWidget*>(lblColumnFormat),
                       static_cast<QWidget*>(cboColumnFormat), static_cast<QWidget*>(lblSubAccount[0]),
                       static_cast<QWidget*>(lblSubAccount[1]), static_cast<QWidget*>(lblSubAccount[2]),
                       static_cast<QWidget*>(cboSubAccount[0]), static_cast<QWidget*>(cboSubAccount[1]),
                       static_cast<QWidget*>(cboSubAccount[2])}) {
        // Outside a statement the statement choices are hidden and also disabled.
        w->setVisible(statement);
        w->setEnabled(statement);
    }
    // The period stands alone in the middle, or above the statement's choices.
    const double top = statement ? 48 : 72, labelLeft = statement ? 20 : 76, boxLeft = statement ? 102 : 124;
    // The label keeps its place unless the window's font needs more room before the box.
    const int labelWidth = lblGLPeriod->sizeHint().width();
    // On a statement the period label takes the shared left edge, so it lines up with the labels
    // below.
    const int labelX = statement ? statementLabelsLeft({lblGLPeriod, lblSubAccount[0], lblSubAccount[1],
                                                        lblSubAccount[2], lblColumnFormat})
                                 : qMin(scale.round(labelLeft), scale.round(boxLeft) - 4 - labelWidth);
    lblGLPeriod->setGeometry(labelX, scale.round(top + 4), labelWidth, scale.round(20));
    editGLPeriod->setGeometry(scale.round(boxLeft), scale.round(top), scale.round(25), scale.round(22));
    editGLYear->setGeometry(scale.round(boxLeft + 27), scale.round(top), scale.round(40), scale.round(22));
    showOptionsPage();
    editGLPeriod->setFocus();
}

void TfrmGLReports::btnNextClick()
{
    if (!PanelStmts->isHidden()) {
        // The options keep the format chosen before; the title names the chosen statement.
        if (!PanelStmts->currentStmtID()) return;
        chosenStmt_ = PanelStmts->currentStmtID();
        // No kind filter: every format is listed, and the previous choice or the statement's
        // stored format is kept.
        fillColumnFormats(std::nullopt, ledger::loadFStmt(db_, *chosenStmt_));
        showOptions(true);
        lblReportTitle->setText(PanelStmts->currentTitle());
        return;
    }
    core::ReportWizard::btnNextClick();
}

void TfrmGLReports::showChoices(int row)
{
    if (row == GeneralLedger || row == TrialBalance) {
        showOptions(false);
    } else if (row == IncomeStatement || row == BalanceSheet) {
        // A standard statement clears the list choice, so previewStatement uses the standard id.
        chosenStmt_.reset();
        fillColumnFormats(row == IncomeStatement, std::nullopt);
        showOptions(true);
    }
}

void TfrmGLReports::fillColumnFormats(std::optional<bool> income,
                                      const std::optional<ledger::FStmtStatement>& statement)
{
    // The previous choice is read before clear() loses it.
    const QVariant chosen = cboColumnFormat->currentData();
    cboColumnFormat->clear();
    // A given kind lists only the formats of that kind; no kind lists them all.
    for (ledger::FStmtFormat format : ledger::fstmtFormats())
        if (!income || ledger::fstmtIsIncomeFormat(format) == *income)
            cboColumnFormat->addItem(ledger::fstmtFormatCaption(format), ledger::fstmtFormatCode(format));
    if (income) {
        // A standard statement starts without a format, so the user must pick one before
        // previewing.
        cboColumnFormat->setCurrentIndex(-1);
        return;
    }
    // A statement chosen from the list keeps the format chosen before, else offers the one it
    // was designed with.
    const std::optional<ledger::FStmtFormat> stored = statement ? statement->format() : std::nullopt;
    // findData gives -1 when the previous format is not among the listed ones, leaving no format
    // chosen.
    if (chosen.isValid())
        cboColumnFormat->setCurrentIndex(cboColumnFormat->findData(chosen));
    else
        cboColumnFormat->setCurrentIndex(stored ? cboColumnFormat->findData(ledger::fstmtFormatCode(*stored)) : -1);
}

void TfrmGLReports::btnBackClick()
{
    // From the options of an income statement, Back returns to the statement list; otherwise it
    // returns to the report list.
    if (onOptionsPage() && lboReports->currentRow() == IncomeStatement)
        showStatementsPage();
    else
        showReportPage();
}

void TfrmGLReports::showStatementsPage()
{
    // The report page is shown first to reset the wizard, then its report panel is swapped for the
    // statement list.
    showReportPage();
    PanelReports->hide();
    PanelStmts->show();
    btnBack->setEnabled(true);
    PanelStmts->grdStmts->setFocus();
}

void TfrmGLReports::preview()
{
    // Closes any open sub-account popup before the preview opens.
    for (QComboBox* box : cboSubAccount) box->hidePopup();
    const int row = lboReports->currentRow();
    if (row == TrialBalance)
        previewTrialBalance();
    else if (row == GeneralLedger)
        previewGeneralLedger();
    else if (row == IncomeStatement || row == BalanceSheet)
        previewStatement(static_cast<ReportIndex>(row));
}

void TfrmGLReports::previewTrialBalance()
{
    ui::WaitCursor wait;
    auto report = std::make_unique<TrptTrialBalance>(db_, GLPeriod, GLYear, TfrmBS1::quickReportA4());
    showReportPage();
    TfrmPreview::preview(std::move(report));
}

void TfrmGLReports::previewGeneralLedger()
{
    ui::WaitCursor wait;
    auto report = std::make_unique<TrptGeneralLedger>(db_, GLPeriod, GLYear, TfrmBS1::quickReportA4());
    // With no account rows the report is about to be empty. The cursor is released before the
    // question so it looks normal while the user answers.
    if (report->qryGLAccnt().rowCount() == 0) {
        wait.release();
        if (ui::askYesNo(QStringLiteral("Laporan ini menampilkan data Jurnal yang sudah diposting.\rApakah akan "
                                        "melakukan posting data terlebih dahulu sebelum membuka laporan ini?"),
                         this)) {
            // On yes, the report is dropped, the journals window is opened through the main
            // window, and posting runs if that list has rows; no preview follows. On no, the
            // preview goes ahead.
            report.reset();
            if (TfrmBS1* main = TfrmBS1::instance()) main->runHandler(QStringLiteral("mnuJVsClick"));
            auto* journals = ui::WindowRegistry::instance().find<TfrmJVs>(QStringLiteral("frmJVs"));
            if (journals && journals->query().recordCount() > 0) journals->mnuPostClick();
            return;
        }
    }
    // The period is padded to two digits: period 3 gives "Periode 03 Total:".
    report->setPeriodTotalsCaption(QStringLiteral("Periode ") + QString::number(GLPeriod).rightJustified(2, QLatin1Char('0')) +
                                   QStringLiteral(" Total:"));
    showReportPage();
    TfrmPreview::preview(std::move(report));
}

void TfrmGLReports::previewStatement(ReportIndex report)
{
    // Without a format the statement would print its captions only.
    if (cboColumnFormat->currentIndex() < 0) ui::refuseAt(cboColumnFormat, QStringLiteral("Pilih format laporan."));
    const QString columnFormat = cboColumnFormat->currentData().toString();
    // The statement chosen from the list, or the standard one of the report.
    const ledger::FStmtKind kind =
        report == BalanceSheet ? ledger::FStmtKind::BalanceSheet : ledger::FStmtKind::IncomeStatement;
    // Without a list choice, the standard statement of the report's kind is used.
    const int stmtID = chosenStmt_ ? *chosenStmt_ : ledger::fstmtStandardId(kind);
    const std::optional<ledger::FStmtStatement> statement = ledger::loadFStmt(db_, stmtID);
    // A statement chosen from the list but no longer stored stops the preview with its title.
    if (chosenStmt_ && !statement)
        throw ui::InputError(QStringLiteral("Laporan '%1' sudah dihapus.").arg(lblReportTitle->text()));
    // The standard statement is the system's own: checked, it is rebuilt from the chart first,
    // so an account added since is in it; missing, it is created. A statement chosen from the
    // list is the user's and is checked as stored.
    if (!chosenStmt_ && (chkValidate->isChecked() || !statement)) {
        ui::WaitCursor wait;
        // The standard statement is built with the chosen column format.
        ledger::autoCreateFStmt(db_, kind, columnFormat);
    }
    // When validation fails, its dialog is shown over this window, and only an accepted dialog
    // lets the preview go on.
    if (chkValidate->isChecked()) {
        TfrmFStmtValidation validation(db_, this);
        validation.StmtID = stmtID;
        validation.GLYear = GLYear;
        validation.Validate();
        if (!validation.valid) {
            ui::moveCentredOver(&validation, this);
            if (validation.exec() != QDialog::Accepted) return;
        }
    }
    ui::WaitCursor wait;
    ledger::StmtPrintOptions options;
    options.stmtID = stmtID;
    options.glYear = GLYear;
    options.glPeriod = GLPeriod;
    options.columnFormat = columnFormat;
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        options.subAccountIDs[i] = SubAccountID(i + 1);
        // The names of the chosen sub-accounts, joined by " - ", become the report's second title
        // line.
        if (options.subAccountIDs[i] > 0) names << cboSubAccount[i]->currentText();
    }
    // A list statement prints its stored title; a standard one prints the report's item text.
    const QString title = chosenStmt_ ? statement->title : lboReports->item(report)->text();
    auto print = std::make_unique<TrptFinancialStmt>(db_, options, title, names.join(QStringLiteral(" - ")),
                                                     TfrmBS1::quickReportA4());
    showReportPage();
    TfrmPreview::preview(std::move(print));
}
