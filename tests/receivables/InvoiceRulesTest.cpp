// The plain receivables invoice rules on a real company file: the counter row's numbers, the
// three tax buckets and the two taxes, the line amount and the customers' balances.

#include <gtest/gtest.h>

#include "ReceivablesFixture.h"
#include "receivables/CustomerBalance.h"
#include "receivables/InvoiceNumbering.h"
#include "receivables/InvoiceTotals.h"
#include "receivables/LineAmount.h"
#include "receivables/TaxBuckets.h"
#include "support/TestDoubles.h"

using namespace receivables_test;
using receivables::TaxBuckets;

namespace {

db::Money money(double units) { return db::Money::fromDouble(units); }

class InvoiceRulesTest : public ReceivablesFixture {
protected:
    QStringList counter()
    {
        return testing_support::rowsAsText(db(), {"SELECT NextInvoiceID, NextInvoiceNo FROM ARInvCtl"});
    }
};

TEST_F(InvoiceRulesTest, InvoiceNumbersRestartOutsideTheirRange)
{
    // An empty counter gets its row: identifier 0, number 10001.
    auto taken = receivables::InvoiceNumbering::takeInvoice(db());
    EXPECT_EQ(taken.id, 0);
    EXPECT_EQ(taken.number, "10001");
    EXPECT_EQ(counter(), QStringList{"1|10002"});

    const struct {
        int next;
        const char* number;
    } cases[] = {{5000, "5000"}, {1001, "1001"}, {1000, "10001"}, {10000000, "10000000"}, {10000001, "10001"}};
    for (const auto& c : cases) {
        db().exec(QStringLiteral("UPDATE ARInvCtl SET NextInvoiceNo = %1").arg(c.next).toStdString());
        EXPECT_EQ(receivables::InvoiceNumbering::takeInvoice(db()).number, c.number) << c.next;
    }
}

TEST_F(InvoiceRulesTest, SalesDocumentsTakeTheirOwnCounters)
{
    db().exec(
        "INSERT INTO ARInvCtl (NextOrderNo, NextReturnNo, NextShipmentNo, NextReturnID) VALUES (500, 20000, 999, 7)");
    const auto order = receivables::InvoiceNumbering::takeOrder(db());
    EXPECT_EQ(order.id, 1);
    EXPECT_EQ(order.number, "10001");
    const auto ret = receivables::InvoiceNumbering::takeReturn(db());
    EXPECT_EQ(ret.id, 7);
    EXPECT_EQ(ret.number, "20000");
    EXPECT_EQ(receivables::InvoiceNumbering::takeShipment(db(), QDate(2026, 1, 7)).number, "99912026");
    // 1000 is past the running number's range: it starts again at 1.
    EXPECT_EQ(receivables::InvoiceNumbering::takeShipment(db(), QDate(2026, 11, 7)).number, "001112026");
}

TEST_F(InvoiceRulesTest, BucketsTakeThreeLettersAndFreeOneAtZero)
{
    TaxBuckets b;
    b.addLine("P", money(100));
    b.addLine("PQ", money(50));
    b.addLine("R", money(30));
    EXPECT_EQ(b.buckets[0].letter, "P");
    EXPECT_EQ(b.buckets[0].amount, money(150));
    EXPECT_EQ(b.buckets[1].letter, "Q");
    EXPECT_EQ(b.buckets[2].letter, "R");

    // A fourth letter fails and leaves every bucket as it was, also for a line with a known letter.
    const TaxBuckets before = b;
    EXPECT_THROW(b.addLine("PS", money(10)), receivables::TooManyTaxes);
    EXPECT_EQ(b.buckets[0].amount, before.buckets[0].amount);
    EXPECT_EQ(b.buckets[0].letter, "P");

    // The line carrying Q taken out: its bucket is free and S takes it; letters keep their case.
    b.addLine("PQ", money(-50));
    EXPECT_TRUE(b.buckets[1].letter.isEmpty());
    EXPECT_TRUE(b.buckets[1].amount.isZero());
    b.addLine("S", money(10));
    EXPECT_EQ(b.buckets[1].letter, "S");
    // "p" is not "P": a fourth letter.
    EXPECT_THROW(b.addLine("p", money(1)), receivables::TooManyTaxes);
    EXPECT_EQ(b.buckets[0].amount, money(100));
}

TEST_F(InvoiceRulesTest, TaxesRoundHalfAwayFromZeroOnTheirBucket)
{
    TaxBuckets b;
    b.addLine("P", money(1234.55));
    b.addLine("Q", money(-1234.55));
    EXPECT_EQ(b.taxOn("P", 10), money(123.46));
    EXPECT_EQ(b.taxOn("Q", 10), money(-123.46));
    EXPECT_TRUE(b.taxOn("Z", 10).isZero());
    EXPECT_EQ(TaxBuckets::label("PPN 10%", money(1234.5), "PPnBM", money(-2)), "PPN 10%: 1,234.50     PPnBM: (2.00)");
    EXPECT_EQ(TaxBuckets::label("PPN 10%", {}, "PPnBM", money(3)), "PPnBM: 3.00");
}

TEST_F(InvoiceRulesTest, LineAmountCountsUnitsByGrossWeight)
{
    const struct {
        std::optional<double> quantity;
        std::optional<double> price;
        double weight;
        std::optional<double> amount;
    } cases[] = {
        {1000, 300000, 50, 6000000},  // 20 sacks of 50 kg
        {3, 1000.005, 0, 3000.02},    // 3000.015 to cents, half away from zero
        {-3, 1000.005, -1, -3000.02}, {std::nullopt, 5, 0, std::nullopt}, {2, std::nullopt, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = receivables::lineAmount(
            c.quantity, c.price ? std::optional<db::Money>(money(*c.price)) : std::nullopt, c.weight);
        ASSERT_EQ(got.has_value(), c.amount.has_value());
        if (got) {
            EXPECT_EQ(*got, money(*c.amount)) << *c.quantity;
        }
    }
    EXPECT_THROW(receivables::lineAmount(1e14, money(1e10), 0), db::MoneyOverflow);
    // The bound is ±10^14 itself, not what 64 bits hold once scaled: 37 × 5·10^13 wrapped once.
    const db::Money atLimit = db::Money::fromRaw(db::Money::LimitRaw);
    EXPECT_EQ(receivables::lineAmount(1, atLimit, 0), atLimit);
    EXPECT_EQ(receivables::lineAmount(-1, atLimit, 0), -atLimit);
    for (const double quantity : {37.0, -37.0, 2.0000001})
        EXPECT_THROW(receivables::lineAmount(quantity, money(50'000'000'000'000.00), 0), db::MoneyOverflow) << quantity;
    EXPECT_THROW(receivables::percentOf(atLimit, 100.01), db::MoneyOverflow);
    EXPECT_EQ(receivables::percentOf(atLimit, 100), atLimit);
}

TEST_F(InvoiceRulesTest, CustomerBalanceCreatesItsRowAndAddsToIt)
{
    receivables::CustomerBalance(db()).addNow(10000, money(500));
    receivables::CustomerBalance(db()).addNow(10000, money(-120.5));
    db().exec("INSERT INTO CBalance (CustomerID, Balance) VALUES (10001, NULL)");
    receivables::CustomerBalance(db()).addNow(10001, money(7));
    EXPECT_EQ(receivables::CustomerBalance(db()).of(10000), money(379.5));
    EXPECT_EQ(receivables::CustomerBalance(db()).of(10001), money(7));
    EXPECT_TRUE(receivables::CustomerBalance(db()).of(10002).isZero());
    EXPECT_THROW(receivables::CustomerBalance(db()).addNow(10000, money(1e14)), db::DbError);
    EXPECT_EQ(receivables::CustomerBalance(db()).of(10000), money(379.5));
}

}  // namespace

namespace {

TEST(InvoiceTotals, RecomputedFromTheLinesWithShippingAndRefusingAFourthLetter)
{
    using receivables::TaxedLine;
    const receivables::DocumentTaxes taxes{"P", 10, "Q", 5};
    std::vector<TaxedLine> lines{{"P", money(1000)}, {"PQ", money(200)}, {"", std::nullopt}, {"R", money(50)}};
    auto t = receivables::invoiceTotals(lines, taxes, money(25000), money(100));
    EXPECT_EQ(t.lines, money(1250));
    EXPECT_EQ(t.tax1, money(120));
    EXPECT_EQ(t.tax2, money(10));
    EXPECT_EQ(t.invoiceAmount, money(1250 + 120 + 10 + 25000));
    EXPECT_EQ(t.owing, money(26280));

    // An empty line brings no letter; a line with a fourth one is refused.
    lines.push_back({"S", std::nullopt});
    EXPECT_NO_THROW(receivables::invoiceTotals(lines, taxes, {}));
    lines.push_back({"S", money(1)});
    EXPECT_THROW(receivables::invoiceTotals(lines, taxes, {}), receivables::TooManyTaxes);
}

}  // namespace
