// Display formats of report values.

#include <gtest/gtest.h>

#include "platform/report/Format.h"
#include "platform/report/ReportTestSupport.h"

using report::formatValue;
using namespace report_test;

namespace {

// Money display format: a positive section, then a parenthesised negative section after ';'.
// "0.00#" always shows two decimals and adds a third only when it is not zero, as 1,234.50 against
// 1.235 below shows.
const QString kMoney = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

// One check: a value, a format string and the exact text formatValue must return for them.
struct Case {
    QVariant value;
    QString format;
    QString expected;
};

// Runs every case under the given locale, printing the value and the format on a mismatch so the
// failing row can be found in the list.
void check(const QLocale& locale, const std::vector<Case>& cases)
{
    // The guard keeps the locale set for the whole loop, so separators and month names come from
    // it.
    LocaleGuard guard(locale);
    for (const Case& c : cases)
        EXPECT_EQ(formatValue(c.value, c.format), c.expected)
            << c.value.toString().toStdString() << " with " << c.format.toStdString();
}

}  // namespace

TEST(Format, Numbers)
{
    // As the expectations show, money() raw values carry four decimal places: 12345000 is
    // 1,234.50, and 12345 (1.2345) rounds to 1.235. A zero hits a third format section ("Nihil"),
    // and an empty format prints the plain number.
    check(english(), {
        {units(1234), kMoney, "1,234.00"},
        {money(12345000), kMoney, "1,234.50"},
        {money(-12345000), kMoney, "(1,234.50)"},
        {money(12345), kMoney, "1.235"},                         // third decimal, half away from zero
        {money(-5), kMoney, "(0.001)"},
        {money(-4), kMoney, "0.00"},                             // rounds to zero: no sign, no parentheses
        {money(INT64_MAX), kMoney, "922,337,203,685,477.581"},   // exact where a double is not
        {money(0), kMoney, "0.00"},
        {money(-50000), "#,###,##0.00#;#,###,##0.00#CR", "5.00CR"},
        {qlonglong(2500), "#,##0", "2,500"},
        {1234.6, "#,##0", "1,235"},
        {2.675, "#,##0.00", "2.68"},                              // decimal rounding, not binary
        {0.5, "0.#######", "0.5"},
        {2.0, "0.#######", "2"},
        {0, "#,##0.00;(#,##0.00);Nihil", "Nihil"},
        {-3, "#,##0", "-3"},
        {money(1230000), "", "123"},
        {QVariant(), kMoney, ""},
        {QString("teks"), kMoney, "teks"},
    });
}

// The separators come from the locale, not from the format string: '.' groups the thousands and
// ',' marks the decimals.
TEST(Format, NumbersTakeTheLocaleSeparators)
{
    check(indonesian(), {
        {money(-12345000), kMoney, "(1.234,50)"},
        {qlonglong(1234567), "#,##0", "1.234.567"},
    });
}

// In these masks "mmm" is the short month name and "mmmm" the long one, "yy" is a two-digit year,
// and a single "d" or "m" is unpadded. An ISO date string is parsed before it is formatted, and an
// invalid date prints as empty text.
TEST(Format, Dates)
{
    const QDate d(2024, 8, 17);
    const QDateTime dt(QDate(2024, 3, 5), QTime(14, 7, 9));
    check(indonesian(), {
        {d, "dd mmm yyyy", "17 Agu 2024"},
        {d, "dd mmmm yyyy", "17 Agustus 2024"},
        {d, "dd mmm yy", "17 Agu 24"},
        {d, "d/m/yyyy", "17/8/2024"},
        {dt, "dd/mm/yyyy hh:nn:ss", "05/03/2024 14:07:09"},
        {dt, "dd/mm/yyyy hh:mm", "05/03/2024 14:07"},      // m after the hour is the minute
        {QString("2024-08-17"), "dd mmmm yyyy", "17 Agustus 2024"},
        {QDate(), "dd mmm yyyy", ""},
    });
    // The same mask under English gives the English short month name, so month names follow the
    // locale.
    check(english(), {{d, "dd mmm yyyy", "17 Aug 2024"}});
}
