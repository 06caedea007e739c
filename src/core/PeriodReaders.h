#pragma once
// The period, year and date boxes of every report wizard: what the user typed is read into a
// whole period (1 to 12), a four-digit year or a date, or refused with the window's own
// message. The wizards differ only in the wording of the period message.

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace core {

// The wizards that ask for a period, each with its own period message.
enum class PeriodWindow { GLReports, APReports, ApplyVariances, InvReports, SalesReports, ARReports };

QString periodMessage(PeriodWindow window);
// The same for every window.
QString yearMessage();

// Reads the box into `target` (1 to 12). Any other value or text that is no whole number keeps `target`, focuses the
// box with its text selected and throws ui::InputError with the window's period message.
void ReadPeriodEdit(int& target, QLineEdit* edit, PeriodWindow window);
// Reads the box's two digits into `target`: 0 to 49 give 2000 to 2049, 50 to 99 give 1950 to
// 1999; four digits give that year when it is one of those. Any other value, or text that is
// no whole number, keeps `target`, focuses the box with its text selected and throws
// ui::InputError.
void ReadYearEdit(int& target, QLineEdit* edit);

// A period box and a two-digit year box tied to a period and a year: focused, the period box
// shows its number and the year box the year's last two digits; leaving a box reads it into
// its value (the year box then shows the whole year) and shows a refusal over `messageParent`.
class PeriodBoxes : public QObject {
public:
    PeriodBoxes(QLineEdit* periodEdit, QLineEdit* yearEdit, int& glPeriod, int& glYear, PeriodWindow window,
                QWidget* messageParent);

    // Leaving a box reads it only while this says so (a wizard's choices page is shown).
    std::function<bool()> active;
    // An emptied box reads as no period or no year (0), which shows empty.
    bool optional = false;

    // Both boxes show their values.
    void show();
    // Reads the box that still has the focus (leaving has read the other); throws its refusal.
    void readFocused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void read(QLineEdit* box);
    QString shown(int value) const;

    QLineEdit* period_;
    QLineEdit* year_;
    int& glPeriod_;
    int& glYear_;
    PeriodWindow window_;
    QWidget* messageParent_;
    bool reading_ = false;
};

// Reads the box's date into `target` with the program's century rules (Date2000). Beside what
// Date2000 takes, 29 February of the year 00 typed month first with a blank for the leading
// zero (" 2/29/00") is 29 February 2000. Any other text keeps `target`, focuses the box with
// its text selected and throws ui::InputError with the conversion message.
void ReadDateEdit(QDate& target, QLineEdit* edit);
// The date ReadDateEdit reads from `text`; nothing when it refuses the text.
std::optional<QDate> typedReportDate(const QString& text);

// A date box tied to a date: focused, it is typed through the date mask; otherwise it shows
// the date as "dd mmm yy". Leaving it reads it (a refusal over `messageParent`, the typed text
// kept); "+" and "-" move the date a day (from today when there is none), and Ctrl+Enter, a
// double click or `button` open the calendar titled `calendarCaption` at the date.
class DateBox : public QObject {
public:
    DateBox(QLineEdit* edit, QAbstractButton* button, QDate& date, const QString& calendarCaption,
            QWidget* messageParent);

    // Leaving the box reads it only while this says so (a wizard's choices page is shown).
    std::function<bool()> active;
    // An emptied box reads as no date (a null date) rather than a refusal.
    bool emptyMeansNoDate = false;

    QLineEdit* edit() const { return edit_; }
    // Shows the date as it stands, out of typing.
    void show();
    // Reads the box when it still has the focus; throws its refusal.
    void readFocused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stepDays(int days);
    void openCalendar();
    void read();

    QLineEdit* edit_;
    QDate& date_;
    QString calendarCaption_;
    QWidget* messageParent_;
    bool reading_ = false;
};

struct Period {
    int period = 0;
    int year = 0;
    bool operator==(const Period&) const = default;
};

// The period a report wizard proposes: the one before the company's default period
// (`defaultPeriod`, `defaultYear`; 0 takes today's month or year), period 12 of the year
// before when that is period 0.
Period proposedReportPeriod(int defaultPeriod, int defaultYear, const QDate& today);

}  // namespace core
