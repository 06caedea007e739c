/*
 * Computes an item's weighted average cost as stock comes in and writes it to the item.
 * rollAverageCost does the arithmetic on the raw ten-thousandths of db::Money. ItemCostRoll reads
 * each item's stored average and costing method and applies the roll. Without holdAverages() each
 * rolled cost is written at once. After holdAverages() the costs are cached in held_, rolled
 * averages wait in heldAverages_ where later lines read them, and write() must run before the
 * caller commits. expect() prefetches a chunk's costs with one query.
 */
#include "inventory/AverageCost.h"

#include <cmath>

#include "core/SharedRoutines.h"
#include "inventory/StockLedger.h"
#include "platform/db/StagedRows.h"

namespace inventory {

namespace {

// Quantities this close to 0 count as none.
constexpr double NoQuantity = 0.000001;

}  // namespace

std::optional<db::Money> rollAverageCost(double oldQty, db::Money oldCost, double qtyIn, db::Money unitCostIn)
{
    const double newQty = oldQty + qtyIn;
    // The negated comparison also turns a NaN sum into nullopt. For example, 5 on hand with -5
    // coming in gives 0, so the average stays.
    if (!(newQty > NoQuantity)) return std::nullopt;
    // With nothing on hand or no positive stored cost, the incoming cost replaces the average as
    // it is, without rounding.
    if (oldQty <= NoQuantity || oldCost.raw() <= 0) return unitCostIn;
    // The values in ten-thousandths; std::nearbyint takes a tie to the even neighbour.
    const long double oldValue = std::nearbyint(static_cast<long double>(oldCost.raw()) * oldQty);
    const long double newValue =
        std::nearbyint(static_cast<long double>(qtyIn) * static_cast<long double>(unitCostIn.raw()) + oldValue);
    if (!(newValue > 0)) return std::nullopt;
    return roundedCost(newValue / newQty);
}

db::Money roundedCost(long double tenThousandths)
{
    const long double rounded = core::RoundIt(tenThousandths);
    // Checked before the cast to int64_t, which cannot hold a non-finite or out-of-range value.
    if (!std::isfinite(rounded) || std::fabs(rounded) > static_cast<long double>(db::Money::LimitRaw))
        throw db::MoneyOverflow();
    return db::Money::fromRaw(static_cast<int64_t>(rounded));
}

ItemCostRoll::ItemCostRoll(db::Database& db, StockLedger& stock)
    : stock_(stock),
      db_(db),
      cost_(db,
            "SELECT I.WgtAvgCost, IT.CostingMethod\n"
            "FROM Item I\n"
            "LEFT JOIN ItemType IT ON IT.ItemTypeID = I.ItemTypeID\n"
            "WHERE I.ItemID = :ItemID"),
      setAverage_(db, "UPDATE Item SET WgtAvgCost = :Cost WHERE ItemID = :ItemID"),
      setStandard_(db, "UPDATE Item SET StandardCost = :Cost WHERE ItemID = :ItemID"),
      heldAverages_(db, "Item", "ItemID", {"WgtAvgCost"})
{}

// Reads the on-hand total through the stock ledger, so it must be called before this line's
// quantity changes the balances.
void ItemCostRoll::average(int itemId, double qtyIn, db::Money unitCostIn)
{
    // Read before this quantity moves the balances.
    average(itemId, stock_.itemQtyOnHand(itemId), qtyIn, unitCostIn);
}

void ItemCostRoll::average(int itemId, double oldQty, double qtyIn, db::Money unitCostIn)
{
    const Cost now = cost(itemId);
    if (!now.found) return;
    const std::optional<db::Money> rolled = rollAverageCost(oldQty, now.average, qtyIn, unitCostIn);
    if (!rolled) return;
    // A held roll is not in the database until write(); cost() returns it to later lines of the
    // run.
    if (held_) {
        heldAverages_.set(itemId, {rolled->raw()});
    } else {
        setAverage_.bind(":Cost", *rolled).bind(":ItemID", itemId).exec();
    }
}

void ItemCostRoll::byCostingMethod(int itemId, double qtyIn, db::Money unitCostIn)
{
    const Cost now = cost(itemId);
    if (!now.found) return;
    if (now.averaged) {
        average(itemId, qtyIn, unitCostIn);
        return;
    }
    // For example, on hand -3 receiving 2 leaves -1, which keeps the old standard cost.
    if (stock_.itemQtyOnHand(itemId) + qtyIn > NoQuantity)
        setStandard_.bind(":Cost", unitCostIn).bind(":ItemID", itemId).exec();
}

ItemCostRoll::Cost ItemCostRoll::cost(int itemId)
{
    if (held_)
        if (const auto it = held_->find(itemId); it != held_->end()) {
            // The cached cost is the stored one; an average already rolled in this run overrides
            // it.
            Cost c = it->second;
            // As the run rolled it, else as stored.
            if (const std::vector<int64_t>* rolled = heldAverages_.find(itemId))
                c.average = db::Money::fromRaw(rolled->front());
            return c;
        }
    Cost c;
    cost_.bind(":ItemID", itemId);
    if (cost_.step()) {
        c.found = true;
        c.average = cost_.isNull(0) ? db::Money() : cost_.getMoney(0);
        c.averaged = !cost_.isNull(1) && cost_.getInt(1) == 1;
    }
    cost_.reset();
    // Not-found results are cached too, so an unknown item is queried only once per run.
    if (held_) held_->emplace(itemId, c);
    return c;
}

void ItemCostRoll::holdAverages()
{
    if (!held_) held_.emplace();
}

void ItemCostRoll::write() { heldAverages_.write(); }

void ItemCostRoll::expect(const std::vector<int>& itemIds)
{
    if (!held_) return;  // unheld, each cost is read as it stands when it is rolled
    db::StagedRows wanted(1);
    for (int id : itemIds)
        if (held_->emplace(id, Cost{}).second) wanted.add(id);  // not there unless read
    if (wanted.empty()) return;
    if (!costs_)
        costs_.emplace(db_,
                       "SELECT s.c0, I.WgtAvgCost, IT.CostingMethod\n"
                       "FROM staged_rows(:items) s\n"
                       "JOIN Item I ON I.ItemID = s.c0\n"
                       "LEFT JOIN ItemType IT ON IT.ItemTypeID = I.ItemTypeID");
    wanted.readWith(*costs_, ":items", [&](const db::Statement& r) {
        (*held_)[r.getInt(0)] = Cost{true, r.isNull(1) ? db::Money() : r.getMoney(1), !r.isNull(2) && r.getInt(2) == 1};
    });
}

}  // namespace inventory
