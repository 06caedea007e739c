// The plain rules a shipment is built from: its numbers from the counter (also from two
// connections at once), the customer test of the sales documents, and the default price of a
// line with its conversion into the customer's currency.

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "SalesFixture.h"
#include "core/DatabaseStructure.h"
#include "platform/db/Database.h"
#include "receivables/CustomerChecks.h"
#include "receivables/InvoiceNumbering.h"
#include "receivables/SellingPrice.h"

using namespace sales_test;

namespace {

class ShipmentRulesTest : public SalesFixture {};

TEST_F(ShipmentRulesTest, ShipmentNumbersRunFromOneTo999WithMonthAndYear)
{
    using receivables::InvoiceNumbering;
    // A counter row just made: identifier 1 and number 000, then 001.
    db().exec("INSERT INTO ARInvCtl (NextInvoiceNo) VALUES (1001)");
    auto first = InvoiceNumbering::takeShipment(db(), QDate(2024, 3, 5));
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(first.number, "00032024");
    auto second = InvoiceNumbering::takeShipment(db(), QDate(2024, 3, 5));
    EXPECT_EQ(second.id, 2);
    EXPECT_EQ(second.number, "00132024");

    const struct {
        int counter;
        QDate date;
        const char* number;
        int next;
    } cases[] = {
        {5, {2024, 3, 1}, "00532024", 6},      // one-digit month: eight characters
        {12, {2024, 12, 1}, "012122024", 13},  // two-digit month: nine
        {999, {2024, 3, 1}, "99932024", 1000}, {1000, {2024, 3, 1}, "00132024", 2},  // past 999: from 1 again
        {-3, {2024, 3, 1}, "00132024", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        db().exec("UPDATE ARInvCtl SET NextShipmentNo = " + std::to_string(c.counter));
        EXPECT_EQ(InvoiceNumbering::takeShipment(db(), c.date).number, c.number);
        EXPECT_EQ(scalar("SELECT NextShipmentNo FROM ARInvCtl").toInt(), c.next);
    }
}

TEST_F(ShipmentRulesTest, TwoConnectionsTakingShipmentNumbersAtOnceGetDistinctIdentifiers)
{
    db().exec("INSERT INTO ARInvCtl (NextShipmentID, NextShipmentNo) VALUES (1, 1)");
    const std::string path = db().path();
    constexpr int perThread = 40;
    std::vector<int64_t> taken[2];
    auto take = [&path](std::vector<int64_t>& out) {
        auto conn = db::Database::open(path);
        conn->setSchema(&core::schema());
        for (int i = 0; i < perThread; ++i)
            out.push_back(receivables::InvoiceNumbering::takeShipment(*conn, QDate(2024, 3, 1)).id);
    };
    std::thread a(take, std::ref(taken[0])), b(take, std::ref(taken[1]));
    a.join();
    b.join();
    std::set<int64_t> ids(taken[0].begin(), taken[0].end());
    ids.insert(taken[1].begin(), taken[1].end());
    EXPECT_EQ(ids.size(), size_t(2 * perThread));
    EXPECT_EQ(scalar("SELECT NextShipmentID FROM ARInvCtl").toInt(), 2 * perThread + 1);
}

TEST_F(ShipmentRulesTest, ACustomerMustExistBeLiveAndWithinItsCreditLimit)
{
    const QString over = QStringLiteral("Konsumen Toko Jaya sudah melewati batas kredit.\rTotal piutang: 500.01");
    const struct {
        QVariant customer;
        const char* setup;
        QString refusal;
    } cases[] = {
        {QVariant(), nullptr, {}},
        {qint64(99), nullptr, QStringLiteral("Konsumen tidak ditemukan.")},
        {qint64(10001), nullptr, QStringLiteral("Konsumen '1002: Toko Lama' telah ditangguhkan.")},
        {qint64(10000), nullptr, {}},    // balance equal to the limit
        {qint64(10002), nullptr, over},  // one cent over
        {qint64(10002), "UPDATE Customer SET CreditLimit = 0 WHERE CustomerID = 10002", {}},
        {qint64(10003), nullptr, {}},  // no balance row
        {qint64(10000), "UPDATE Customer SET DeletedAt = '2024-03-01 10:00:00' WHERE CustomerID = 10000",
         QStringLiteral("Konsumen tidak ditemukan.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.customer.toString().toStdString() + (c.setup ? c.setup : ""));
        if (c.setup) db().exec(c.setup);
        EXPECT_EQ(receivables::customerRefusal(db(), c.customer), c.refusal);
    }
}

TEST_F(ShipmentRulesTest, ALinesDefaultPriceIsThePriceListsElseTheItemsCost)
{
    const struct {
        QVariant priceList, item;
        double price;
    } cases[] = {
        {qint64(1), qint64(10000), 10000},  // the price list's price
        {QVariant(), qint64(10000), 7000},  // no price list: the average cost (costing method 1)
        {qint64(1), qint64(10001), 3000},   // no price in the list: the same
        {qint64(2), qint64(10002), 2500},   // standard cost (costing method 2)
        {QVariant(), qint64(10004), 0},     // an item without a type
        {qint64(1), QVariant(), 0},         // no item
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.toString().toStdString() + "/" + c.priceList.toString().toStdString());
        EXPECT_EQ(receivables::defaultSellingPrice(db(), c.priceList, c.item), money(c.price));
    }
}

TEST_F(ShipmentRulesTest, OnlyARateAwayFromZeroAndOneOffersConversion)
{
    const struct {
        double rate;
        bool offered;
    } cases[] = {{0, false},          {1, false},    {1.0000005, false}, {0.9999995, false},
                 {-0.0000005, false}, {15000, true}, {1.5, true},        {0.5, true}};
    for (const auto& c : cases) EXPECT_EQ(receivables::offersConversion(c.rate), c.offered) << c.rate;
    EXPECT_EQ(receivables::convertedPrice(money(30000000), 15000), money(2000));
    // Four decimals, halves away from zero.
    EXPECT_EQ(receivables::convertedPrice(money(1), 3), db::Money::fromRaw(3333));
    EXPECT_EQ(receivables::convertedPrice(money(-1), 1.6), db::Money::fromRaw(-6250));
    EXPECT_EQ(receivables::conversionQuestion("Tepung", 15000),
              "Konversi 'Tepung' default harga satuan ke mata uang konsumen?\r(Nilai tukar 15000)");
}

}  // namespace
