// The one stock rule on a real company file: balances inserted and changed, history rows and
// their links.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "inventory/InventoryFixture.h"
#include "inventory/StockLedger.h"
#include "support/TestSupport.h"

using inventory::Quantity;
using inventory::StockLedger;

namespace {

class StockLedgerTest : public inventory_test::InventoryFixture {
protected:
    // On hand and shipped of the row, "none" when there is no row, "null" for an empty value.
    std::string balance(int item, int warehouse)
    {
        auto st = db().prepare("SELECT QtyOnHand, QtyShippedNotYetUpd FROM IBalance WHERE ItemID = :i AND WarehouseID = :w");
        st.bind(":i", item).bind(":w", warehouse);
        if (!st.step()) return "none";
        const auto cell = [&](int c) { return st.isNull(c) ? std::string("null") : QString::number(st.getDouble(c), 'g', 17).toStdString(); };
        return cell(0) + "|" + cell(1);
    }
};

TEST_F(StockLedgerTest, TheStockRule)
{
    struct Case {
        const char* name;
        const char* before;   // existing balance rows
        std::function<void(StockLedger&)> move;
        const char* expected;   // on hand | shipped of item 10000 in warehouse 1
    };
    const Case cases[] = {
        {"a decrease without a row inserts minus the quantity", "", [](StockLedger& s) { s.changeOnHand(10000, 1, -3.0); }, "-3|0"},
        {"a shipment without a row holds nothing on hand", "", [](StockLedger& s) { s.changeShipped(10000, 1, 4.0); }, "0|4"},
        {"0.1 added ten times is exactly 1", "",
         [](StockLedger& s) {
             for (int i = 0; i < 10; ++i) s.changeOnHand(10000, 1, 0.1);
         },
         "1|0"},
        {"taking more than is on hand goes negative", "(10000, 1, 2, 0)", [](StockLedger& s) { s.changeOnHand(10000, 1, -5.0); }, "-3|0"},
        {"an empty quantity leaves the balance as it was", "(10000, 1, 5, 1)", [](StockLedger& s) { s.changeOnHand(10000, 1, Quantity()); }, "5|1"},
        {"an empty quantity inserts a row of 0", "", [](StockLedger& s) { s.changeShipped(10000, 1, Quantity()); }, "0|0"},
        {"an empty balance counts as 0", "(10000, 1, NULL, NULL)",
         [](StockLedger& s) {
             s.changeOnHand(10000, 1, 2.0);
             s.changeShipped(10000, 1, 1.5);
         },
         "2|1.5"},
        {"an invoice from a shipment takes off both", "(10000, 1, 10, 4)", [](StockLedger& s) { s.takeOffInvoiced(10000, 1, 4.0, 4.0); }, "6|0"},
        {"an invoice without a row inserts the decrease", "", [](StockLedger& s) { s.takeOffInvoiced(10000, 1, 2.0, 0.0); }, "-2|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("DELETE FROM IBalance");
        if (*c.before) db().exec(std::string("INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES ") + c.before);
        db().exec("INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES (10000, 2, 7, 0)");
        StockLedger stock(db());
        c.move(stock);
        EXPECT_EQ(balance(10000, 1), c.expected);
        EXPECT_EQ(balance(10000, 2), "7|0");   // another warehouse is never touched
    }
    StockLedger stock(db());
    EXPECT_DOUBLE_EQ(stock.itemQtyOnHand(10000), -2 + 7);   // over every warehouse, after the last case
    EXPECT_DOUBLE_EQ(stock.itemQtyOnHand(10003), 0);
}

// Balances held for a run read and end exactly as the per-line updates leave them: the item's
// quantity after each change to the last bit, every row (new ones in the order they were first
// changed) and their values, an empty quantity the run did not move staying empty; changes are
// judged against what the run left.
TEST_F(StockLedgerTest, HeldBalancesReadAndEndAsThePerLineUpdates)
{
    struct Change {
        int item, warehouse;
        Quantity q;
    };
    const std::vector<Change> changes = {
        {10000, 1, 0.1}, {10000, 3, 0.2},  {10000, 2, -0.3},     {10001, 2, 1.7},  {10000, 0, 0.7},
        {10000, 3, 0.1}, {10000, 1, {}},   {10001, 1, -2.05},    {10000, 4, 1e-7}, {10000, 2, 0.3},
        {10001, 2, 0.35}, {10000, 1, 1.1}, {10000, 3, 1.0 / 3.0}};
    const auto run = [&](bool hold) {
        db::Transaction tx(db());
        db().exec(
            "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES"
            " (10000, 2, 0.1, 0), (10000, NULL, NULL, 0), (10000, 1, 0.2, 1), (10002, 1, 5, 0),"
            " (10003, 1, NULL, NULL)");
        StockLedger stock(db());
        if (hold) stock.holdOnHand();
        std::vector<std::string> seen;
        for (size_t i = 0; i < changes.size(); ++i) {
            const Change& c = changes[i];
            if (i == 6) stock.changeShipped(10000, 1, 2.0);
            if (i == 7) stock.changeShipped(10003, 1, 1.5);
            if (i == 8) stock.changeShipped(10004, 2, 0.5);
            if (i == 9) {
                // Beyond only with the 1.7 the run put into the balance.
                seen.push_back(stock.changesFit({{10001, 2, 99999999999998.4}}) ? "fits" : "beyond");
                seen.push_back(stock.changesFit({{10001, 2, 99999999999998.0}}) ? "fits" : "beyond");
            }
            seen.push_back(QString::number(stock.itemQtyOnHand(c.item), 'g', 17).toStdString());
            stock.changeOnHand(c.item, c.warehouse, c.q);
        }
        seen.push_back(QString::number(stock.itemQtyOnHand(10000), 'g', 17).toStdString());
        stock.writeHistory();
        for (const QString& row : testing_support::rowsAsText(db(), {"SELECT (SELECT COUNT(*) FROM IBalance b WHERE b.rowid <= IBalance.rowid), ItemID, WarehouseID,"
                                                                     " printf('%.17g', QtyOnHand), QtyShippedNotYetUpd"
                                                                     " FROM IBalance ORDER BY rowid"}))
            seen.push_back(row.toStdString());
        tx.rollback();
        return seen;
    };
    const std::vector<std::string> perLine = run(false);
    EXPECT_EQ(run(true), perLine);
    EXPECT_EQ(perLine.back().substr(0, 3), "10|");  // five new rows after the five there were
    EXPECT_EQ(std::count(perLine.begin(), perLine.end(), "beyond"), 1);
}

// Both returns store the quantity positive under type 6; only the link tells them apart.
TEST_F(StockLedgerTest, HistoryRowsCarryTheirTypeAndOneLink)
{
    StockLedger stock(db());
    inventory::StockHistoryRow r;
    r.itemId = 10000;
    r.warehouseId = 2;
    r.glYear = 2024;
    r.glPeriod = 3;
    r.type = inventory::StockMove::Return;
    r.date = QDate(2024, 3, 15);
    r.quantity = 2.5;
    r.unitCost = db::Money::fromRaw(123456);
    r.description = "PO Return: 7";
    r.link = inventory::StockLink::POReturn;
    r.linkId = 7;
    stock.addHistory(r);
    r.description = "SO Return: 8";
    r.link = inventory::StockLink::SOReturn;
    r.linkId = 8;
    r.unitCost.reset();
    stock.addHistory(r);
    r.description = "PO Return: 9";
    r.link = inventory::StockLink::POReturn;
    r.linkId = 9;
    stock.addHistory(r);
    // Each change of link writes the rows before it; the last row waits for the run's write.
    EXPECT_EQ(testing_support::rowsAsText(db(), {"SELECT COUNT(*) FROM IHist"}), QStringList{"2"});
    stock.writeHistory();

    EXPECT_EQ(
        testing_support::rowsAsText(
            db(), {"SELECT ItemID, WarehouseID, GLYear, GLPeriod, TransType, TransDate, Quantity, UnitCost, "
                   "TransDescription, ReceiptID, AdjustmentID, ARInvoiceID, POReturnID, SOReturnID "
                   "FROM IHist ORDER BY IHistID"}),
        testing_support::rowsAsText(
            db(), {"SELECT 10000, 2, 2024, 3, 6, '2024-03-15', 2.5, 123456, 'PO Return: 7', NULL, NULL, NULL, 7, NULL",
                   "SELECT 10000, 2, 2024, 3, 6, '2024-03-15', 2.5, NULL, 'SO Return: 8', NULL, NULL, NULL, NULL, 8",
                   "SELECT 10000, 2, 2024, 3, 6, '2024-03-15', 2.5, NULL, 'PO Return: 9', NULL, NULL, NULL, 9, NULL"}));
}

}  // namespace
