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
#include <QTimer>
#include <QVBoxLayout>

#include "core/CalendarForm.h"
#include "core/Session.h"
#include "platform/db/Clock.h"
#include "platform/services/PrinterService.h"
#include "platform/ui/Formats.h"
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

const QString ShownDateFormat = QStringLiteral("dd mmm yy");

// A focus change that is no leaving of the box by the user: another window or a drop-down
// came in front.
bool leftByUser(const QEvent* event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

ReportWizard::ReportWizard(PeriodWindow periodWindow, int& glPeriod, int& glYear, const QString& listHeading,
                           QWidget* parent)
    : QWidget(parent, Qt::Window), periodWindow_(periodWindow), period_(glPeriod), year_(glYear)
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
    lblGLPeriod = named(new QLabel(QStringLiteral("Periode:"), PanelOptions), "lblGLPeriod");
    editGLPeriod = named(new QLineEdit(PanelOptions), "editGLPeriod");
    editGLPeriod->setMaxLength(2);
    editGLYear = named(new QLineEdit(PanelOptions), "editGLYear");
    editGLYear->setMaxLength(4);
    editGLPeriod->installEventFilter(this);
    editGLYear->installEventFilter(this);

    btnBack = named(new QPushButton(QStringLiteral("< &Sebelumnya"), this), "btnBack");
    btnNext = named(new QPushButton(NextCaption, this), "btnNext");
    btnNext->setDefault(true);
    btnCancel = named(new QPushButton(QStringLiteral("Batal"), this), "btnCancel");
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

void ReportWizard::addPage(QWidget* page)
{
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->insertWidget(layout->indexOf(PanelOptions), page);
    pages_.push_back(page);
}

void ReportWizard::watchCombo(QComboBox* box) { box->installEventFilter(this); }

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
    label->setGeometry(qMin(scale.round(LabelLeft), scale.round(BoxLeft) - 4 - labelWidth), scale.round(top + 4),
                       labelWidth, scale.round(20));
    int left = BoxLeft;
    auto width = widths.begin();
    for (QWidget* box : boxes) {
        box->setGeometry(scale.round(left), scale.round(top), scale.round(*width), scale.round(22));
        left += *width + 2;
        ++width;
    }
    return top + RowStep;
}

void ReportWizard::watchDateBox(QLineEdit* box, QAbstractButton* button, QDate& target, const QString& calendarCaption)
{
    dateBoxes_.push_back({box, &target, calendarCaption});
    box->installEventFilter(this);
    if (button)
        connect(button, &QAbstractButton::clicked, this, [this, box] {
            if (DateBox* d = dateBoxOf(box)) openCalendar(*d);
        });
}

ReportWizard::DateBox* ReportWizard::dateBoxOf(QObject* watched)
{
    for (DateBox& d : dateBoxes_)
        if (d.box == watched) return &d;
    return nullptr;
}

void ReportWizard::showDate(QLineEdit* box)
{
    DateBox* d = dateBoxOf(box);
    if (!d) return;
    box->setInputMask(QString());
    box->setText(ui::formatDate(*d->date, ShownDateFormat));
}

void ReportWizard::stepDate(DateBox& d, int days)
{
    // From what is typed, else the date held, else today.
    QDate from = typedReportDate(d.box->displayText()).value_or(*d.date);
    if (!from.isValid()) from = db::Clock::instance().today();
    *d.date = from.addDays(days);
    d.box->setText(ui::formatDate(*d.date, ui::maskDateFormat(ui::DateMask)));
    d.box->selectAll();
}

void ReportWizard::openCalendar(DateBox& d)
{
    const QDate start = d.date->isValid() ? *d.date : db::Clock::instance().today();
    if (const std::optional<QDate> chosen = CalendarPicker(d.box, d.calendarCaption)(start)) {
        *d.date = *chosen;
        if (d.box->hasFocus())
            d.box->setText(ui::formatDate(*d.date, ui::maskDateFormat(ui::DateMask)));
        else
            showDate(d.box);
    }
    d.box->setFocus();
    d.box->selectAll();
}

void ReportWizard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

bool ReportWizard::onOptionsPage() const { return !PanelOptions->isHidden(); }

void ReportWizard::showPeriod()
{
    editGLPeriod->setText(QString::number(period_));
    editGLYear->setText(QString::number(year_));
}

void ReportWizard::showCompanyPeriod()
{
    const CompanyRecord& company = Session::current().company();
    const QDate today = db::Clock::instance().today();
    const int period = company.number(QStringLiteral("DefaultPeriodPP"));
    const int year = company.number(QStringLiteral("DefaultPeriodYYYY"));
    period_ = period > 0 ? period : today.month();
    year_ = year > 0 ? year : today.year();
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
        services::PrinterService::requireDefaultPrinter();
        readFocusedBox();
        preview();
    } catch (const std::exception& e) {
        ui::reportError(e, this);
    }
}

bool ReportWizard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editGLPeriod || watched == editGLYear) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::FocusIn) {
            // The year is edited as its last two digits.
            box->setText(box == editGLPeriod ? QString::number(period_) : QString::number(year_).mid(2, 2));
            box->selectAll();
        } else if (event->type() == QEvent::FocusOut && !reading_ && leftByUser(event) && onOptionsPage()) {
            reading_ = true;
            try {
                if (box == editGLPeriod)
                    ReadPeriodEdit(period_, box, periodWindow_);
                else {
                    ReadYearEdit(year_, box);
                    box->setText(QString::number(year_));
                }
            } catch (const std::exception& e) {
                ui::reportError(e, this);
            }
            reading_ = false;
        }
    } else if (DateBox* d = qobject_cast<QLineEdit*>(watched) ? dateBoxOf(watched) : nullptr) {
        QLineEdit* box = d->box;
        switch (event->type()) {
            case QEvent::FocusIn:
                // Typed through the mask; a box refused on leaving keeps what was typed.
                if (box->inputMask().isEmpty()) {
                    box->setInputMask(ui::qtInputMask(ui::DateMask));
                    box->setText(ui::formatDate(*d->date, ui::maskDateFormat(ui::DateMask)));
                }
                QTimer::singleShot(0, box, [box] { box->selectAll(); });
                break;
            case QEvent::FocusOut:
                if (reading_ || !leftByUser(event) || !onOptionsPage()) break;
                reading_ = true;
                try {
                    ReadDateEdit(*d->date, box);
                    showDate(box);
                } catch (const std::exception& e) {
                    ui::reportError(e, this);
                }
                reading_ = false;
                break;
            case QEvent::KeyPress: {
                auto* k = static_cast<QKeyEvent*>(event);
                if (k->text() == QLatin1String("+") || k->text() == QLatin1String("-")) {
                    stepDate(*d, k->text() == QLatin1String("+") ? 1 : -1);
                    return true;
                }
                if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                    (k->modifiers() & Qt::ControlModifier)) {
                    openCalendar(*d);
                    return true;
                }
                break;
            }
            case QEvent::MouseButtonDblClick:
                openCalendar(*d);
                return true;
            default:
                break;
        }
    } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (auto* box = qobject_cast<QComboBox*>(watched)) box->setCurrentIndex(-1);
    }
    return QWidget::eventFilter(watched, event);
}

void ReportWizard::readFocusedBox()
{
    // Leaving a box has read it already; the box that still has the focus is read here.
    reading_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{reading_};
    if (editGLPeriod->hasFocus())
        ReadPeriodEdit(period_, editGLPeriod, periodWindow_);
    else if (editGLYear->hasFocus())
        ReadYearEdit(year_, editGLYear);
    for (DateBox& d : dateBoxes_)
        if (d.box->hasFocus()) ReadDateEdit(*d.date, d.box);
}

}  // namespace core
