/*
 * A date picker built from a month grid with its own title, arrow buttons and a Today button,
 * driven mostly by keys through an event filter on the dialog and every child. pickFor sets the
 * caption and starting date, places the dialog under the calling field, runs it modally and
 * returns the selected date with the time of day last set. frmCalendar keeps one registered
 * instance for the program, and CalendarPicker wraps it as a QDate callback for date fields.
 * moveTo is the single path that changes the selection, keeping the grid page and the title in
 * step.
 */
#include "core/CalendarForm.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/db/Clock.h"
#include "platform/ui/ScreenPlacement.h"
#include "platform/ui/WindowRegistry.h"

TfrmCalendar::TfrmCalendar(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmCalendar"));
    setWindowTitle(QStringLiteral("Calendar"));
    setFont(QApplication::font());

    auto* topPanel = new QWidget(this);
    btnPrevMonth = new QToolButton(topPanel);
    btnPrevMonth->setObjectName(QStringLiteral("btnPrevMonth"));
    btnPrevMonth->setArrowType(Qt::LeftArrow);
    btnPrevMonth->setAutoRaise(true);
    lblTitle = new QLabel(topPanel);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    btnNextMonth = new QToolButton(topPanel);
    btnNextMonth->setObjectName(QStringLiteral("btnNextMonth"));
    btnNextMonth->setArrowType(Qt::RightArrow);
    btnNextMonth->setAutoRaise(true);
    auto* top = new QHBoxLayout(topPanel);
    top->setContentsMargins(2, 2, 2, 2);
    top->addWidget(btnPrevMonth);
    top->addWidget(lblTitle, 1);
    top->addWidget(btnNextMonth);

    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setFirstDayOfWeek(Qt::Sunday);
    Calendar1->setGridVisible(false);
    // The grid's own navigation bar is hidden; btnPrevMonth, lblTitle and btnNextMonth take its
    // place.
    Calendar1->setNavigationBarVisible(false);
    Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);

    auto* bottomPanel = new QWidget(this);
    btnToday = new QPushButton(bottomPanel);
    btnToday->setObjectName(QStringLiteral("btnToday"));
    btnToday->setFlat(true);
    // Not auto-default, so it cannot take the default role from btnOK.
    btnToday->setAutoDefault(false);
    auto* bottom = new QHBoxLayout(bottomPanel);
    bottom->setContentsMargins(2, 2, 2, 2);
    bottom->addWidget(btnToday);

    // OK and Cancel lie under the bottom panel: out of sight and out of the tab order, they
    // act only through Enter and Escape.
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* b : {btnOK, btnCancel}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(topPanel);
    layout->addWidget(Calendar1, 1);
    layout->addWidget(bottomPanel);

    // The arrows move the selection, not only the page: from the 31st, addMonths(1) lands on the
    // last day of a shorter month, since QDate clamps the day.
    connect(btnPrevMonth, &QToolButton::clicked, this, [this] { moveTo(Calendar1->selectedDate().addMonths(-1)); });
    connect(btnNextMonth, &QToolButton::clicked, this, [this] { moveTo(Calendar1->selectedDate().addMonths(1)); });
    connect(btnToday, &QPushButton::clicked, this, &TfrmCalendar::btnTodayClick);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Calendar1, &QCalendarWidget::selectionChanged, this, &TfrmCalendar::showTitle);
    // A click on a day both selects it and closes the dialog as accepted.
    connect(Calendar1, &QCalendarWidget::clicked, this, [this](QDate d) {
        moveTo(d);
        accept();
    });

    // The dialog sees the keys before its controls do.
    installEventFilter(this);
    // Keys pressed on any child pass through eventFilter first, so the grid's own arrow handling
    // never sees the keys handled there.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

    // The first selection comes from the program clock, which also sets time_.
    setDate(db::Clock::instance().now());
}

// The grid holds only a date, so the time of day lives in time_: after setDate with 14:30, a click
// on another day yields that day at 14:30.
QDateTime TfrmCalendar::Date() const { return QDateTime(Calendar1->selectedDate(), time_); }

void TfrmCalendar::setDate(const QDateTime& value)
{
    time_ = value.time();
    moveTo(value.date());
}

void TfrmCalendar::moveTo(const QDate& date)
{
    // An invalid date is ignored and the grid keeps its selection.
    if (!date.isValid()) return;
    Calendar1->setSelectedDate(date);
    // Turns the grid to the selected month as well as selecting the day.
    Calendar1->setCurrentPage(date.year(), date.month());
    showTitle();
}

void TfrmCalendar::showTitle()
{
    // The full month name, a comma and the four-digit year, in the default locale.
    lblTitle->setText(QLocale().toString(Calendar1->selectedDate(), QStringLiteral("MMMM, yyyy")));
}

void TfrmCalendar::showEvent(QShowEvent* event)
{
    // today_ is taken at every show, so Today gives the moment of opening rather than of
    // construction.
    today_ = db::Clock::instance().now();
    btnToday->setText(QStringLiteral("Today: ") + QLocale().toString(today_.date(), QLocale::ShortFormat));
    Calendar1->setFocus();
    QDialog::showEvent(event);
}

void TfrmCalendar::btnTodayClick()
{
    // Selects the date and time captured at show, then closes as accepted.
    setDate(today_);
    accept();
}

bool TfrmCalendar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is dropped so keypad arrows act like the main ones; Ctrl alone makes Left
    // and Right move by a month, any other combination moves by a day.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool ctrlAlone = mods == Qt::ControlModifier;
    const QDate d = Calendar1->selectedDate();
    switch (key->key()) {
    case Qt::Key_Left: moveTo(ctrlAlone ? d.addMonths(-1) : d.addDays(-1)); return true;
    case Qt::Key_Right: moveTo(ctrlAlone ? d.addMonths(1) : d.addDays(1)); return true;
    // Up and Down move by seven days, one row of the grid.
    case Qt::Key_Up: moveTo(d.addDays(-7)); return true;
    case Qt::Key_Down: moveTo(d.addDays(7)); return true;
    case Qt::Key_Return:
    // Enter and Escape reach the hidden buttons through click(), whose clicked signal gives accept
    // or reject.
    case Qt::Key_Enter: btnOK->click(); return true;
    case Qt::Key_Escape: btnCancel->click(); return true;
    // Other keys continue to the watched control.
    default: return QDialog::eventFilter(watched, event);
    }
}

QPoint TfrmCalendar::placementFor(const QWidget* field) const
{
    // Just over the field's lower edge, a little in from its left: 4 pixels right, 3 up, and
    // down by the caller's lower frame, which the caller's outer height counts.
    const QWidget* caller = field->window();
    // With the caller's frame bottom at 608 and its client bottom at 600, lowerFrame is 8, so a
    // field 20 pixels high is anchored at y = 20 - 3 + 8 = 25 in its own coordinates.
    const int lowerFrame = caller->frameGeometry().bottom() - caller->geometry().bottom();
    const QPoint at = field->mapToGlobal(QPoint(4, field->height() - 3 + lowerFrame));
    // Takes the larger of the current frame and the size hint in each dimension, so a dialog not
    // yet laid out still reserves room for its content.
    const QSize size = frameGeometry().size().expandedTo(sizeHint());
    // The field's screen is preferred; the screen under the point is used when the field reports
    // none.
    return ui::insideScreen(at, size, field->screen() ? field->screen() : ui::screenAt(at));
}

std::optional<QDateTime> TfrmCalendar::pickFor(QWidget* field, const QString& caption,
                                                const std::optional<QDateTime>& value)
{
    setWindowTitle(caption);
    // Without a value the dialog opens at the clock's today at 00:00, so Date() then carries
    // midnight.
    setDate(value ? *value : QDateTime(db::Clock::instance().today(), QTime(0, 0)));
    // Resizes before placing, so placementFor works with the size that fits the new caption and
    // content.
    adjustSize();
    move(placementFor(field));
    // Cancel, Escape or closing gives nothing; OK, Enter, a click on a day or Today gives the
    // date.
    if (exec() != QDialog::Accepted) return std::nullopt;
    return Date();
}

TfrmCalendar* frmCalendar()
{
    auto& registry = ui::WindowRegistry::instance();
    // Later calls return the same dialog; pickFor resets its caption and date on each use.
    if (auto* existing = registry.find<TfrmCalendar>(QStringLiteral("frmCalendar"))) return existing;
    auto* dialog = new TfrmCalendar;
    // Registered with program lifetime, so the registry keeps it for the whole run.
    registry.add(dialog, QStringLiteral("frmCalendar"), ui::Lifetime::Program);
    return dialog;
}

std::function<std::optional<QDate>(QDate)> CalendarPicker(QWidget* field, const QString& caption)
{
    // The callback captures the field pointer and the caption; each call reopens the shared dialog
    // under that field.
    return [field, caption](QDate current) -> std::optional<QDate> {
        const auto chosen = frmCalendar()->pickFor(
            field, caption, current.isValid() ? std::optional(QDateTime(current, QTime(0, 0))) : std::nullopt);
        if (!chosen) return std::nullopt;
        // Only the date part goes back; the time of day is dropped.
        return chosen->date();
    };
}
