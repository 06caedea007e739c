/*
 * Turns a report value into display text by a format string. Every kind of number (money's raw
 * integer with four decimals, integers, and doubles cut to 15 significant digits) is first made an
 * exact decimal digit string, so rounding and digit grouping work on decimal digits rather than
 * binary fractions. A number format has up to three ';' sections for positive, negative and zero.
 * Its placeholders 0 # . , and its literals are parsed into a NumberSection and laid out with the
 * current locale's separators. Dates, date-times and text shaped like a date go through a
 * letter-run date formatter; anything else is shown as its own string.
 */
#include "platform/report/Format.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <cmath>
#include <cstdint>

#include "platform/db/Database.h"

namespace report {
namespace {

// An exact decimal: sign, integer digits and fraction digits.
struct Decimal {
    bool negative = false;
    QString intDigits = QStringLiteral("0");
    QString fracDigits;

    bool isZero() const
    {
        // "-0.000" counts as zero, which is what lets callers drop the sign.
        for (QChar c : intDigits) if (c != u'0') return false;
        for (QChar c : fracDigits) if (c != u'0') return false;
        return true;
    }
};

void normalise(Decimal& d)
{
    // Leading zeros are stripped but the last digit is kept: "007" becomes "7" and "000" becomes
    // "0".
    int i = 0;
    while (i < d.intDigits.size() - 1 && d.intDigits[i] == u'0') ++i;
    d.intDigits = d.intDigits.mid(i);
    if (d.intDigits.isEmpty()) d.intDigits = QStringLiteral("0");
}

Decimal fromUnsigned(bool negative, uint64_t magnitude, int scale)
{
    QString digits = QString::number(magnitude);
    // The digits are padded so at least one integer digit remains. With scale 4, raw 5 becomes
    // "00005", giving "0" and "0005", while raw 12345 gives "1" and "2345".
    if (digits.size() <= scale) digits = QString(scale + 1 - digits.size(), u'0') + digits;
    Decimal d;
    d.negative = negative;
    d.intDigits = digits.left(digits.size() - scale);
    d.fracDigits = digits.right(scale);
    normalise(d);
    return d;
}

Decimal fromInt(int64_t v, int scale)
{
    const bool neg = v < 0;
    // The magnitude is taken in unsigned arithmetic, so the lowest int64 value gets 2^63 without
    // signed overflow.
    const uint64_t mag = neg ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    return fromUnsigned(neg, mag, scale);
}

// Fifteen significant digits, as the original's number formatting kept.
Decimal fromDouble(double v)
{
    Decimal d;
    // Zero returns the default "0" with no fraction; negative zero compares equal, so it also
    // carries no sign.
    if (v == 0) return d;
    const QString s = QString::asprintf("%.14e", v);   // -d.dddddddddddddde+XX
    int pos = 0;
    if (s[0] == u'-') { d.negative = true; pos = 1; }
    const int e = s.indexOf(u'e');
    QString digits = s.mid(pos, e - pos);
    digits.remove(u'.');
    const int exponent = s.mid(e + 1).toInt();
    // For 1234.5, "1.23450000000000e+03" gives digits "123450000000000" with exponent 3 and point
    // 4, so the integer is "1234" and the fraction "50000000000". For 0.05 the point is -1, so one
    // zero is prefixed to the fraction. For 1e20 the point is 21, so the 15 digits are padded with
    // six zeros.
    const int point = 1 + exponent;   // digits before the decimal point
    if (point <= 0) {
        d.intDigits = QStringLiteral("0");
        d.fracDigits = QString(-point, u'0') + digits;
    } else if (point >= digits.size()) {
        d.intDigits = digits + QString(point - digits.size(), u'0');
    } else {
        d.intDigits = digits.left(point);
        d.fracDigits = digits.mid(point);
    }
    normalise(d);
    return d;
}

// Rounds to `places` fraction digits, half away from zero.
void roundTo(Decimal& d, int places)
{
    if (d.fracDigits.size() <= places) return;
    // Only the first dropped digit decides, and the sign is held apart, so rounding goes half away
    // from zero. For example, 2.345 to 2 places becomes 2.35. For 9.995 the carry runs through
    // every nine, and "1" is prefixed, giving 10.00.
    const bool up = d.fracDigits[places] >= u'5';
    d.fracDigits.truncate(places);
    if (!up) return;
    QString all = d.intDigits + d.fracDigits;
    int i = all.size() - 1;
    while (i >= 0 && all[i] == u'9') { all[i] = u'0'; --i; }
    if (i < 0) all.prepend(u'1');
    else all[i] = QChar(all[i].unicode() + 1);
    d.intDigits = all.left(all.size() - places);
    d.fracDigits = all.right(places);
    normalise(d);
}

bool toDecimal(const QVariant& v, Decimal& out)
{
    if (v.metaType() == QMetaType::fromType<db::Money>()) {
        // Money's raw integer has four implied decimals.
        out = fromInt(v.value<db::Money>().raw(), 4);
        return true;
    }
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::Long:
        out = fromInt(v.toLongLong(), 0);
        return true;
    case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::UShort: case QMetaType::ULong:
        out = fromUnsigned(false, v.toULongLong(), 0);
        return true;
    case QMetaType::Double: case QMetaType::Float: {
        const double x = v.toDouble();
        // NaN and infinity are not converted, so formatValue falls through to plain toString for
        // them.
        if (!std::isfinite(x)) return false;
        out = fromDouble(x);
        return true;
    }
    default:
        return false;
    }
}

// Splits a format into its ';' sections, leaving quoted text alone.
QStringList sections(const QString& format)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            // A ';' inside quotes does not split the format.
            if (c == quote) quote = QChar();
            cur += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last piece is always appended, so "" gives one empty section and "0;" gives two.
    out << cur;
    return out;
}

struct NumberSection {
    QString prefix, suffix;
    int minInt = 0, minDec = 0, maxDec = 0;
    bool thousands = false;
    bool hasDigits = false;
};

NumberSection parseSection(const QString& s)
{
    NumberSection n;
    bool afterPoint = false;
    QString pendingLiteral;   // literal text met after a placeholder
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"' || c == u'\'') {
            const int end = s.indexOf(c, i + 1);
            const QString lit = s.mid(i + 1, (end < 0 ? s.size() : end) - i - 1);
            (n.hasDigits ? pendingLiteral : n.prefix) += lit;
            i = end < 0 ? s.size() : end;
        } else if (c == u'0' || c == u'#') {
            n.hasDigits = true;
            if (afterPoint) {
                ++n.maxDec;
                // minDec follows the last '0' after the point: ".#0" gives maxDec 2 and minDec 2,
                // and ".0#" gives maxDec 2 and minDec 1.
                if (c == u'0') n.minDec = n.maxDec;
            } else if (c == u'0') {
                ++n.minInt;
            }
        } else if (c == u'.' && !afterPoint && (n.hasDigits || (i + 1 < s.size() && (s[i + 1] == u'0' || s[i + 1] == u'#')))) {
            afterPoint = true;
            n.hasDigits = true;
        } else if (c == u',' && !afterPoint && n.hasDigits) {
            n.thousands = true;
        } else {
            (n.hasDigits ? pendingLiteral : n.prefix) += c;
        }
    }
    // Every literal after the first placeholder ends up in the suffix, even when more placeholders
    // follow: "0-0" lays out the digits and then "-".
    n.suffix = pendingLiteral;
    return n;
}

QString layout(const Decimal& d, const NumberSection& n, const QLocale& loc)
{
    // A section without placeholders prints only its literals, as a zero section of "-" would.
    if (!n.hasDigits) return n.prefix + n.suffix;
    QString intPart = d.intDigits;
    // A zero integer part prints nothing unless minInt asks for digits: 0.5 shows as ".50" with
    // "#.00" and as "0.50" with "0.00".
    if (intPart == u"0") intPart.clear();
    if (intPart.size() < n.minInt) intPart = QString(n.minInt - intPart.size(), u'0') + intPart;
    if (n.thousands && intPart.size() > 3) {
        const QString sep = loc.groupSeparator();
        QString grouped;
        const int len = intPart.size();
        for (int i = 0; i < len; ++i) {
            // Separators are placed by counting from the right: "1234567" has length 7, so
            // separators go before indexes 1 and 4.
            if (i > 0 && (len - i) % 3 == 0) grouped += sep;
            grouped += intPart[i];
        }
        intPart = grouped;
    }
    // The fraction has already been rounded to maxDec. Trailing zeros beyond minDec are dropped,
    // and the fraction is then padded up to minDec.
    QString frac = d.fracDigits.left(n.maxDec);
    while (frac.size() > n.minDec && frac.endsWith(u'0')) frac.chop(1);
    while (frac.size() < n.minDec) frac += u'0';
    QString out = n.prefix + intPart;
    if (!frac.isEmpty()) out += loc.decimalPoint() + frac;
    return out + n.suffix;
}

QString formatNumber(Decimal d, const QString& format, const QLocale& loc)
{
    if (format.isEmpty()) {
        // An empty format shows every digit with trailing fraction zeros dropped and no rounding,
        // so a double shows up to 15 significant digits.
        QString frac = d.fracDigits;
        while (frac.endsWith(u'0')) frac.chop(1);
        QString out = d.intDigits;
        if (!frac.isEmpty()) out += loc.decimalPoint() + frac;
        return (d.negative && !d.isZero() ? QStringLiteral("-") : QString()) + out;
    }
    const QStringList secs = sections(format);
    const bool negative = d.negative && !d.isZero();
    int which = 0;
    // The negative section is used only when present and non-empty, and it gets the digits without
    // the sign, so it must show its own sign or brackets. Only section 0 gets a "-" prefix
    // (below).
    if (negative && secs.size() > 1 && !secs[1].isEmpty()) which = 1;
    NumberSection n = parseSection(secs[which]);
    roundTo(d, n.maxDec);
    // The check comes after rounding: -0.004 with "0.00" becomes zero and takes the zero rules.
    if (d.isZero()) {
        // A value that rounds to zero shows no sign, in the zero section when there is one.
        if (secs.size() > 2 && !secs[2].isEmpty()) n = parseSection(secs[2]);
        else if (which != 0) { n = parseSection(secs[0]); }
        d.negative = false;
        return layout(d, n, loc);
    }
    const QString text = layout(d, n, loc);
    return negative && which == 0 ? QStringLiteral("-") + text : text;
}

QString formatDate(const QDateTime& dt, bool hasTime, const QString& format, const QLocale& loc)
{
    if (format.isEmpty())
        return hasTime ? loc.toString(dt, QLocale::ShortFormat) : loc.toString(dt.date(), QLocale::ShortFormat);
    const QDate date = dt.date();
    const QTime time = dt.time();
    QString out;
    bool lastWasHour = false;
    const QString f = format;
    int i = 0;
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < f.size() && f[i + n].toLower() == c) ++n;
        return n;
    };
    while (i < f.size()) {
        const QChar c = f[i].toLower();
        if (f[i] == u'"' || f[i] == u'\'') {
            const int end = f.indexOf(f[i], i + 1);
            out += f.mid(i + 1, (end < 0 ? f.size() : end) - i - 1);
            i = end < 0 ? f.size() : end + 1;
            continue;
        }
        int n = 0;
        if (c == u'd') {
            n = run(c);
            if (n == 1) out += QString::number(date.day());
            else if (n == 2) out += QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
            else if (n == 3) out += loc.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else out += loc.dayName(date.dayOfWeek(), QLocale::LongFormat);
            lastWasHour = false;
        } else if (c == u'm') {
            n = run(c);
            // An "m" or "mm" right after an hour code means minutes. Literals do not clear
            // lastWasHour, so "hh:mm" shows minutes while "dd/mm" shows the month.
            if (lastWasHour && n <= 2) {
                out += n == 1 ? QString::number(time.minute()) : QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0'));
            } else if (n == 1) out += QString::number(date.month());
            else if (n == 2) out += QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
            else if (n == 3) out += loc.monthName(date.month(), QLocale::ShortFormat);
            else out += loc.monthName(date.month(), QLocale::LongFormat);
            lastWasHour = false;
        } else if (c == u'y') {
            n = run(c);
            // One or two y's give the year as two digits, and three or more give the full year.
            out += n <= 2 ? QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0')) : QString::number(date.year());
            lastWasHour = false;
        } else if (c == u'h') {
            n = run(c);
            out += n == 1 ? QString::number(time.hour()) : QStringLiteral("%1").arg(time.hour(), 2, 10, QLatin1Char('0'));
            lastWasHour = true;
        } else if (c == u'n') {
            n = run(c);
            out += n == 1 ? QString::number(time.minute()) : QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0'));
            lastWasHour = false;
        } else if (c == u's') {
            n = run(c);
            out += n == 1 ? QString::number(time.second()) : QStringLiteral("%1").arg(time.second(), 2, 10, QLatin1Char('0'));
            lastWasHour = false;
        } else {
            // Any other character, including an unknown letter, is copied one at a time.
            n = 1;
            out += f[i];
        }
        i += n;
    }
    return out;
}

}  // namespace

QString formatValue(const QVariant& value, const QString& format)
{
    if (!value.isValid() || value.isNull()) return {};
    // A default-constructed QLocale is the application's default locale.
    const QLocale loc;
    Decimal d;
    if (toDecimal(value, d)) return formatNumber(d, format, loc);
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        if (!value.toDate().isValid()) return {};
        // A date is treated as midnight with no time, so an empty format shows it as a short date.
        return formatDate(QDateTime(value.toDate(), QTime(0, 0)), false, format, loc);
    case QMetaType::QDateTime:
        if (!value.toDateTime().isValid()) return {};
        return formatDate(value.toDateTime(), true, format, loc);
    case QMetaType::QString: {
        // A date kept as text ('YYYY-MM-DD') still takes a date format.
        const QString s = value.toString();
        // Only with a format is text read as a date. Text longer than 10 characters is parsed as a
        // date-time, and text that fails to parse is returned unchanged.
        if (!format.isEmpty() && s.size() >= 10 && s[4] == u'-' && s[7] == u'-') {
            const QDateTime dt = s.size() > 10 ? db::dateTimeFromText(s) : QDateTime(db::dateFromText(s), QTime(0, 0));
            if (dt.isValid()) return formatDate(dt, s.size() > 10, format, loc);
        }
        return s;
    }
    default:
        return value.toString();
    }
}

}  // namespace report
