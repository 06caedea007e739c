/*
 * Spells amounts in Indonesian. The units, tens and hundreds functions build the words of 0 to
 * 999. AmountToWords splits the rounded whole part into groups of three digits and names each
 * group with its scale word. It then wraps the words in asterisks and adds the two cent digits.
 */
#include "AmountToWords.h"

#include <array>
#include <cstdlib>

namespace payables {

QString NumberWordsUnits(int n)
{
    static const std::array<const char*, 9> units = {"Satu", "Dua",   "Tiga",    "Empat",   "Lima",
                                                     "Enam", "Tujuh", "Delapan", "Sembilan"};
    // The table starts at one, hence index n-1. Zero and anything out of range give an empty
    // string, which callers skip.
    return n >= 1 && n <= 9 ? QString::fromLatin1(units[n - 1]) : QString();
}

QString NumberWordsTens(int n)
{
    static const std::array<const char*, 10> teens = {"Sepuluh",       "Sebelas",       "Dua Belas",  "Tiga Belas",
                                                      "Empat Belas",   "Lima Belas",    "Enam Belas", "Tujuh Belas",
                                                      "Delapan Belas", "Sembilan Belas"};
    static const std::array<const char*, 8> tens = {"Dua Puluh",  "Tiga Puluh",  "Empat Puluh",   "Lima Puluh",
                                                    "Enam Puluh", "Tujuh Puluh", "Delapan Puluh", "Sembilan Puluh"};
    if (n < 10) return NumberWordsUnits(n);
    if (n < 20) return QString::fromLatin1(teens[n - 10]);
    if (n > 99) return QString();
    // tens[0] is twenty. For 47: tens[2] "Empat Puluh", then " Tujuh" from the remainder 7.
    QString words = QString::fromLatin1(tens[n / 10 - 2]);
    if (n % 10 != 0) words += QLatin1Char(' ') + NumberWordsUnits(n % 10);
    return words;
}

QString NumberWordsHundreds(int n)
{
    if (n < 100) return NumberWordsTens(n);
    // One hundred is "Seratus", not "Satu Ratus".
    QString words = n / 100 == 1 ? QStringLiteral("Seratus") : NumberWordsUnits(n / 100) + QStringLiteral(" Ratus");
    // A round hundred such as 300 has an empty rest and ends at "Tiga Ratus".
    const QString rest = NumberWordsTens(n % 100);
    if (!rest.isEmpty()) words += QLatin1Char(' ') + rest;
    return words;
}

QString AmountToWords(int maxLength, db::Money amount)
{
    // Whole cents first: splitting before rounding would print 12.996 as twelve with 00/100.
    const int64_t cents = amount.roundedToCents().raw() / 100;
    // The sign is kept apart and put back as "Minus" once the words are built.
    const int64_t absCents = std::llabs(cents);
    const int64_t whole = absCents / 100;
    if (whole >= db::Money::LimitUnits) return AmountBeyondWords;

    QString words;
    // Each group runs from 0 to 999, and a zero group adds nothing. So 2,000,005 reads "Dua Juta
    // Lima".
    const auto addGroup = [&](int64_t group, QLatin1StringView name) {
        if (group == 0) return;
        if (!words.isEmpty()) words += QLatin1Char(' ');
        // One thousand is "Seribu"; the larger names keep "Satu" ("Satu Juta").
        if (group == 1 && name == QLatin1StringView("Ribu")) {
            words += QStringLiteral("Seribu");
            return;
        }
        words += NumberWordsHundreds(static_cast<int>(group));
        if (!name.isEmpty()) words += QLatin1Char(' ') + name;
    };
    addGroup(whole / 1'000'000'000'000, QLatin1StringView("Triliun"));
    addGroup(whole % 1'000'000'000'000 / 1'000'000'000, QLatin1StringView("Miliar"));
    addGroup(whole % 1'000'000'000 / 1'000'000, QLatin1StringView("Juta"));
    addGroup(whole % 1'000'000 / 1000, QLatin1StringView("Ribu"));
    addGroup(whole % 1000, {});
    // Zero, or an amount under one whole unit, reads "Nol".
    if (words.isEmpty()) words = QStringLiteral("Nol");
    if (cents < 0) words = QStringLiteral("Minus ") + words;

    // The cents are padded to two digits, so 3 cents print as 03/100. For 1,500,000.75 the result
    // is "***Satu Juta Lima Ratus Ribu***75/100".
    const QString result = QStringLiteral("***%1***%2/100").arg(words).arg(absCents % 100, 2, 10, QLatin1Char('0'));
    return result.size() > maxLength ? AmountWordsTooLong : result;
}

}  // namespace payables
