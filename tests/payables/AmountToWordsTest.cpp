#include <gtest/gtest.h>

#include "payables/AmountToWords.h"

namespace {

using db::Money;

struct WordsCase {
    const char* amount;
    const char* words;
};

class AmountToWordsTest : public testing::TestWithParam<WordsCase> {};

TEST_P(AmountToWordsTest, WritesTheAmountAsTheChequeFacePrintsIt)
{
    const auto amount = Money::parse(GetParam().amount);
    ASSERT_TRUE(amount);
    EXPECT_EQ(payables::AmountToWords(100, *amount), QString::fromUtf8(GetParam().words)) << GetParam().amount;
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, AmountToWordsTest,
    testing::Values(WordsCase{"1500250.75", "***Satu Juta Lima Seratus Ribu Dua Seratus Lima Puluh***75/100"},
                    WordsCase{"15.05", "***Lima Belas***05/100"}, WordsCase{"21", "***Dua Puluh Satu***00/100"},
                    WordsCase{"0.50", "***Zero***50/100"}, WordsCase{"-12.00", "***Minus Dua Belas***00/100"},
                    WordsCase{"100", "***Satu Seratus***00/100"}, WordsCase{"1000", "***Satu Ribu***00/100"},
                    WordsCase{"1234567.89",
                              "***Satu Juta Dua Seratus Tiga Puluh Empat Ribu Lima Seratus Enam Puluh Tujuh***89/100"},
                    WordsCase{"1999999999.99", "Too Long"}, WordsCase{"1000000011", "***Satu Milyar Sebelas***00/100"},
                    WordsCase{"2000000000", "Number beyond +/- 1,999,999,999"},
                    WordsCase{"3000000000", "Number beyond +/- 1,999,999,999"},
                    WordsCase{"1999999999.995", "Number beyond +/- 1,999,999,999"},
                    // The cents are rounded before the whole part is taken, so words and figures agree.
                    WordsCase{"12.996", "***Tiga Belas***00/100"}, WordsCase{"0.995", "***Satu***00/100"},
                    WordsCase{"12.994", "***Dua Belas***99/100"}, WordsCase{"-0.004", "***Zero***00/100"}));

TEST(AmountToWords, KeepsATextOfExactlyTheMaximumAndRefusesOneCharacterMore)
{
    const QString words = payables::AmountToWords(100, *Money::parse("1234567.89"));
    EXPECT_EQ(words.size(), 85);
    EXPECT_EQ(payables::AmountToWords(85, *Money::parse("1234567.89")), words);
    EXPECT_EQ(payables::AmountToWords(84, *Money::parse("1234567.89")), payables::AmountWordsTooLong);
}

TEST(AmountToWords, NumberWordsCoverEveryTensAndHundredsShape)
{
    EXPECT_EQ(payables::NumberWordsUnits(0), QString());
    EXPECT_EQ(payables::NumberWordsUnits(10), QString());
    EXPECT_EQ(payables::NumberWordsTens(0), QString());
    EXPECT_EQ(payables::NumberWordsTens(10), QStringLiteral("Sepuluh"));
    EXPECT_EQ(payables::NumberWordsTens(19), QStringLiteral("Sembilan Belas"));
    EXPECT_EQ(payables::NumberWordsTens(90), QStringLiteral("Sembilan Puluh"));
    EXPECT_EQ(payables::NumberWordsTens(99), QStringLiteral("Sembilan Puluh Sembilan"));
    EXPECT_EQ(payables::NumberWordsHundreds(200), QStringLiteral("Dua Seratus"));
    EXPECT_EQ(payables::NumberWordsHundreds(911), QStringLiteral("Sembilan Seratus Sebelas"));
    EXPECT_EQ(payables::NumberWordsHundreds(7), QStringLiteral("Tujuh"));
}

}  // namespace
