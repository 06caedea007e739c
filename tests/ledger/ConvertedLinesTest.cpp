// The lines of a voucher in a party's currency: converted amounts, the party's line
// unconverted and the exchange line that makes the voucher balance.

#include <gtest/gtest.h>

#include "ledger/ConvertedLines.h"

namespace {

db::Money money(double units) { return db::Money::fromDouble(units); }

struct Written {
    int seq;
    int64_t account;
    double amount;
};

std::vector<Written> written(const std::vector<ledger::JVLine>& lines)
{
    std::vector<Written> out;
    for (const auto& l : lines) out.push_back({l.Seq, l.GLAccountID, l.GLAmount.toDouble()});
    return out;
}

bool operator==(const Written& a, const Written& b)
{
    return a.seq == b.seq && a.account == b.account && a.amount == b.amount;
}

TEST(ConvertedLinesTest, ThePartyTakesTheAmountsUnconvertedAndTheExchangeLineTheRest)
{
    struct Case {
        double rate;
        int firstSeq;  // 0: lines without numbers
        std::vector<Written> expected;
    };
    // A debit of 100.00 and a credit of 0.333 (both in the party's currency), closed on 9 / 8.
    for (const Case& c : {
             Case{1, 0, {{0, 1, 100}, {0, 2, -0.333}, {0, 9, -99.667}}},
             Case{0, 3, {{3, 1, 100}, {4, 2, -0.333}, {5, 9, -99.667}}},
             // 15,000.5 × 100.00 = 1,500,050.00; × −0.333 = −4,995.1665 → −4,995.17.
             Case{15000.5, 3, {{3, 1, 1500050}, {4, 2, -4995.17}, {5, 9, -99.667}, {6, 8, -1494955.163}}},
         }) {
        SCOPED_TRACE(c.rate);
        std::vector<ledger::JVLine> lines;
        ledger::ConvertedLines converted(lines, c.rate);
        ledger::JVLine debit, credit;
        debit.GLAccountID = 1;
        debit.Seq = c.firstSeq;
        credit.GLAccountID = 2;
        credit.Seq = c.firstSeq ? c.firstSeq + 1 : 0;
        converted.add(debit, money(100));
        converted.add(credit, money(-0.333));
        EXPECT_EQ(converted.total(), money(99.667));
        converted.close(9, 8);
        EXPECT_EQ(written(lines), c.expected);
        db::Money sum;
        for (const auto& l : lines) sum += l.GLAmount;
        EXPECT_TRUE(sum.isZero());
    }
}

TEST(ConvertedLinesTest, AnAmountBeyondTheAcceptedRangeIsRefused)
{
    std::vector<ledger::JVLine> lines;
    ledger::ConvertedLines converted(lines, 1e12);
    EXPECT_THROW(converted.add({}, money(1e9)), db::MoneyOverflow);
}

}  // namespace
