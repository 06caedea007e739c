/*
 * Shared helpers for rounding, parsing typed dates and building document numbers. Date2000 splits
 * the text with splitDate according to a DateFormat, then moves short years into a century window
 * that follows today's year. RoundIt first rounds away noise at the seventh decimal, then rounds
 * half away from zero.
 */
#include "core/SharedRoutines.h"

#include <QStringList>

#include <cmath>

namespace core {

// Rounds by comparing truncations. For 2.5, trunc(3.0) is greater than 2, so the result is 3. For
// -2.5, trunc(-3.0) is less than -2, so the result is -3. For -2.4, trunc(-2.9) is -2, so it stays
// -2.
static long double roundHalfAway(long double a)
{
    const long double i = std::trunc(a);
    if (a > 0) return std::trunc(a + 0.5L) > i ? i + 1 : i;
    return std::trunc(a - 0.5L) >= i ? i : i - 1;
}

long double RoundIt(long double work)
{
    // For example, 2.49999999996 times 1e7 is 24999999.9996, which rounds to 25000000. Dividing
    // back gives 2.5, which then rounds to 3.
    const long double a = roundHalfAway(work * 10000000.0L);
    // When the scaled value is not finite (infinite or NaN input, or overflow), the pre-rounding
    // is skipped.
    if (std::isfinite(a)) work = a / 10000000.0L;
    return roundHalfAway(work);
}

DateConvertError::DateConvertError(const QString& text)
    : std::runtime_error(("'" + text + "' bukan tanggal yang sah").toStdString())
{
}

namespace {

struct Parts {
    int day = 0, month = 0, year = 0;
    int yearDigits = 0;
};

bool splitDate(const QString& text, const DateFormat& fmt, const QDate& today, Parts& p)
{
    // Two or three parts are allowed. Each must be a non-empty number with no minus sign.
    const QStringList bits = text.trimmed().split(fmt.separator);
    if (bits.size() < 2 || bits.size() > 3) return false;
    int nums[3] = {0, 0, 0};
    for (int i = 0; i < bits.size(); ++i) {
        bool ok = false;
        nums[i] = bits[i].trimmed().toInt(&ok);
        if (!ok || bits[i].trimmed().isEmpty() || bits[i].trimmed().startsWith(QLatin1Char('-'))) return false;
    }
    const QChar o = fmt.order.toUpper();
    if (bits.size() == 2) {
        // Day and month only: the current year.
        if (o == QLatin1Char('Y')) { p.month = nums[0]; p.day = nums[1]; }
        else if (o == QLatin1Char('D')) { p.day = nums[0]; p.month = nums[1]; }
        else { p.month = nums[0]; p.day = nums[1]; }
        p.year = today.year();
        p.yearDigits = 4;
        return true;
    }
    int yi = 2;
    if (o == QLatin1Char('Y')) { yi = 0; p.month = nums[1]; p.day = nums[2]; }
    else if (o == QLatin1Char('D')) { p.day = nums[0]; p.month = nums[1]; }
    else { p.month = nums[0]; p.day = nums[1]; }
    p.year = nums[yi];
    // This counts the typed characters, leading zeros included: "05" counts 2 and "2005" counts 4.
    p.yearDigits = static_cast<int>(bits[yi].trimmed().size());
    return true;
}

}  // namespace

QDate Date2000(const QString& text, const QDate& today, const DateFormat& fmt)
{
    const QString s = fmt.separator;
    // This exact text always means 29 February 2000, whatever the century window would give. It is
    // compared untrimmed.
    if (text == "02" + s + "29" + s + "00" || text == "29" + s + "02" + s + "00") return QDate(2000, 2, 29);

    Parts p;
    if (!splitDate(text, fmt, today, p)) throw DateConvertError(text);
    if (p.yearDigits <= 2) {
        // The hundred years that begin fifty years before the current year.
        const int first = today.year() - 50;
        // With today in 2024, the window starts at 1974: "30" gives 1930, which moves to 2030,
        // while "75" gives 1975 and stays.
        int y = first - first % 100 + p.year;
        if (y < first) y += 100;
        p.year = y;
    }
    // This also applies to four-digit years: 1930 becomes 2030 and 2060 becomes 1960. So "73" in
    // 2024 goes to 2073, then back to 1973.
    if (p.year >= 1900 && p.year <= 1949) p.year += 100;
    else if (p.year > 2050) p.year -= 100;
    const QDate d(p.year, p.month, p.day);
    // Impossible days or months, such as 31/02, are refused here.
    if (!d.isValid()) throw DateConvertError(text);
    return d;
}

static QString padded(int value, int width)
{
    QString s = QString::number(value);
    while (s.size() < width) s.prepend(QLatin1Char('0'));
    return s;
}

QString EncodeCounter(int counter) { return padded(counter, 6); }
QString AddNol(int value) { return padded(value, 3); }

QString proposedChequeNo(const QString& partnerNo, qint64 paymentId)
{
    // For example, "ABC123" and 4567 give "ABC12345".
    return (partnerNo + QString::number(paymentId)).left(8);
}

// The first day of this month minus one day: 15 March 2024 gives 29 February 2024.
QDate LDOM(const QDate& date) { return QDate(date.year(), date.month(), 1).addDays(-1); }

QString OrderStatusName(int status)
{
    static const char* const names[] = {"Work Sheet", "On Order", "Completed", "Cancelled", "Return"};
    // Values outside 1 to 5 never index the table.
    return status >= 1 && status <= 5 ? QString::fromLatin1(names[status - 1]) : QString();
}

}  // namespace core
