#pragma once
// The weighted average cost of an item as stock comes in: every posting that receives stock
// at a cost (receipts of goods, opening stock, production receipts of items costed at their
// average) rolls the item's average through here, in the order its documents are posted.

#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/db/StagedUpdate.h"

namespace inventory {

// The item's average cost per stock unit once `qtyIn` units at `unitCostIn` came in, the item
// holding `oldQty` over all warehouses at the average `oldCost`: (the old value + the value
// that came in) ÷ the new quantity, rounded half away from zero to the ten-thousandth, each
// value first rounded to the ten-thousandth with a tie going to the even one. With nothing
// (or no cost) on hand before, the cost that came in. Nothing, so the average stays, when the
// new quantity is 0.000001 or less or the new value 0 or less. Throws db::MoneyOverflow when
// the result is no amount.
std::optional<db::Money> rollAverageCost(double oldQty, db::Money oldCost, double qtyIn, db::Money unitCostIn);

// Ten-thousandths as a cost, rounded half away from zero (core::RoundIt); throws
// db::MoneyOverflow when the result is no amount.
db::Money roundedCost(long double tenThousandths);

class StockLedger;

// Rolls an item's cost inside a posting run, before the quantity that came in reaches the
// balances (the quantity on hand is read through the run's stock ledger). Made for one run.
class ItemCostRoll {
public:
    ItemCostRoll(db::Database& db, StockLedger& stock);

    // The item's `WgtAvgCost` rolled through rollAverageCost, whatever its costing method:
    // what a receipt of goods does.
    void average(int itemId, double qtyIn, db::Money unitCostIn);
    // The same with the quantity on hand before given: for a run that moves its balances only
    // after it has rolled the costs of all its lines.
    void average(int itemId, double oldQty, double qtyIn, db::Money unitCostIn);
    // By the item's costing method: the weighted average (1) as average(); any other method
    // takes `unitCostIn` as its `StandardCost` while the quantity on hand afterwards is above
    // 0: what a production receipt does.
    void byCostingMethod(int itemId, double qtyIn, db::Money unitCostIn);

    // For a run in which nothing but this roll reads or writes the items' average costs: from
    // here on each item's cost is read once, the run's rolled costs are kept in memory where
    // later lines read them, and write() writes them with one statement. The run calls write()
    // before it commits.
    void holdAverages();
    void write();
    // With the averages held: the costs of a chunk's items as stored, read by one statement.
    void expect(const std::vector<int>& itemIds);

private:
    struct Cost {
        bool found = false;
        db::Money average;
        bool averaged = false;  // costed at its weighted average
    };
    Cost cost(int itemId);

    StockLedger& stock_;
    db::Database& db_;
    db::Statement cost_, setAverage_, setStandard_;
    std::optional<db::Statement> costs_;
    std::optional<std::unordered_map<int, Cost>> held_;  // as stored
    db::StagedUpdate heldAverages_;
};

}  // namespace inventory
