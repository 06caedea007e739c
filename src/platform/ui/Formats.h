#pragma once
// Display and edit formats as the windows give them, and the reading of typed text.
//
// Numbers: format strings of the form "#,###,##0.00#;(#,###,##0.00#)". Up to three sections
// (positive; negative; zero), '0' a digit always shown, '#' a digit shown when needed, '.'
// the decimal point, ',' among the integer digits turns on thousands grouping, text in
// quotes and other characters are literals (before the digits a prefix, after them a
// suffix such as "CR"). Without a negative section a negative value gets a leading '-';
// a value that rounds to zero uses the zero section, else the first without a sign. Digits
// are rounded half away from zero; money is formatted from its exact ten-thousandths.
//
// Dates: "dd mmm yy", "dd/mm/yyyy", "mmmm yyyy" ("MMMM, YYYY" alike; letters in any case):
// d dd ddd dddd, m mm mmm mmmm (minutes right after h/hh), yy yyyy, h hh, n nn, s ss;
// '/' and ':' are the date and time separators; quoted text is literal. Month and day
// names are Indonesian.
//
// Separators: the thousands and decimal separators follow the running program's locale
// (Indonesian: "." and ","), defaulting to "," and "." as the formats are written. Typed
// amounts and quantities are read strictly with the same pair: the decimal separator at most
// once, thousands separators only between groups of three digits of the whole part ("1,234.5"
// or "1234.5"; with the Indonesian pair "1.234,5" or "1234,5"), a leading '-' or enclosing
// parentheses for a negative amount; anything else (a misplaced separator, a second decimal
// mark, a letter) is no number. More than four decimals are rounded half away from zero.
//
// Typed dates: the edit mask "!99/99/00;1;_" gives "dd/mm/yy"; the text is read by the
// parser the application installs (the system's two-digit-year rule lives in the core
// layer); without one, only four-digit years are read.

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/db/DatasetField.h"
#include "platform/db/Money.h"
#include "platform/ui/Messages.h"

namespace db {
class Dataset;
}

namespace ui {

struct NumberSeparators {
    QChar thousands = QLatin1Char(',');
    QChar decimal = QLatin1Char('.');
};
NumberSeparators numberSeparators();
void setNumberSeparators(NumberSeparators separators);
// The pair a locale writes numbers with (the decimal comma's locales: "." and ",").
NumberSeparators separatorsOf(const QLocale& locale);

// The formats the system uses everywhere.
inline const QString MoneyFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");
inline const QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
inline const QString DateMask = QStringLiteral("!99/99/00;1;_");

QString formatMoney(db::Money value, const QString& format);
QString formatNumber(double value, const QString& format);
QString formatInteger(int64_t value, const QString& format);
QString formatDate(const QDate& date, const QString& format);
QString formatDateTime(const QDateTime& dateTime, const QString& format);
// "Yes;No": the text for true, then for false; "Ya"/"Tidak" without a format.
QString formatBool(bool value, const QString& format);

// A value in the format its type takes (money, whole number, number, date, time, flag;
// text as it is); the plain text without a format.
QString formatValue(const QVariant& value, const QString& format);

QString shortMonthName(int month);   // "Jan" … "Des"
QString longMonthName(int month);    // "Januari" … "Desember"

// Typed numbers with the separators above; nullopt when the text is not a number.
std::optional<db::Money> parseMoney(const QString& text);
std::optional<double> parseNumber(const QString& text);

// The reader of typed dates: returns an invalid date (or throws) when the text is no date.
using DateParser = std::function<QDate(const QString& text)>;
void setTypedDateParser(DateParser parser);   // empty restores the four-digit reader
// An empty text (or only the mask's separators) gives an invalid date; text that is no date
// throws InputError.
QDate parseTypedDate(const QString& text);

// The mask in Qt's input-mask syntax ("!99/99/00;1;_" → "00/00/99;_").
QString qtInputMask(const QString& editMask);
// The date format a date mask types: "dd/mm/yy" for "!99/99/00"; ShortDateFormat without one.
QString maskDateFormat(const QString& editMask);

// The text a field shows (display format, onGetText) and the text it is edited as.
QString displayText(const db::Field& field, const db::Record& record);
QString editText(const db::Field& field, const db::Record& record);
// Reads typed text into the current record's field (Edit or Insert state); throws
// InputError for text the field cannot take and the dataset's errors for its checks.
void setFieldText(db::Dataset& ds, const QString& field, const QString& text);
// The refusals of a field's typed text name it as the window shows it: `caption` (a grid
// column's title, a control's label) becomes the field's label unless it has one of its own.
void labelFieldAs(db::Dataset& ds, const QString& field, const QString& caption);

}  // namespace ui
