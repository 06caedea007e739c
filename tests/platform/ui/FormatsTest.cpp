/*
 * Checks the text conversions in ui::Formats. Money and numbers are shown through format strings
 * and dates with Indonesian month and day names. Typed amounts are parsed strictly with the
 * current separators, edit masks are converted to Qt masks, and field text is read and written
 * through a dataset's declared formats. Separators and the typed-date parser are process-wide
 * settings, so the fixture resets both around each test. Money is kept in ten-thousandths: raw
 * 12345000 is 1234.5.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "platform/db/Query.h"
#include "platform/ui/Formats.h"
#include "platform/db/DatasetFixture.h"

using db::Money;
using namespace ui;

namespace {

// Each test sets the separators it shows; the next test starts from the written formats.
class FormatsTest : public ::testing::Test {
protected:
    // Empty separators mean comma grouping and a point decimal, as most of the expected texts
    // below show.
    void SetUp() override { setNumberSeparators({}); }
    void TearDown() override
    {
        setNumberSeparators({});
        setTypedDateParser({});
    }
};

TEST_F(FormatsTest, MoneyAndNumbersShowAsTheFormatsSay)
{
    const QString money = MoneyFormat;
    const QString budget = QStringLiteral("#,###,##0.00#;#,###,##0.00#CR");
    const QString plain3 = QStringLiteral("#,###,##0.00#");
    struct Case {
        int64_t raw;   // ten-thousandths
        QString format;
        const char* text;
    };
    // Worked values: raw -4 is -0.0004, which rounds to zero and shows as plain 0.00. "#,##0"
    // rounds 1234.5 to 1,235 and -0.5 to -1, away from zero. INT64_MIN + 1 is
    // -922337203685477.5807, which rounds to -922337203685478. A second section replaces the minus
    // sign, e.g. with CR, and a third section is used for zero.
    const Case cases[] = {
        {12345000, money, "1,234.50"},
        {-12345000, money, "(1,234.50)"},
        {12345670, money, "1,234.567"},        // the third decimal shows when not zero
        {12345678, money, "1,234.568"},        // and rounds half away from zero
        {-12345675, money, "(1,234.568)"},
        {0, money, "0.00"},
        {-4, money, "0.00"},                   // rounds to zero: no sign, no parentheses
        {10000000000000, money, "1,000,000,000.00"},
        {5000, money, "0.50"},
        {-12345000, budget, "1,234.50CR"},
        {12345000, budget, "1,234.50"},
        {-100, plain3, "-0.01"},               // no negative section: a leading minus
        {100, plain3, "0.01"},
        {12345000, QStringLiteral("#,##0"), "1,235"},
        {-5000, QStringLiteral("#,##0"), "-1"},
        {12345000, QStringLiteral("0.00"), "1234.50"},
        {12345000, QStringLiteral("0.00#"), "1234.50"},
        {12345000, QString(), "1234.5"},
        {12345000, QStringLiteral("'Rp '#,##0.00"), "Rp 1,234.50"},
        {0, QStringLiteral("#,##0.00;(#,##0.00);'Nihil'"), "Nihil"},
        {INT64_MIN + 1, QStringLiteral("0"), "-922337203685478"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatMoney(Money::fromRaw(c.raw), c.format), QString::fromUtf8(c.text))
            << c.raw << " " << c.format.toStdString();

    EXPECT_EQ(formatNumber(2.675, QStringLiteral("0.00")), "2.68") << "rounded as the decimal it reads";
    EXPECT_EQ(formatNumber(1.5, QStringLiteral("0.#######")), "1.5");
    EXPECT_EQ(formatNumber(3.0, QStringLiteral("0.#######")), "3");
    EXPECT_EQ(formatNumber(0.0000001, QStringLiteral("0.#######")), "0.0000001");
    EXPECT_EQ(formatNumber(-1234567.891, QStringLiteral("#,###,##0.00###;(#,###,##0.00###)")), "(1,234,567.891)");
    EXPECT_EQ(formatNumber(1e20, QStringLiteral("#,##0")), "100,000,000,000,000,000,000");
    // 0.1 + 0.2 is 0.30000000000000004 as a double; an empty format still shows it as 0.3.
    EXPECT_EQ(formatNumber(0.1 + 0.2, QString()), "0.3");
    EXPECT_EQ(formatInteger(1234567, QStringLiteral("#,##0")), "1,234,567");
    EXPECT_EQ(formatInteger(-7, QString()), "-7");

    // With '.' for groups and ',' for decimals, the same amount shows as "(1.234,50)".
    setNumberSeparators({QLatin1Char('.'), QLatin1Char(',')});
    EXPECT_EQ(formatMoney(Money::fromRaw(-12345000), money), "(1.234,50)");
}

TEST_F(FormatsTest, DatesShowWithIndonesianNames)
{
    const QDate d(2025, 8, 5);
    EXPECT_EQ(formatDate(d, QStringLiteral("dd mmm yy")), "05 Agu 25");
    EXPECT_EQ(formatDate(d, QStringLiteral("dd/mm/yyyy")), "05/08/2025");
    EXPECT_EQ(formatDate(d, QStringLiteral("mmmm yyyy")), "Agustus 2025");
    // Upper-case codes work like lower-case ones, and an empty format gives dd/mm/yyyy.
    EXPECT_EQ(formatDate(d, QStringLiteral("MMMM, YYYY")), "Agustus, 2025");
    EXPECT_EQ(formatDate(QDate(2000, 5, 31), QStringLiteral("d mmm yyyy")), "31 Mei 2000");
    EXPECT_EQ(formatDate(d, QStringLiteral("dddd, d mmmm yyyy")), "Selasa, 5 Agustus 2025");
    EXPECT_EQ(formatDate(d, QString()), "05/08/2025");
    // An invalid date shows as empty text.
    EXPECT_EQ(formatDate(QDate(), QStringLiteral("dd mmm yy")), "");
    EXPECT_EQ(formatDateTime(QDateTime(d, QTime(9, 7, 3)), QStringLiteral("dd/mm/yyyy hh:mm:ss")), "05/08/2025 09:07:03")
        << "m after h is the minute";
    // Quoted text is copied as it stands, and "nn" is also the minute.
    EXPECT_EQ(formatDateTime(QDateTime(d, QTime(9, 7, 3)), QStringLiteral("'Dicetak' dd/mm/yyyy hh:nn")),
              "Dicetak 05/08/2025 09:07");
    QStringList months;
    for (int m = 1; m <= 12; ++m) months << shortMonthName(m);
    EXPECT_EQ(months.join(' '), "Jan Feb Mar Apr Mei Jun Jul Agu Sep Okt Nov Des");
    EXPECT_EQ(formatBool(true, QStringLiteral("Yes;No")), "Yes");
    EXPECT_EQ(formatBool(false, QStringLiteral("Yes;No")), "No");
    // An empty second section shows false as empty text.
    EXPECT_EQ(formatBool(false, QStringLiteral("Yes;")), "");
    // A flag shown without a format speaks the program's language.
    EXPECT_EQ(formatBool(true, QString()), "Ya");
    EXPECT_EQ(formatValue(QVariant(false), QString()), "Tidak");
}

TEST_F(FormatsTest, TypedMoneyUsesTheSameSeparatorsAsTheDisplay)
{
    struct Case {
        const char* text;
        std::optional<int64_t> raw;
    };
    // Parsing rounds to ten-thousandths, half away from zero: "0.00005" gives raw 1 and "1.23444"
    // gives 12344. A last group that is not three digits ("1,234,5") and a value too large to hold
    // are refused.
    const Case english[] = {
        {"1,234.5", 12345000}, {"1234.5", 12345000},  {"-1,234.50", -12345000}, {"(1,234.50)", -12345000},
        {"0.00005", 1},        {"-0.00005", -1},       {"1.23444", 12344},        {" 12 ", 120000},
        {"", std::nullopt},    {"1.2.3", std::nullopt}, {"abc", std::nullopt},    {"1,234,5", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : english) {
        const auto m = parseMoney(QString::fromUtf8(c.text));
        EXPECT_EQ(m.has_value(), c.raw.has_value()) << c.text;
        if (m && c.raw) {
            EXPECT_EQ(m->raw(), *c.raw) << c.text;
        }
    }
    setNumberSeparators({QLatin1Char('.'), QLatin1Char(',')});
    EXPECT_EQ(parseMoney("1.234,5")->raw(), 12345000);
    EXPECT_EQ(parseMoney("1234,5")->raw(), 12345000);
    // With '.' as the group separator, "1,2,3" has more than one decimal mark, so it is refused.
    EXPECT_FALSE(parseMoney("1,2,3").has_value());
    EXPECT_DOUBLE_EQ(*parseNumber("-0,25"), -0.25);
}

// Amounts are read with the locale's separators and only when well formed there: the other
// locale's way of writing (a misplaced group separator, a second decimal mark) and letters are
// refused, never read as another number.
TEST_F(FormatsTest, TypedAmountsAreReadStrictlyInTheLocale)
{
    using Raw = std::optional<int64_t>;
    const Raw no = std::nullopt;
    struct Case {
        const char* text;
        Raw english;      // C and en_US
        Raw indonesian;   // id_ID
    };
    // Each text is valid in at most one of the two separator sets, except the padded "  42 " and
    // "0". Groups must be three digits ("1,50,000" fails both), a lone leading decimal is allowed
    // (",500" is 0.5 in id_ID), and exponents are never read.
    const Case cases[] = {
        {"1500000,5", no, 15000005000},
        {"1500000.5", 15000005000, no},
        {"1,500,000.5", 15000005000, no},
        {"1.500.000,5", no, 15000005000},
        {"1.500.000", no, 15000000000},
        {"1,500,000", 15000000000, no},
        {"1,5", no, 15000},
        {"1.5", 15000, no},
        {"1,50,000", no, no},
        {"15,00", no, 150000},
        {"1,234.5.6", no, no},
        {"1.234,5,6", no, no},
        {",500", no, 5000},
        {"1,,500", no, no},
        {"12a", no, no},
        {"1e5", no, no},
        {"-1.234,56", no, -12345600},
        {"(1,234.56)", -12345600, no},
        {"  42 ", 420000, 420000},
        {"0", 0, 0},
    };
    for (const char* locale : {"C", "en_US", "id_ID"}) {
        // separatorsOf takes the separators from the QLocale; C and en_US are expected to read
        // every case the same way.
        setNumberSeparators(separatorsOf(QLocale(QString::fromLatin1(locale))));
        const bool indonesian = QString::fromLatin1(locale) == "id_ID";
        for (const Case& c : cases) {
            const Raw expected = indonesian ? c.indonesian : c.english;
            const std::optional<Money> read = parseMoney(QString::fromLatin1(c.text));
            EXPECT_EQ(read ? Raw(read->raw()) : no, expected) << locale << " " << c.text;
            const std::optional<double> number = parseNumber(QString::fromLatin1(c.text));
            // parseNumber must accept and refuse exactly the texts parseMoney does.
            EXPECT_EQ(number.has_value(), expected.has_value()) << locale << " " << c.text;
        }
    }
}

TEST_F(FormatsTest, MasksAndTypedDates)
{
    // In conversion the two mask dialects swap their digit characters, '0' becoming '9' and '9'
    // becoming '0'. The leading '!' and the middle ";1" field are dropped, and the blank character
    // is kept.
    EXPECT_EQ(qtInputMask(DateMask), "00/00/99;_");
    EXPECT_EQ(qtInputMask(QStringLiteral("!99/99/99;1;_")), "00/00/00;_");
    EXPECT_EQ(qtInputMask(QStringLiteral("!\\A-000;1;*")), "\\A-999;*");
    EXPECT_EQ(maskDateFormat(DateMask), "dd/mm/yy");
    EXPECT_EQ(maskDateFormat(QString()), ShortDateFormat);

    // Without the application's reader only full years are read.
    EXPECT_EQ(parseTypedDate("15/03/2025"), QDate(2025, 3, 15));
    EXPECT_THROW(parseTypedDate("15/03/25"), InputError);
    EXPECT_FALSE(parseTypedDate("__/__/__").isValid()) << "an empty mask is no date";

    setTypedDateParser([](const QString& t) {
        const QStringList p = t.split('/');
        return p.size() == 3 ? QDate(2000 + p[2].toInt(), p[1].toInt(), p[0].toInt()) : QDate();
    });
    EXPECT_EQ(parseTypedDate("15/03/25"), QDate(2025, 3, 15));
    EXPECT_EQ(parseTypedDate(" 1/ 3/25"), QDate(2025, 3, 1)) << "the mask's blanks are dropped";
    try {
        parseTypedDate("31/02/25");
        ADD_FAILURE() << "an impossible date is refused";
    } catch (const InputError& e) {
        // The message quotes the text exactly as typed.
        EXPECT_STREQ(e.what(), "'31/02/25' bukan tanggal yang sah");
    }
}

class FieldTextTest : public dataset_testing::CompanyFixture {};

TEST_F(FieldTextTest, FieldsShowAndTakeTextInTheirFormats)
{
    setNumberSeparators({});
    db::Query q(*db, {"SELECT *", "FROM JV", "WHERE JVID = 2"});
    q.declareField("JVAmount").setDisplayFormat(MoneyFormat);
    q.declareField("TransDate").setDisplayFormat(QStringLiteral("dd mmm yy")).setEditMask(DateMask);
    q.declareField("Posted").setDisplayFormat(QStringLiteral("Yes;No"));
    // onGetText replaces the shown text of its field, here adding the Source in parentheses.
    q.declareField("TransDescription").onGetText = [](const db::Record& r) {
        return r.asString("TransDescription") + " (" + r.asString("Source") + ")";
    };
    q.open();
    // displayText uses the display format; editText gives the typed form: plain digits for money
    // and the mask's form for dates.
    const auto shown = [&](const char* f) { return displayText(q.field(f), q.current()); };
    EXPECT_EQ(shown("JVAmount"), "1,234.568");
    EXPECT_EQ(editText(q.field("JVAmount"), q.current()), "1234.5678");
    EXPECT_EQ(shown("TransDate"), "01 Apr 25");
    EXPECT_EQ(editText(q.field("TransDate"), q.current()), "01/04/25");
    EXPECT_EQ(shown("Posted"), "Yes");
    EXPECT_EQ(shown("GLYear"), "2025");
    EXPECT_EQ(shown("TransDescription"), "Penjualan tunai (GL)");
    // A null field shows as empty text.
    EXPECT_EQ(shown("VendorID"), "");

    // QDate::fromString reads "yy" as a year in the 1900s, so 100 years are added: "09/10/26"
    // gives 1926 and then 2026.
    setTypedDateParser([](const QString& t) { return QDate::fromString(t, "dd/MM/yy").addYears(100); });
    q.edit();
    setFieldText(q, "JVAmount", "(2,000.25)");
    EXPECT_EQ(q.asMoney("JVAmount"), Money::fromRaw(-20002500));
    setFieldText(q, "TransDate", "09/10/26");
    EXPECT_EQ(q.asDate("TransDate"), QDate(2026, 10, 9));
    // An all-blank mask sets the date to null.
    setFieldText(q, "TransDate", "__/__/__");
    EXPECT_TRUE(q.isNull("TransDate"));
    setFieldText(q, "Posted", "No");
    EXPECT_FALSE(q.asBool("Posted"));
    setFieldText(q, "GLPeriod", "7");
    EXPECT_EQ(q.asInt("GLPeriod"), 7);
    // An integer field refuses a decimal, and a money field refuses letters; both throw
    // InputError.
    EXPECT_THROW(setFieldText(q, "GLPeriod", "7.5"), InputError);
    EXPECT_THROW(setFieldText(q, "JVAmount", "dua"), InputError);
    // Empty text sets the money field to null, not zero.
    setFieldText(q, "JVAmount", "");
    EXPECT_TRUE(q.isNull("JVAmount"));
    q.cancel();
    setTypedDateParser({});
}

}  // namespace
