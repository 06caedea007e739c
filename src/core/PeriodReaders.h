#pragma once
// The period, year and date boxes of every report wizard: what the user typed is read into a
// whole period (1 to 12), a four-digit year or a date, or refused with the window's own
// message. The wizards differ only in the wording of the period message.

#include <QDate>
#include <QString>

#include <optional>

class QLineEdit;

namespace core {

// The wizards that ask for a period, each with its own period message.
enum class PeriodWindow { GLReports, APReports, ApplyVariances, InvReports, SalesReports };

QString periodMessage(PeriodWindow window);
// The same for every window.
QString yearMessage();

// Reads the box into `target` (1 to 12). Text that is no whole number is first replaced by
// "0". Any other value keeps `target`, focuses the box with its text selected and throws
// ui::InputError with the window's period message.
void ReadPeriodEdit(int& target, QLineEdit* edit, PeriodWindow window);
// Reads the box's two digits into `target`: 0 to 49 give 2000 to 2049, 50 to 99 give 1950 to
// 1999; four digits give that year when it is one of those. Text that is no whole number is
// first replaced by "0" (the year 2000). Any other value keeps `target`, focuses the box with
// its text selected and throws ui::InputError.
void ReadYearEdit(int& target, QLineEdit* edit);

// Reads the box's date into `target` with the program's century rules (Date2000). Beside what
// Date2000 takes, 29 February of the year 00 typed month first with a blank for the leading
// zero (" 2/29/00") is 29 February 2000. Any other text keeps `target`, focuses the box with
// its text selected and throws ui::InputError with the conversion message.
void ReadDateEdit(QDate& target, QLineEdit* edit);
// The date ReadDateEdit reads from `text`; nothing when it refuses the text.
std::optional<QDate> typedReportDate(const QString& text);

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
