/*
 * Builds a two-page report window. One page is a report list (PanelReports), and the other is a
 * choices page (PanelOptions) with any pages added by addPage(). Next on the list opens
 * showChoices() for the chosen row, and on the choices page it becomes Preview. Period and date
 * boxes are read when they lose the focus, but only while the choices page is visible.
 * btnPreviewClick() reads the box still holding the focus, then calls preview(), and reports any
 * refusal instead of previewing. placeRow() and placeCheck() stack the offered controls in rows of
 * scaled design pixels and close up the gaps left by hidden ones.
 */
#include "core/ReportWizard.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/DialogParts.h"
#include "core/Session.h"
#include "platform/db/Clock.h"
#include "platform/services/PrinterService.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WindowParts.h"

namespace core {

using ui::named;

namespace {

const QString NextCaption = QStringLiteral("&Berikutnya >");
const QString PreviewCaption = QStringLiteral("&Preview");

// The rows of the choices page, in design pixels.
constexpr int RowStep = 30;
constexpr int LabelLeft = 40;
constexpr int BoxLeft = 124;

}  // namespace

ReportWizard::ReportWizard(PeriodWindow periodWindow, int& glPeriod, int& glYear, const QString& listHeading,
                           QWidget* parent)
    : ReportWizard(listHeading, parent)
{
    // The delegating constructor has already created PanelOptions and the buttons used below.
    period_ = &glPeriod;
    year_ = &glYear;
    lblGLPeriod = named(new QLabel(QStringLiteral("Periode:"), PanelOptions), "lblGLPeriod");
    editGLPeriod = named(new QLineEdit(PanelOptions), "editGLPeriod");
    // The period allows two characters, and the year allows four because the year box shows the
    // whole year after a read.
    editGLPeriod->setMaxLength(2);
    editGLYear = named(new QLineEdit(PanelOptions), "editGLYear");
    editGLYear->setMaxLength(4);
    periodBoxes_ = new PeriodBoxes(editGLPeriod, editGLYear, glPeriod, glYear, periodWindow, this);
    // The period boxes read on leaving only while the choices page is shown, so switching pages
    // does not read them.
    periodBoxes_->active = [this] { return onOptionsPage(); };
    // Tab goes from the period boxes to the buttons, as before the boxes were made.
    setTabOrder(editGLYear, btnBack);
    setTabOrder(btnBack, btnNext);
    setTabOrder(btnNext, btnCancel);
}

ReportWizard::ReportWizard(const QString& listHeading, QWidget* parent) : QWidget(parent, Qt::Window)
{
    const ui::ScreenScale& scale = ui::ScreenScale::instance();
    PanelReports = named(new QWidget(this), "PanelReports");
    auto* reportsLayout = new QVBoxLayout(PanelReports);
    reportsLayout->addWidget(new QLabel(listHeading, PanelReports));
    lboReports = named(new QListWidget(PanelReports), "lboReports");
    reportsLayout->addWidget(lboReports);

    PanelOptions = named(new QWidget(this), "PanelOptions");
    lblReportTitle = named(new QLabel(PanelOptions), "lblReportTitle");
    QFont bold = lblReportTitle->font();
    bold.setBold(true);
    lblReportTitle->setFont(bold);
    lblReportTitle->setGeometry(scale.round(20), scale.round(12), scale.round(300), scale.round(20));

    const WizardButtons steps = wizardButtons(this);
    btnBack = steps.back;
    btnNext = steps.next;
    btnCancel = steps.cancel;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnBack);
    buttons->addWidget(btnNext);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PanelReports);
    layout->addWidget(PanelOptions);
    layout->addLayout(buttons);

    connect(btnBack, &QPushButton::clicked, this, [this] { btnBackClick(); });
    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(lboReports, &QListWidget::itemDoubleClicked, this, [this] { btnNextClick(); });
}

void ReportWizard::keyPressEvent(QKeyEvent* event)
{
    // As in a dialog: Enter presses the focused button, elsewhere (the report list, the period
    // boxes) the next button, so Enter in a period box previews; Escape leaves.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (ui::pressFocusedButton(this, event)) return;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) return btnNextClick();
    if (plain && event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ReportWizard::setUpPages(const char* name, const QString& caption, std::initializer_list<const char*> reports,
                              int choicesWidth, int choicesHeight)
{
    const ui::ScreenScale& scale = ui::ScreenScale::instance();
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    for (const char* text : reports) lboReports->addItem(QString::fromUtf8(text));
    QFont titleFont = lblReportTitle->font();
    // Only the family is taken from the window font, so the bold set in the constructor stays.
    titleFont.setFamily(font().family());
    lblReportTitle->setFont(titleFont);
    lblReportTitle->setMinimumWidth(scale.round(320));
    PanelOptions->setMinimumSize(scale.round(choicesWidth), scale.round(choicesHeight));
}

void ReportWizard::addPage(QWidget* page)
{
    // This relies on the window's layout being the QVBoxLayout set in the constructor. Pages go in
    // above PanelOptions.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->insertWidget(layout->indexOf(PanelOptions), page);
    pages_.push_back(page);
}

// Delete then clears the combo through eventFilter.
void ReportWizard::watchCombo(QComboBox* box) { box->installEventFilter(this); }

void ReportWizard::watchDateBox(QLineEdit* box, QAbstractButton* button, QDate& date, const QString& calendarCaption,
                                bool optional)
{
    auto* dateBox = new DateBox(box, button, date, calendarCaption, this);
    dateBox->emptyMeansNoDate = optional;
    dateBox->active = [this] { return onOptionsPage(); };
    dateBoxes_.push_back(dateBox);
}

void ReportWizard::showDate(QLineEdit* box)
{
    for (DateBox* d : dateBoxes_)
        if (d->edit() == box) d->show();
}

int ReportWizard::placeRow(int top, bool offered, QLabel* label, std::initializer_list<QWidget*> boxes,
                           std::initializer_list<int> widths)
{
    const ui::ScreenScale& scale = ui::ScreenScale::instance();
    label->setVisible(offered);
    for (QWidget* box : boxes) {
        box->setVisible(offered);
        box->setEnabled(offered);
    }
    if (!offered) return top;
    // The label keeps its place unless the window's font needs more room before the box.
    const int labelWidth = label->sizeHint().width();
    // E.g. at scale 1 with a label 90 wide, 124 - 4 - 90 = 30, which is less than 40, so the label
    // starts at 30 and ends 4 pixels before the box.
    label->setGeometry(qMin(scale.round(LabelLeft), scale.round(BoxLeft) - 4 - labelWidth), scale.round(top + 4),
                       labelWidth, scale.round(20));
    int left = BoxLeft;
    auto width = widths.begin();
    // `widths` needs an entry for each box. E.g. widths 30 and 50 put the boxes at 124 and 156,
    // with a 2-pixel gap between them.
    for (QWidget* box : boxes) {
        box->setGeometry(scale.round(left), scale.round(top), scale.round(*width), scale.round(22));
        left += *width + 2;
        ++width;
    }
    // A row that is not offered returns `top` unchanged, so the rows after it move up into its
    // place.
    return top + RowStep;
}

int ReportWizard::placeCheck(int top, bool offered, QAbstractButton* check, QWidget* alignWith)
{
    const ui::ScreenScale& scale = ui::ScreenScale::instance();
    check->setVisible(offered);
    check->setEnabled(offered);
    if (!offered) return top;
    // alignWith's x is already in screen pixels, so it is not scaled again.
    check->setGeometry(alignWith->x(), scale.round(top), qMax(alignWith->width(), check->sizeHint().width()),
                       scale.round(20));
    return top + RowStep;
}

void ReportWizard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

bool ReportWizard::onOptionsPage() const { return !PanelOptions->isHidden(); }

void ReportWizard::showPeriod()
{
    if (periodBoxes_) periodBoxes_->show();
}

void ReportWizard::makePeriodOptional()
{
    if (periodBoxes_) periodBoxes_->optional = true;
}

void ReportWizard::showCompanyPeriod()
{
    const CompanyRecord& company = Session::current().company();
    const QDate today = db::Clock::instance().today();
    const int period = company.number(QStringLiteral("DefaultPeriodPP"));
    const int year = company.number(QStringLiteral("DefaultPeriodYYYY"));
    // Both values fall back to today's month or year when the company's value is not above 0, with
    // no step back as in proposedReportPeriod.
    if (!period_) return;
    *period_ = period > 0 ? period : today.month();
    *year_ = year > 0 ? year : today.year();
    showPeriod();
}

void ReportWizard::showReportPage()
{
    PanelOptions->hide();
    for (QWidget* page : pages_) page->hide();
    PanelReports->show();
    btnBack->setEnabled(false);
    btnNext->setText(NextCaption);
    lboReports->setFocus();
}

void ReportWizard::showOptionsPage()
{
    PanelReports->hide();
    for (QWidget* page : pages_) page->hide();
    PanelOptions->show();
    btnBack->setEnabled(true);
    btnNext->setText(PreviewCaption);
    // With no current item, the title is empty.
    lblReportTitle->setText(lboReports->currentItem() ? lboReports->currentItem()->text() : QString());
}

void ReportWizard::btnBackClick() { showReportPage(); }

void ReportWizard::btnNextClick()
{
    if (onOptionsPage())
        btnPreviewClick();
    else if (lboReports->currentRow() >= 0)
        showChoices(lboReports->currentRow());
}

void ReportWizard::btnPreviewClick()
{
    try {
        // The printer check comes first, so a missing printer is reported before any box is read.
        // Reading the focused boxes here covers the boxes that have not lost the focus.
        services::PrinterService::requireDefaultPrinter();
        if (periodBoxes_) periodBoxes_->readFocused();
        for (DateBox* d : dateBoxes_) d->readFocused();
        preview();
    } catch (const std::exception& e) {
        ui::reportError(e, this);
    }
}

bool ReportWizard::eventFilter(QObject* watched, QEvent* event)
{
    // The Delete key still goes on to the combo after it is cleared, because the base filter
    // decides what happens next.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
        if (auto* box = qobject_cast<QComboBox*>(watched)) box->setCurrentIndex(-1);
    return QWidget::eventFilter(watched, event);
}

}  // namespace core
