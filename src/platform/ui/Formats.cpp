/*
 * Turns values into text by format patterns and reads typed text back into field values. Money,
 * whole numbers and doubles first become a Decimal, a sign with digit strings, so rounding and
 * padding work on decimal digits rather than binary fractions. formatDecimal then picks a section
 * of a ';'-separated pattern, rounds and pads, and groups with the separators from
 * numberSeparators. formatDateTime reads date and time patterns letter run by letter run with
 * Indonesian month and day names. splitTyped, parseTypedDate and setFieldText read typed text
 * back, setFieldText choosing the reader by the field's type and storing the result in the
 * dataset. The separators and the date parser are process-wide settings held in function statics.
 */
#include "platform/ui/Formats.h"
#include "platform/ui/YesNo.h"

#include <QLocale>
#include <algorithm>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/db/Dataset.h"

namespace ui {

// ---------------------------------------------------------------------------------------
// Separators

static std::optional<NumberSeparators>& separatorSetting()
{
    // Unset until the first numberSeparators call fills it from the locale, or setNumberSeparators
    // sets it.
    static std::optional<NumberSeparators> s;
    return s;
}

NumberSeparators separatorsOf(const QLocale& locale)
{
    // A locale that writes the decimal point as ',' gets ',' as the decimal separator and '.' for
    // thousands; every other locale gets the default pair.
    if (locale.decimalPoint() == QLatin1String(",")) return NumberSeparators{QLatin1Char('.'), QLatin1Char(',')};
    return NumberSeparators{};
}

NumberSeparators numberSeparators()
{
    auto& s = separatorSetting();
    // The locale is read once; later changes of the default locale only count through
    // setNumberSeparators.
    if (!s) s = separatorsOf(QLocale());
    return *s;
}

void setNumberSeparators(NumberSeparators separators) { separatorSetting() = separators; }

// ---------------------------------------------------------------------------------------
// Decimal digits of a value: exact for money and whole numbers, 15 significant digits for a
// double (so 2.675 rounds as the decimal it was typed as).

namespace {

// whole holds no leading zeros and is empty for a zero whole part; frac may hold trailing zeros,
// which the formatters trim or keep.
struct Decimal {
    bool negative = false;
    std::string whole;   // no leading zeros; empty for 0
    std::string frac;

    bool isZero() const
    {
        // "-0.00" counts as zero, so no minus sign is written for it.
        return whole.find_first_not_of('0') == std::string::npos && frac.find_first_not_of('0') == std::string::npos;
    }

    // "-12.5", "0.0": the plain form the number readers take.
    std::string plainText() const
    {
        std::string out = negative ? std::string(1, '-') : std::string();
        // A zero with no digits gives "0.0"; minus twelve and a half gives "-12.5".
        out.append(whole.empty() ? "0" : whole).push_back('.');
        return out.append(frac.empty() ? "0" : frac);
    }

    // Keeps `places` decimals, rounding half away from zero.
    void round(int places)
    {
        // Rounding 2.675 to 2 places: frac "675" has '5' at index 2, so it is cut to "67" and
        // "267" is counted up to "268", giving 2.68.
        if (static_cast<int>(frac.size()) <= places) return;
        const bool up = frac[static_cast<size_t>(places)] >= '5';
        frac.resize(static_cast<size_t>(places));
        if (!up) return;
        std::string all = whole + frac;
        int i = static_cast<int>(all.size()) - 1;
        for (; i >= 0; --i) {
            if (all[static_cast<size_t>(i)] == '9') {
                all[static_cast<size_t>(i)] = '0';
            } else {
                ++all[static_cast<size_t>(i)];
                break;
            }
        }
        // A carry through every digit adds a leading 1: 9.996 to 2 places counts "999" up to "000"
        // and becomes "1000", so whole "10" and frac "00".
        if (i < 0) all.insert(all.begin(), '1');
        whole = all.substr(0, all.size() - frac.size());
        frac = all.substr(all.size() - frac.size());
    }
};

void trimWhole(std::string& s)
{
    const size_t nz = s.find_first_not_of('0');
    s = nz == std::string::npos ? std::string() : s.substr(nz);
}

Decimal fromMoney(db::Money m)
{
    const int64_t raw = m.raw();
    // Negating the smallest int64 would overflow, so the magnitude is built as -(raw + 1) + 1 in
    // unsigned arithmetic.
    const uint64_t a = raw < 0 ? static_cast<uint64_t>(-(raw + 1)) + 1 : static_cast<uint64_t>(raw);
    Decimal d;
    d.negative = raw < 0;
    d.whole = std::to_string(a / db::Money::Scale);
    // A zero whole part becomes empty, as the invariant asks.
    trimWhole(d.whole);
    d.frac = std::to_string(a % db::Money::Scale);
    // The remainder is padded to four digits: 50 becomes "0050".
    d.frac.insert(0, 4 - d.frac.size(), '0');
    return d;
}

Decimal fromInteger(int64_t v)
{
    const uint64_t a = v < 0 ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v);
    Decimal d;
    d.negative = v < 0;
    d.whole = std::to_string(a);
    trimWhole(d.whole);
    return d;
}

Decimal fromDouble(double v)
{
    Decimal d;
    // Minus zero is not negative.
    d.negative = std::signbit(v) && v != 0.0;
    char buf[64];
    // %.14e gives 15 significant digits, one before the point and 14 after: 2.675 prints as
    // 2.67500000000000e+00, so the binary error beyond the 15th digit never shows.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    const std::string s = buf;   // d.dddddddddddddde±XX
    const size_t e = s.find('e');
    const std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    // intLen is the count of digits before the point: exponent +00 gives 1, so 2.675 splits into
    // whole "2" and frac "67500000000000", trimmed to "675".
    const int intLen = std::stoi(s.substr(e + 1)) + 1;
    if (intLen <= 0) {
        // 0.00123 has exponent -03, intLen -2: two zeros go before the digits, giving frac "00123"
        // once trailing zeros are dropped.
        d.frac = std::string(static_cast<size_t>(-intLen), '0') + digits;
    } else if (intLen >= static_cast<int>(digits.size())) {
        // Values with more whole digits than the 15 printed get zeros appended: 1e20 has intLen
        // 21, so six zeros follow the digits.
        d.whole = digits + std::string(static_cast<size_t>(intLen) - digits.size(), '0');
    } else {
        d.whole = digits.substr(0, static_cast<size_t>(intLen));
        d.frac = digits.substr(static_cast<size_t>(intLen));
    }
    trimWhole(d.whole);
    while (!d.frac.empty() && d.frac.back() == '0') d.frac.pop_back();
    return d;
}

// prefix holds the literals before the first digit placeholder, suffix those after it.
struct Section {
    QString prefix, suffix;
    int minWhole = 0, minFrac = 0, maxFrac = 0;
    bool grouping = false;
    bool hasDigits = false;
};

// A ';' inside quotes does not split; the quotes stay in the section for parseSection.
QStringList splitSections(const QString& format)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

// "#,##0.00" gives grouping, minWhole 1 and minFrac = maxFrac = 2; "0.0#" gives minWhole 1,
// minFrac 1 and maxFrac 2.
Section parseSection(const QString& s)
{
    Section sec;
    bool afterPoint = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        QString literal;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = s.indexOf(c, i + 1);
            literal = s.mid(i + 1, (end < 0 ? s.size() : end) - i - 1);
            i = end < 0 ? s.size() : end;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            sec.hasDigits = true;
            if (afterPoint) {
                ++sec.maxFrac;
                // minFrac is the position of the last '0' after the point, so "0.#0" still asks
                // for two decimals.
                if (c == QLatin1Char('0')) sec.minFrac = sec.maxFrac;
            } else if (c == QLatin1Char('0')) {
                ++sec.minWhole;
            }
            continue;
        } else if (c == QLatin1Char('.')) {
            afterPoint = true;
            continue;
        } else if (c == QLatin1Char(',')) {
            // A ',' after the point does nothing.
            if (!afterPoint) sec.grouping = true;
            continue;
        } else {
            literal = c;
        }
        (sec.hasDigits ? sec.suffix : sec.prefix) += literal;
    }
    return sec;
}

QString generalText(Decimal d)
{
    const NumberSeparators sep = numberSeparators();
    // More than 15 decimals are rounded to 15, then trailing zeros dropped, so 1.50 shows as
    // "1.5".
    if (d.frac.size() > 15) d.round(15);
    while (!d.frac.empty() && d.frac.back() == '0') d.frac.pop_back();
    QString out = d.negative && !d.isZero() ? QStringLiteral("-") : QString();
    out += d.whole.empty() ? QStringLiteral("0") : QString::fromStdString(d.whole);
    if (!d.frac.empty()) out += sep.decimal + QString::fromStdString(d.frac);
    return out;
}

QString formatDecimal(Decimal d, const QString& format)
{
    if (format.isEmpty()) return generalText(d);
    const QStringList sections = splitSections(format);
    // Sections are positive;negative;zero, and a negative value uses the second only when it is
    // there and not empty.
    int idx = d.negative && sections.size() >= 2 && !sections[1].isEmpty() ? 1 : 0;
    Section sec = parseSection(sections[idx]);
    // Rounding comes before the zero test, so a value that rounds to zero uses the zero section:
    // -0.004 with "0.00;(0.00);-" shows "-".
    d.round(sec.maxFrac);
    bool minus = d.negative;
    if (d.isZero()) {
        minus = false;
        if (sections.size() >= 3 && !sections[2].isEmpty()) sec = parseSection(sections[idx = 2]);
        else if (idx == 1) sec = parseSection(sections[idx = 0]);
    }
    // The negative and zero sections carry their own sign text, so no '-' is added for them.
    if (idx != 0) minus = false;

    QString out = minus ? QStringLiteral("-") : QString();
    out += sec.prefix;
    if (sec.hasDigits) {
        const NumberSeparators sep = numberSeparators();
        std::string whole = d.whole;
        // With "#.##" and 0.5 no whole digit is asked for, giving ".5"; "0.##" pads it to "0.5".
        if (static_cast<int>(whole.size()) < sec.minWhole) whole.insert(0, static_cast<size_t>(sec.minWhole) - whole.size(), '0');
        QString w = QString::fromStdString(whole);
        if (sec.grouping)
            for (qsizetype pos = w.size() - 3; pos > 0; pos -= 3) w.insert(pos, sep.thousands);
        std::string frac = d.frac;
        while (static_cast<int>(frac.size()) > sec.minFrac && !frac.empty() && frac.back() == '0') frac.pop_back();
        if (static_cast<int>(frac.size()) < sec.minFrac) frac.append(static_cast<size_t>(sec.minFrac) - frac.size(), '0');
        out += w;
        if (!frac.empty()) out += sep.decimal + QString::fromStdString(frac);
    }
    out += sec.suffix;
    return out;
}

}  // namespace

QString formatMoney(db::Money value, const QString& format) { return formatDecimal(fromMoney(value), format); }
QString formatInteger(int64_t value, const QString& format) { return formatDecimal(fromInteger(value), format); }

QString formatNumber(double value, const QString& format)
{
    // Infinity and NaN have no decimal digits and use Qt's plain text.
    if (!std::isfinite(value)) return QString::number(value);
    return formatDecimal(fromDouble(value), format);
}

QString formatBool(bool value, const QString& format)
{
    // An empty format falls back to YesNo.
    if (format.isEmpty()) return formatBool(value, YesNo);
    const qsizetype semi = format.indexOf(QLatin1Char(';'));
    // "Ya;Tidak" gives "Ya" for true and "Tidak" for false; a format without ';' gives itself for
    // true and an empty text for false.
    if (semi < 0) return value ? format : QString();
    return value ? format.left(semi) : format.mid(semi + 1);
}

// ---------------------------------------------------------------------------------------
// Dates

QString shortMonthName(int month)
{
    static const char* names[] = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun", "Jul", "Agu", "Sep", "Okt", "Nov", "Des"};
    // A month outside 1 to 12 gives an empty text.
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

QString longMonthName(int month)
{
    static const char* names[] = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                  "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

static QString dayName(int dayOfWeek, bool longName)
{
    static const char* longNames[] = {"Senin", "Selasa", "Rabu", "Kamis", "Jumat", "Sabtu", "Minggu"};
    static const char* shortNames[] = {"Sen", "Sel", "Rab", "Kam", "Jum", "Sab", "Min"};
    // Qt numbers weekdays from Monday as 1, matching the lists' order.
    if (dayOfWeek < 1 || dayOfWeek > 7) return {};
    return QString::fromLatin1((longName ? longNames : shortNames)[dayOfWeek - 1]);
}

static QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

QString formatDateTime(const QDateTime& dt, const QString& format)
{
    if (!dt.isValid()) return {};
    // An empty format uses the short date followed by hh:nn:ss.
    if (format.isEmpty()) return formatDateTime(dt, ShortDateFormat + QStringLiteral(" hh:nn:ss"));
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        qsizetype n = 1;
        while (i + n < format.size() && format[i + n].toLower() == lc) ++n;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = format.indexOf(c, i + 1);
            out += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            // A quoted part is copied without its quotes; an unclosed quote runs to the end of the
            // format.
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        i += n;
        if (lc == QLatin1Char('d')) {
            if (n == 1) out += QString::number(d.day());
            else if (n == 2) out += two(d.day());
            else if (n == 3) out += dayName(d.dayOfWeek(), false);
            else if (n == 4) out += dayName(d.dayOfWeek(), true);
            else if (n == 5) out += formatDate(d, ShortDateFormat);
            else out += formatDate(d, QStringLiteral("d mmmm yyyy"));
            afterHour = false;
        } else if (lc == QLatin1Char('m')) {
            // One or two m straight after an hour mean minutes; literals leave afterHour as it is,
            // so in "hh:mm" the mm is the minute.
            if (afterHour && n <= 2) out += n == 1 ? QString::number(t.minute()) : two(t.minute());
            else if (n == 1) out += QString::number(d.month());
            else if (n == 2) out += two(d.month());
            else if (n == 3) out += shortMonthName(d.month());
            else out += longMonthName(d.month());
            afterHour = false;
        } else if (lc == QLatin1Char('y')) {
            // One or two y give the last two digits of the year, more give the whole year.
            out += n <= 2 ? two(d.year() % 100) : QString::number(d.year());
            afterHour = false;
        } else if (lc == QLatin1Char('h')) {
            out += n == 1 ? QString::number(t.hour()) : two(t.hour());
            afterHour = true;
        } else if (lc == QLatin1Char('n')) {
            out += n == 1 ? QString::number(t.minute()) : two(t.minute());
            afterHour = false;
        } else if (lc == QLatin1Char('s')) {
            out += n == 1 ? QString::number(t.second()) : two(t.second());
            afterHour = false;
        } else if (lc == QLatin1Char('z')) {
            out += n >= 3 ? QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0')) : QString::number(t.msec());
            afterHour = false;
        } else if (lc == QLatin1Char('c') && n == 1) {
            out += formatDate(d, ShortDateFormat);
            // 'c' writes the short date and adds the time only when it is not midnight.
            if (t != QTime(0, 0)) out += QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss"));
        } else {
            // Other characters are copied as a whole run, so "--" stays "--".
            out += QString(n, c);   // separators and other literals
        }
    }
    return out;
}

QString formatDate(const QDate& date, const QString& format)
{
    if (!date.isValid()) return {};
    // A date is written as midnight of that day, and an empty format takes the short date format.
    return formatDateTime(QDateTime(date, QTime(0, 0)), format.isEmpty() ? ShortDateFormat : format);
}

// ---------------------------------------------------------------------------------------
// Typed input

namespace {

// Sign, whole digits and decimals of typed text; false when it is not a number.
bool splitTyped(const QString& text, Decimal& d)
{
    const NumberSeparators sep = numberSeparators();
    QString s = text.trimmed();
    d = Decimal{};
    // Parentheses mean negative; "(-5)" negates twice and reads as 5.
    if (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))) {
        d.negative = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        if (s.startsWith(QLatin1Char('-'))) d.negative = !d.negative;
        s = s.mid(1).trimmed();
    }
    // Thousands separators are optional, but where they are used they stand between groups of
    // three digits: "1,234,567" or "1234567", never "1,23,4567" or "1500000,5" read with the
    // other locale's pair (which would silently make 15,000,005 of 1,500,000.5).
    bool inFrac = false, any = false, grouped = false;
    int groupDigits = 0;   // digits since the last thousands separator (or the start)
    for (const QChar c : s) {
        // Only ASCII digits count; other Unicode digits refuse the text.
        if (c.isDigit() && c.unicode() < 128) {
            (inFrac ? d.frac : d.whole) += static_cast<char>(c.unicode());
            any = true;
            if (!inFrac) ++groupDigits;
        } else if (c == sep.decimal && !inFrac) {
            // With ',' for thousands, "1,234.5" passes, but "1,23.5" is refused at the point.
            if (grouped && groupDigits != 3) return false;
            inFrac = true;
        } else if (c == sep.thousands && !inFrac) {
            // "1500000,5" read with ',' for thousands is refused here, since seven digits come
            // before the separator.
            if (groupDigits == 0 || groupDigits > 3 || (grouped && groupDigits != 3)) return false;
            grouped = true;
            groupDigits = 0;
        } else {
            return false;
        }
    }
    // A grouped number without decimals must end on three digits: "1,2345" is refused.
    if (grouped && !inFrac && groupDigits != 3) return false;
    // "." alone is refused, while "5." reads as 5 and ".5" as 0.5.
    if (inFrac && d.frac.empty() && d.whole.empty()) return false;
    trimWhole(d.whole);
    // An empty text or a lone sign has no digit and is refused.
    return any;
}

}  // namespace

std::optional<db::Money> parseMoney(const QString& text)
{
    Decimal d;
    if (!splitTyped(text, d)) return std::nullopt;
    // Money keeps four decimals, rounded half away from zero before Money::parse.
    d.round(4);
    return db::Money::parse(d.plainText());
}

std::optional<double> parseNumber(const QString& text)
{
    Decimal d;
    if (!splitTyped(text, d)) return std::nullopt;
    const QString plain = QString::fromStdString(d.plainText());
    bool ok = false;
    const double v = plain.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

static DateParser& dateParser()
{
    static DateParser parser;
    return parser;
}

void setTypedDateParser(DateParser parser) { dateParser() = std::move(parser); }

QDate parseTypedDate(const QString& text)
{
    QString s = text;
    // The mask's blanks and spaces are removed, so a mask left empty has no digit and gives an
    // invalid date without an error.
    s.remove(QLatin1Char('_'));
    s.remove(QLatin1Char(' '));
    if (!std::any_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); })) return {};
    QDate d;
    if (dateParser()) {
        d = dateParser()(s);
    } else {
        const QStringList p = s.split(QLatin1Char('/'));
        // Without a parser the text must be day/month/year with a four-digit year; anything else
        // stays invalid and throws below.
        if (p.size() == 3 && p[2].size() == 4) d = QDate(p[2].toInt(), p[1].toInt(), p[0].toInt());
    }
    // Text with digits that is not a valid date throws InputError naming what was typed.
    if (!d.isValid()) throw InputError(QStringLiteral("'%1' bukan tanggal yang sah").arg(text.trimmed()));
    return d;
}

// The edit mask reads as mask;save;blank and is turned into Qt's mask letters: "00/00/0000"
// becomes "99/99/9999;_", since '0' is a required digit here and '9' in Qt.
QString qtInputMask(const QString& editMask)
{
    if (editMask.isEmpty()) return {};
    const QStringList parts = editMask.split(QLatin1Char(';'));
    const QString mask = parts[0];
    const QChar blank = parts.size() >= 3 && !parts[2].isEmpty() ? parts[2][0] : QLatin1Char('_');
    static const QString qtSpecial = QStringLiteral("AaNnXx90Dd#HhBb><!{}[]\\");
    QString out;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        switch (c.unicode()) {
        case '!': break;   // leading blanks: nothing to convert
        case '9': out += QLatin1Char('0'); break;   // optional digit
        case '0': out += QLatin1Char('9'); break;   // required digit
        case 'L': out += QLatin1Char('A'); break;
        case 'l': out += QLatin1Char('a'); break;
        case 'A': out += QLatin1Char('N'); break;
        case 'a': out += QLatin1Char('n'); break;
        case 'C': out += QLatin1Char('X'); break;
        case 'c': out += QLatin1Char('x'); break;
        case '#': out += QLatin1Char('#'); break;
        case '>':
        case '<': out += c; break;
        case '\\':
            if (i + 1 < mask.size()) {
                ++i;
                if (qtSpecial.contains(mask[i])) out += QLatin1Char('\\');
                out += mask[i];
            }
            break;
        default:
            // Characters that mean something to Qt but are literal here are escaped with a
            // backslash.
            if (qtSpecial.contains(c)) out += QLatin1Char('\\');
            out += c;
        }
    }
    // Qt takes the blank character after a ';'; '_' unless the mask names another.
    return out + QLatin1Char(';') + blank;
}

QString maskDateFormat(const QString& editMask)
{
    // "!99/99/00;1;_" leaves "99/99/00", whose two-digit year part picks "dd/mm/yy".
    const QString mask = editMask.split(QLatin1Char(';')).value(0).remove(QLatin1Char('!'));
    const QStringList parts = mask.split(QLatin1Char('/'));
    if (parts.size() != 3) return ShortDateFormat;
    return parts[2].size() <= 2 ? QStringLiteral("dd/mm/yy") : ShortDateFormat;
}

// ---------------------------------------------------------------------------------------
// Fields

QString formatValue(const QVariant& value, const QString& format)
{
    if (value.isNull()) return {};
    // Money is tested before typeId, since it is a custom type that the switch does not list.
    if (db::isMoney(value)) return formatMoney(value.value<db::Money>(), format);
    switch (value.typeId()) {
    case QMetaType::Bool: return formatBool(value.toBool(), format);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return formatInteger(value.toLongLong(), format);
    case QMetaType::Double:
    case QMetaType::Float: return formatNumber(value.toDouble(), format);
    case QMetaType::QDate: return formatDate(value.toDate(), format);
    case QMetaType::QDateTime: return formatDateTime(value.toDateTime(), format);
    // Binary data shows as nothing.
    case QMetaType::QByteArray: return {};
    default: return value.toString();
    }
}

static QString valueText(const db::Field& f, const QVariant& v, const QString& format, bool forEdit)
{
    if (v.isNull()) return {};
    // A currency field without a format is edited with two to four decimals ("0.00##") and shown
    // in MoneyFormat.
    if (f.type() == db::ColType::Currency && format.isEmpty())
        return formatMoney(db::variantToMoney(v), forEdit ? QStringLiteral("0.00##") : MoneyFormat);
    // A date is edited in the form its edit mask asks for, so the text fits the mask.
    if (forEdit && f.type() == db::ColType::Date) return formatDate(db::variantToDate(v), maskDateFormat(f.editMask()));
    if (forEdit && f.type() == db::ColType::DateTime) return formatDateTime(db::variantToDateTime(v), QString());
    return formatValue(v, format);
}

QString displayText(const db::Field& field, const db::Record& record)
{
    // A field's onGetText replaces its display text entirely.
    if (field.onGetText) return field.onGetText(record);
    return valueText(field, record.value(field), field.displayFormat(), false);
}

QString editText(const db::Field& field, const db::Record& record)
{
    return valueText(field, record.value(field), field.editFormat(), true);
}

void labelFieldAs(db::Dataset& ds, const QString& field, const QString& caption)
{
    // "&Nama:" becomes "Nama": the accelerator mark and a trailing colon are removed.
    QString shown = caption;
    shown.remove(QLatin1Char('&'));
    shown = shown.trimmed();
    if (shown.endsWith(QLatin1Char(':'))) shown.chop(1);
    if (field.isEmpty() || shown.isEmpty()) return;
    db::Field& f = ds.declareField(field);
    // A label is set only while the field still shows its name, so the first caption given wins.
    if (f.displayLabel() == f.name()) f.setDisplayLabel(shown);
}

void setFieldText(db::Dataset& ds, const QString& name, const QString& text)
{
    db::Field& f = ds.field(name);
    const QString t = text.trimmed();
    const auto bad = [&](const QString& what) {
        return InputError(QStringLiteral("'%1' bukan %2 yang sah untuk data '%3'.").arg(t, what, f.displayLabel()));
    };
    QVariant v;
    switch (f.type()) {
    // Text keeps its spaces as typed; an empty text stores null.
    case db::ColType::String: v = text.isEmpty() ? QVariant() : QVariant(text); break;
    case db::ColType::Currency:
        if (!t.isEmpty()) {
            const auto m = parseMoney(t);
            // The example is written as the program shows amounts, so it can be typed as seen.
            if (!m)
                throw InputError(bad(QStringLiteral("jumlah uang")).text() + QStringLiteral("\nContoh: ") +
                                 formatMoney(db::Money::fromUnits(1500000), MoneyFormat));
            v = db::moneyValue(*m);
        }
        break;
    case db::ColType::Float:
        if (!t.isEmpty()) {
            const auto d = parseNumber(t);
            if (!d) throw bad(QStringLiteral("angka"));
            v = *d;
        }
        break;
    case db::ColType::Integer:
    case db::ColType::SmallInt:
    case db::ColType::AutoInc:
        if (!t.isEmpty()) {
            const auto d = parseNumber(t);
            // Numbers with a fraction are refused: 2.5 is not a whole number.
            if (!d || std::floor(*d) != *d) throw bad(QStringLiteral("bilangan bulat"));
            // Beyond a 64-bit whole number the conversion would wrap: refused naming what was typed.
            if (std::abs(*d) >= 9.2e18) {
                QString allowed;
                if (f.minValue() && f.maxValue())
                    allowed = QStringLiteral(" Nilai yang diizinkan %1 sampai %2.")
                                  .arg(QString::number(*f.minValue(), 'g', 15), QString::number(*f.maxValue(), 'g', 15));
                throw InputError(QStringLiteral("Nilai %1 tidak sah untuk data '%2'.").arg(t, f.displayLabel()) + allowed);
            }
            v = static_cast<qlonglong>(*d);
        }
        break;
    case db::ColType::Date: {
        // A blank or mask-only entry gives an invalid date, and the field becomes null.
        const QDate d = parseTypedDate(text);
        if (d.isValid()) v = d;
        break;
    }
    case db::ColType::DateTime:
        if (!t.isEmpty()) {
            // The date part is the text before the first space and the time part is everything
            // after it, read as H:mm:ss or H:mm.
            const QString datePart = t.section(QLatin1Char(' '), 0, 0);
            const QString timePart = t.section(QLatin1Char(' '), 1);
            const QDate d = parseTypedDate(datePart);
            QTime tm(0, 0);
            if (!timePart.isEmpty()) {
                tm = QTime::fromString(timePart, QStringLiteral("H:mm:ss"));
                if (!tm.isValid()) tm = QTime::fromString(timePart, QStringLiteral("H:mm"));
                if (!tm.isValid()) throw bad(QStringLiteral("waktu"));
            }
            // Without a valid date the value stays null even when a time was typed.
            if (d.isValid()) v = QDateTime(d, tm);
        }
        break;
    case db::ColType::Boolean: {
        // Yes and no are the field's own display texts, compared without regard to case.
        const QString yes = formatBool(true, f.displayFormat()), no = formatBool(false, f.displayFormat());
        if (t.isEmpty()) break;
        if (t.compare(yes, Qt::CaseInsensitive) == 0) v = true;
        else if (t.compare(no, Qt::CaseInsensitive) == 0) v = false;
        else v = t;   // "1", "0", "Ya", "Tidak", "True" … are read by the dataset
        break;
    }
    // Images cannot be typed, so any text is refused.
    case db::ColType::Graphic: throw bad(QStringLiteral("gambar"));
    }
    // A null v clears the field.
    ds.setValue(f, v);
}

}  // namespace ui
