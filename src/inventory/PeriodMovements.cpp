/*
 * Rebuilds one item's stock over an accounting period, working backwards from the stock on hand
 * today. `stockEffect` signs each history row. `read` takes the effect of every row from the
 * period onward off the stock on hand, which gives the opening balance. It takes off only the rows
 * of later periods to get the closing balance. It keeps the period's own rows with a running
 * balance and totals by kind. One prepared statement per case, all warehouses or one, is reused
 * for every item.
 */
#include "inventory/PeriodMovements.h"

#include "inventory/StockLedger.h"

namespace inventory {

namespace {

// In order of period and date; the row number orders rows of one date as they were written.
const char* const HistoryFrom =
    "SELECT GLYear, GLPeriod, TransType, Quantity, POReturnID, TransDate, TransDescription\n"
    "FROM IHist\n";
// `IHistID` breaks ties between rows of the same date, so the running balance follows write order.
const char* const HistoryOrder = "ORDER BY GLYear, GLPeriod, TransDate, IHistID";

}  // namespace

// For example, a sale of 5 gives −5, a return with a purchase return ID gives −5, and the same
// return without one gives +5.
double stockEffect(int transType, double quantity, bool purchaseReturn)
{
    const auto type = static_cast<StockMove>(transType);
    const bool decrease =
        type == StockMove::Sale || type == StockMove::Usage || (type == StockMove::Return && purchaseReturn);
    return decrease ? -quantity : quantity;
}

QString movementText(int transType)
{
    switch (static_cast<StockMove>(transType)) {
        case StockMove::Adjustment:
            return QStringLiteral("Adjust");
        case StockMove::Sale:
            return QStringLiteral("Sale");
        case StockMove::Receipt:
            return QStringLiteral("PO Receipt");
        case StockMove::Production:
            return QStringLiteral("Mfg Receipt");
        case StockMove::Usage:
            return QStringLiteral("Usage");
        default:
            return {};
    }
}

PeriodMovements::PeriodMovements(db::Database& db, int glYear, int glPeriod)
    : glYear_(glYear),
      glPeriod_(glPeriod),
      allWarehouses_(
          db.prepare(std::string(HistoryFrom) + "WHERE (ItemID = :ItemID) AND (GLYear >= :GLYear)\n" + HistoryOrder)),
      oneWarehouse_(db.prepare(std::string(HistoryFrom) +
                               "WHERE (ItemID = :ItemID) AND (WarehouseID = :WarehouseID) AND (GLYear >= :GLYear)\n" +
                               HistoryOrder))
{}

void PeriodMovements::read(int itemId, int warehouseId, double onHand)
{
    // A `warehouseId` of 0 or below selects the statement without a warehouse condition. It is
    // reset before binding because the same statement served the previous item.
    db::Statement& st = warehouseId > 0 ? oneWarehouse_ : allWarehouses_;
    st.reset();
    st.bind(":ItemID", itemId).bind(":GLYear", glYear_);
    if (warehouseId > 0) st.bind(":WarehouseID", warehouseId);

    rows_.clear();
    summary_ = PeriodSummary();
    summary_.closingBalance = onHand;
    opening_ = onHand;
    while (st.step()) {
        const int year = st.getInt(0), period = st.getInt(1);
        // Earlier years are already excluded by the query's `GLYear >=`, and earlier periods of
        // the same year are dropped here.
        if (year == glYear_ && period < glPeriod_) continue;
        const int type = st.isNull(2) ? 0 : st.getInt(2);
        const double quantity = st.isNull(3) ? 0 : st.getDouble(3);
        const double effect = stockEffect(type, quantity, !st.isNull(4));
        // Every row from the period's start onward is taken back from today's stock.
        opening_ -= effect;
        // Rows of later periods only move the closing balance back; they are neither counted nor
        // listed.
        if (year != glYear_ || period != glPeriod_) {
            summary_.closingBalance -= effect;
            continue;
        }
        switch (static_cast<StockMove>(type)) {
            case StockMove::Adjustment:
                summary_.adjustments += quantity;
                break;
            case StockMove::Sale:
                summary_.sales += quantity;
                break;
            case StockMove::Receipt:
                summary_.receipts += quantity;
                break;
            case StockMove::Usage:
                summary_.manufacture += quantity;
                break;
            default:
                break;
        }
        rows_.push_back({st.isNull(5) ? QDate() : st.getDate(5), type, st.isNull(6) ? QString() : st.getText(6),
                         quantity, effect, 0});
    }
    st.reset();
    // For example, with 100 on hand, a later sale of 10, and in the period a receipt of 20 and a
    // sale of 5, the closing is 110 and the opening is 110 − 20 + 5 = 95.
    summary_.openingBalance =
        summary_.closingBalance - summary_.receipts - summary_.adjustments + summary_.manufacture + summary_.sales;
    // Forwards through the period from its start.
    double balance = opening_;
    // Continuing that example, the rows show 115 after the receipt and 110 after the sale, which
    // matches the closing balance.
    for (PeriodMovement& row : rows_) {
        balance += row.change;
        row.balance = balance;
    }
}

}  // namespace inventory
