#pragma once
// Small routines every module shares: rounding of money and quantities, typed dates, and
// the padding of document numbers.

#include <QDate>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace core {

// Rounds half away from zero to a whole number, after removing noise below the seventh
// decimal (so 2.49999999996 counts as 2.5). Callers scale: cents = RoundIt(x * 100) / 100.
long double RoundIt(long double work);

// How the user types dates: element order by the first letter of the short date format
// ('D' day-month-year, 'Y' year-month-day, else month-day-year) and the separator.
struct DateFormat {
    QChar order = QLatin1Char('D');
    QChar separator = QLatin1Char('/');
};

class DateConvertError : public std::runtime_error {
public:
    explicit DateConvertError(const QString& text);
};

// Typed date text to a date: two-digit years 00–50 are 2000–2050, 51–99 are 1951–1999;
// typed years 1900–1949 move a century on, years after 2050 one back; 29 Feb of year 00 is
// 2000. Throws DateConvertError when the text is not a date. `today` fixes the century
// window of one- and two-digit years.
QDate Date2000(const QString& text, const QDate& today, const DateFormat& fmt = {});

// Zero-padded to six (EncodeCounter) or three (AddNol) characters; longer forms unchanged;
// a minus sign counts as a character and the zeros go before it.
QString EncodeCounter(int counter);
QString AddNol(int value);

// The reference a payment takes when its vendor or customer is chosen: the partner's number
// followed by the payment's identifier, cut to the eight characters a reference holds (1005
// and 37 give 100537).
QString proposedChequeNo(const QString& partnerNo, qint64 paymentId);

// The last day of the month before the given date's month.
QDate LDOM(const QDate& date);

// The status of a purchase or production order as the lists show it: 1 "Work Sheet",
// 2 "On Order", 3 "Completed", 4 "Cancelled", 5 "Return"; any other value is empty.
QString OrderStatusName(int status);

}  // namespace core
