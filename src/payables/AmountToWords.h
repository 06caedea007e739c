#pragma once
// The amount of a cheque written out in Indonesian words, as the cheque face prints it.

#include <QString>

#include "platform/db/Money.h"

namespace payables {

// What AmountToWords gives instead of words when the amount or its words do not fit.
inline const QString AmountBeyondWords = QStringLiteral("Angka di luar batas +/- 99,999,999,999,999.99");
inline const QString AmountWordsTooLong = QStringLiteral("Too Long");

// "***Satu Juta Lima Ratus Ribu***75/100": the amount rounded to whole cents (half away from
// zero) first, so the words and the cents always read the same sum as the figures. Words run to
// the largest amount the program holds (just under 10^14, "Triliun"); a whole part beyond it
// gives AmountBeyondWords; a text longer than `maxLength` gives AmountWordsTooLong.
QString AmountToWords(int maxLength, db::Money amount);

// The words of 0 to 999 ("Seratus", "Dua Ratus Lima"); nothing for 0.
QString NumberWordsHundreds(int n);
// The words of 0 to 99 ("Lima Belas", "Dua Puluh Satu"); nothing for 0.
QString NumberWordsTens(int n);
// The word of 1 to 9; nothing for anything else.
QString NumberWordsUnits(int n);

}  // namespace payables
