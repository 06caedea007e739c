/*
 * Reads the period, year and date boxes of the report wizards into the values they are tied to,
 * refusing bad text through ui::refuseAt with the window's message. The free readers do the
 * parsing, and PeriodBoxes and DateBox call them when a box loses the focus or when readFocused()
 * runs before a preview. A box shows its value one way at rest and another way while it is being
 * typed in. The `reading_` flag and the `active` hook decide which focus losses start a read.
 */
#include "core/PeriodReaders.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>

#include "core/CalendarForm.h"
#include "core/CompanySettings.h"
#include "core/SharedRoutines.h"
#include "platform/db/Clock.h"
#include "platform/ui/Binders.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"

namespace core {

namespace {

// The box's text as a whole number. Text that is none is refused with `refusal` rather than
// read as 0, which would pass for the year 2000 without a word.
int typedNumber(QLineEdit* edit, const QString& refusal)
{
    // When toInt fails, refuseAt throws, so the caller never gets the 0 that toInt returns for
    // text such as "" or "ab".
    bool ok = false;
    const int n = edit->text().trimmed().toInt(&ok);
    if (!ok) ui::refuseAt(edit, refusal);
    return n;
}

}  // namespace

QString periodMessage(PeriodWindow window)
{
    switch (window) {
    case PeriodWindow::InvReports: return QStringLiteral("Periode harus diantara 1 sampai dengan 12");
    case PeriodWindow::SalesReports: return QStringLiteral("Periode harus berada diantara 1 sampai 12");
    case PeriodWindow::ARReports:
        return QStringLiteral("Periode harus diantara 1 sampai 12 jika dipilih");
    case PeriodWindow::GLReports:
    case PeriodWindow::APReports:
    case PeriodWindow::ApplyVariances: break;
    }
    return QStringLiteral("Periode harus diantara 1 sampai 12");
}

QString yearMessage() { return QStringLiteral("Periode tidak sesuai...\rMasukkan 2 digit tahun"); }

void ReadPeriodEdit(int& target, QLineEdit* edit, PeriodWindow window)
{
    const int n = typedNumber(edit, periodMessage(window));
    // Both the text check and the range check refuse with the same message, so "0", "13" and "x"
    // all read alike; `target` is written only for 1 to 12.
    if (n < 1 || n > 12) ui::refuseAt(edit, periodMessage(window));
    target = n;
}

void ReadYearEdit(int& target, QLineEdit* edit)
{
    const int n = typedNumber(edit, yearMessage());
    // The whole year, as the box shows it, names one of the years two digits name.
    if (edit->text().trimmed().size() == 4) {
        if (n < 1950 || n > 2049) ui::refuseAt(edit, yearMessage());
        target = n;
        return;
    }
    try {
        // QString::number drops any leading zero, so a typed "07" reaches yearFromTwoDigits as
        // "7". Any exception it throws is turned into this box's own refusal.
        target = yearFromTwoDigits(QString::number(n), yearMessage(), {}).toInt();
    } catch (const std::exception&) {
        ui::refuseAt(edit, yearMessage());
    }
}

PeriodBoxes::PeriodBoxes(QLineEdit* periodEdit, QLineEdit* yearEdit, int& glPeriod, int& glYear, PeriodWindow window,
                         QWidget* messageParent)
    : QObject(messageParent),
      period_(periodEdit),
      year_(yearEdit),
      glPeriod_(glPeriod),
      glYear_(glYear),
      window_(window),
      messageParent_(messageParent)
{
    // One object filters both boxes, and eventFilter tells them apart by pointer.
    period_->installEventFilter(this);
    year_->installEventFilter(this);
}

void PeriodBoxes::show()
{
    period_->setText(shown(glPeriod_));
    year_->setText(shown(glYear_));
}

// With `optional` set, 0 shows as an empty box, and the focused year box then shows the empty
// mid() of it.
QString PeriodBoxes::shown(int value) const { return optional && value == 0 ? QString() : QString::number(value); }

void PeriodBoxes::read(QLineEdit* box)
{
    // An emptied optional box stores 0 in the value of that box, period or year, and skips the
    // readers that would refuse it.
    if (optional && box->text().trimmed().isEmpty()) {
        (box == period_ ? glPeriod_ : glYear_) = 0;
        return;
    }
    if (box == period_) {
        ReadPeriodEdit(glPeriod_, box, window_);
    } else {
        ReadYearEdit(glYear_, box);
        // The two typed digits are replaced by the whole year at once, e.g. "24" becomes "2024".
        box->setText(shown(glYear_));
    }
}

void PeriodBoxes::readFocused()
{
    // The flag stops the focus changes caused by a refusal, which focuses the box, from starting a
    // second read in eventFilter. The guard clears it even when read() throws, and the throw goes
    // on to the caller.
    reading_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{reading_};
    if (period_->hasFocus())
        read(period_);
    else if (year_->hasFocus())
        read(year_);
}

bool PeriodBoxes::eventFilter(QObject* watched, QEvent* event)
{
    // An edit being destroyed is no longer a QLineEdit here, and is left alone.
    auto* box = qobject_cast<QLineEdit*>(watched);
    // Only events for the two boxes get past this point.
    if (!box || (box != period_ && box != year_)) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // The year is edited as its last two digits.
        box->setText(box == period_ ? shown(glPeriod_) : shown(glYear_).mid(2, 2));
        box->selectAll();
    } else if (event->type() == QEvent::FocusOut && !reading_ &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && (!active || active())) {
        // A focus loss from switching windows, opening a popup, a read already running, or the
        // choices page being hidden (`active` false) does not read. Here a refusal is shown rather
        // than thrown, since an event filter has no caller to take it.
        reading_ = true;
        try {
            read(box);
        } catch (const std::exception& e) {
            ui::reportError(e, messageParent_);
        }
        reading_ = false;
    }
    return QObject::eventFilter(watched, event);
}

std::optional<QDate> typedReportDate(const QString& text)
{
    // The mask's blank character stands for a character not typed.
    QString typed = text;
    // This replacement is repeated here because callers such as stepDays pass displayText()
    // directly.
    typed.replace(QLatin1Char('_'), QLatin1Char(' '));
    try {
        return Date2000(typed, db::Clock::instance().today());
    } catch (const DateConvertError&) {}
    // This case is tried only after Date2000 refuses the text, and only for exactly this spelling.
    if (typed == QLatin1String(" 2/29/00")) return QDate(2000, 2, 29);
    return std::nullopt;
}

void ReadDateEdit(QDate& target, QLineEdit* edit)
{
    // Through a mask the shown text keeps the places of what was not typed; text() drops them.
    QString typed = edit->inputMask().isEmpty() ? edit->text() : edit->displayText();
    typed.replace(QLatin1Char('_'), QLatin1Char(' '));
    const std::optional<QDate> date = typedReportDate(typed);
    // refuseAt throws, so the dereference below runs only when a date was read.
    if (!date) ui::refuseAt(edit, QString::fromUtf8(DateConvertError(typed).what()));
    target = *date;
}

namespace {

const QString ShownDateFormat = QStringLiteral("dd mmm yy");

QString typedForm(const QDate& date) { return ui::formatDate(date, ui::maskDateFormat(ui::DateMask)); }

}  // namespace

DateBox::DateBox(QLineEdit* edit, QAbstractButton* button, QDate& date, const QString& calendarCaption,
                 QWidget* messageParent)
    : QObject(messageParent), edit_(edit), date_(date), calendarCaption_(calendarCaption), messageParent_(messageParent)
{
    edit_->installEventFilter(this);
    if (button) connect(button, &QAbstractButton::clicked, this, [this] { openCalendar(); });
}

void DateBox::show()
{
    edit_->setInputMask(QString());
    // Clearing the mask marks the box as being at rest. FocusIn puts the mask back only when none
    // is set.
    edit_->setText(ui::formatDate(date_, ShownDateFormat));
}

void DateBox::readFocused()
{
    // When the box no longer has the focus, leaving it has already read it.
    if (!edit_->hasFocus()) return;
    reading_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{reading_};
    read();
}

void DateBox::read()
{
    // What is typed, without the mask's places and separators.
    QString typed = edit_->displayText();
    // E.g. an untouched mask, "  /  /  ", strips to "", which counts as no date when
    // `emptyMeansNoDate` is set.
    typed.remove(QRegularExpression(QStringLiteral("[\\s_/.-]")));
    if (emptyMeansNoDate && typed.isEmpty())
        date_ = QDate();
    else
        ReadDateEdit(date_, edit_);
}

void DateBox::stepDays(int days)
{
    // From what is typed, else the date held, else today.
    QDate from = typedReportDate(edit_->displayText()).value_or(date_);
    // E.g. with a blank box and a null date, "+" gives tomorrow.
    if (!from.isValid()) from = db::Clock::instance().today();
    date_ = from.addDays(days);
    // The date is shown in the masked typing form, because the box still has the focus while it is
    // being stepped.
    edit_->setText(typedForm(date_));
    edit_->selectAll();
}

void DateBox::openCalendar()
{
    const QDate start = date_.isValid() ? date_ : db::Clock::instance().today();
    // If the calendar is dismissed, the date and the text stay as they were.
    if (const std::optional<QDate> chosen = CalendarPicker(edit_, calendarCaption_)(start)) {
        date_ = *chosen;
        if (edit_->hasFocus())
            edit_->setText(typedForm(date_));
        else
            show();
    }
    // The focus returns to the box either way, which brings back the masked form through FocusIn
    // if it was at rest.
    edit_->setFocus();
    edit_->selectAll();
}

bool DateBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_ || !qobject_cast<QLineEdit*>(watched)) return QObject::eventFilter(watched, event);
    // Events that handleDateBoxEvent takes (stepping, calendar) are consumed here and never reach
    // the edit.
    if (ui::handleDateBoxEvent(
            event, [this](int days) { stepDays(days); }, [this] { openCalendar(); }))
        return true;
    switch (event->type()) {
        case QEvent::FocusIn:
            // Typed through the mask; a box refused on leaving keeps what was typed.
            if (edit_->inputMask().isEmpty()) {
                // After a refusal the mask was never cleared, so this is skipped and the rejected
                // text stays for correcting.
                edit_->setInputMask(ui::qtInputMask(ui::DateMask));
                edit_->setText(typedForm(date_));
            }
            // The selection is deferred until the edit has finished its own handling of the focus
            // and of any click that gave it.
            QTimer::singleShot(0, edit_, [e = edit_] { e->selectAll(); });
            break;
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reading_ || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
                (active && !active()))
                break;
            reading_ = true;
            try {
                read();
                // show() runs only after a successful read. A throw skips it, leaving the box
                // masked with the rejected text.
                show();
            } catch (const std::exception& e) {
                ui::reportError(e, messageParent_);
            }
            reading_ = false;
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

Period proposedReportPeriod(int defaultPeriod, int defaultYear, const QDate& today)
{
    Period p{defaultPeriod > 0 ? defaultPeriod : today.month(), defaultYear > 0 ? defaultYear : today.year()};
    // Steps back one period, rolling into the year before: (1, Y) becomes (12, Y-1) and (5, Y)
    // becomes (4, Y).
    if (--p.period == 0) p = {12, p.year - 1};
    return p;
}

}  // namespace core
