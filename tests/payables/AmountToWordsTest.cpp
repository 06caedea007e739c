/*
 * These tests check payables::AmountToWords, which writes a Money amount in Indonesian words
 * between "***" markers with the cents as "NN/100", for a cheque face. Its first argument is a
 * text-length limit: beyond it, or beyond ±99,999,999,999,999.99, a refusal text comes back
 * instead of words. The limit the cheque printer uses, ChequeWordsLimit, is tested along with the
 * units, tens and hundreds helpers the words are built from.
 */
#include <gtest/gtest.h>

#include "payables/AmountToWords.h"
#include "payables/ChequeNumbering.h"

namespace {

using db::Money;

// The amount is in the text form Money::parse reads; words holds UTF-8 text.
struct WordsCase {
    const char* amount;
    const char* words;
};

class AmountToWordsTest : public testing::TestWithParam<WordsCase> {};

TEST_P(AmountToWordsTest, WritesTheAmountInIndonesianAsTheChequeFacePrintsIt)
{
    // The assertion stops the case before a failed parse is dereferenced.
    const auto amount = Money::parse(GetParam().amount);
    ASSERT_TRUE(amount);
    // A limit of 300 is longer than every expected text in the table, so no case here is refused
    // for length.
    EXPECT_EQ(payables::AmountToWords(300, *amount), QString::fromUtf8(GetParam().words)) << GetParam().amount;
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, AmountToWordsTest,
    testing::Values(
        WordsCase{"0", "***Nol***00/100"}, WordsCase{"0.50", "***Nol***50/100"}, WordsCase{"1", "***Satu***00/100"},
        WordsCase{"11", "***Sebelas***00/100"}, WordsCase{"15.05", "***Lima Belas***05/100"},
        WordsCase{"21", "***Dua Puluh Satu***00/100"}, WordsCase{"100", "***Seratus***00/100"},
        WordsCase{"200", "***Dua Ratus***00/100"}, WordsCase{"110", "***Seratus Sepuluh***00/100"},
        WordsCase{"1000", "***Seribu***00/100"}, WordsCase{"1100", "***Seribu Seratus***00/100"},
        WordsCase{"2000", "***Dua Ribu***00/100"}, WordsCase{"100000", "***Seratus Ribu***00/100"},
        WordsCase{"101000", "***Seratus Satu Ribu***00/100"}, WordsCase{"1000000", "***Satu Juta***00/100"},
        WordsCase{"1001000", "***Satu Juta Seribu***00/100"},
        WordsCase{"1500250.75", "***Satu Juta Lima Ratus Ribu Dua Ratus Lima Puluh***75/100"},
        WordsCase{"15250000", "***Lima Belas Juta Dua Ratus Lima Puluh Ribu***00/100"},
        WordsCase{"100000000", "***Seratus Juta***00/100"},
        WordsCase{"999999999.99",
                  "***Sembilan Ratus Sembilan Puluh Sembilan Juta Sembilan Ratus Sembilan Puluh "
                  "Sembilan Ribu Sembilan Ratus Sembilan Puluh Sembilan***99/100"},
        WordsCase{"1000000011", "***Satu Miliar Sebelas***00/100"},
        WordsCase{"2500000000", "***Dua Miliar Lima Ratus Juta***00/100"},
        WordsCase{"1000000000000", "***Satu Triliun***00/100"},
        WordsCase{"99999999999999.99",
                  "***Sembilan Puluh Sembilan Triliun Sembilan Ratus Sembilan Puluh Sembilan Miliar Sembilan Ratus "
                  "Sembilan Puluh Sembilan Juta Sembilan Ratus Sembilan Puluh Sembilan Ribu Sembilan Ratus Sembilan "
                  "Puluh Sembilan***99/100"},
        WordsCase{"-12.00", "***Minus Dua Belas***00/100"}, WordsCase{"-1000", "***Minus Seribu***00/100"},
        WordsCase{"-2500000000.10", "***Minus Dua Miliar Lima Ratus Juta***10/100"},
        // Beyond the largest amount the program holds there are no words.
        WordsCase{"100000000000000", "Angka di luar batas +/- 99,999,999,999,999.99"},
        WordsCase{"99999999999999.995", "Angka di luar batas +/- 99,999,999,999,999.99"},
        // The cents are rounded before the whole part is taken, so words and figures agree.
        WordsCase{"12.996", "***Tiga Belas***00/100"}, WordsCase{"0.995", "***Satu***00/100"},
        WordsCase{"12.994", "***Dua Belas***99/100"}, WordsCase{"-0.004", "***Nol***00/100"}));

TEST(AmountToWords, KeepsATextOfExactlyTheMaximumAndRefusesOneCharacterMore)
{
    const QString words = payables::AmountToWords(300, *Money::parse("1234567.89"));
    EXPECT_EQ(words, "***Satu Juta Dua Ratus Tiga Puluh Empat Ribu Lima Ratus Enam Puluh Tujuh***89/100");
    // A limit equal to the text's own length is enough; one character less returns
    // AmountWordsTooLong.
    EXPECT_EQ(payables::AmountToWords(words.size(), *Money::parse("1234567.89")), words);
    EXPECT_EQ(payables::AmountToWords(words.size() - 1, *Money::parse("1234567.89")), payables::AmountWordsTooLong);
}

TEST(AmountToWords, TheChequeFaceHoldsTheWordsOfEveryAmountUpToATrillionButNotTheLongestNearTheLimit)
{
    // The longest words below 10^12 fit the face's two lines; ninety-nine trillion and more do not.
    EXPECT_NE(payables::AmountToWords(payables::ChequeWordsLimit, *Money::parse("-999999999999.99")),
              payables::AmountWordsTooLong);
    EXPECT_EQ(payables::AmountToWords(payables::ChequeWordsLimit, *Money::parse("99999999999999.99")),
              payables::AmountWordsTooLong);
}

// Units gives nothing for 0 and for 10; Tens covers 10 to 99, including the "Belas" teens;
// Hundreds falls back to the units word when there is no hundreds digit, as for 7.
TEST(AmountToWords, NumberWordsCoverEveryTensAndHundredsShape)
{
    EXPECT_EQ(payables::NumberWordsUnits(0), QString());
    EXPECT_EQ(payables::NumberWordsUnits(10), QString());
    EXPECT_EQ(payables::NumberWordsTens(0), QString());
    EXPECT_EQ(payables::NumberWordsTens(10), QStringLiteral("Sepuluh"));
    EXPECT_EQ(payables::NumberWordsTens(19), QStringLiteral("Sembilan Belas"));
    EXPECT_EQ(payables::NumberWordsTens(90), QStringLiteral("Sembilan Puluh"));
    EXPECT_EQ(payables::NumberWordsTens(99), QStringLiteral("Sembilan Puluh Sembilan"));
    EXPECT_EQ(payables::NumberWordsHundreds(100), QStringLiteral("Seratus"));
    EXPECT_EQ(payables::NumberWordsHundreds(200), QStringLiteral("Dua Ratus"));
    EXPECT_EQ(payables::NumberWordsHundreds(911), QStringLiteral("Sembilan Ratus Sebelas"));
    EXPECT_EQ(payables::NumberWordsHundreds(7), QStringLiteral("Tujuh"));
}

}  // namespace
