#include "inventory/StockLedger.h"

namespace inventory {

static double amount(const Quantity& q) { return q.value_or(0.0); }

// The link columns, fixed: nothing handed in as text reaches the statement.
static const char* linkColumn(StockLink link)
{
    switch (link) {
    case StockLink::Receipt: return "ReceiptID";
    case StockLink::Adjustment: return "AdjustmentID";
    case StockLink::ARInvoice: return "ARInvoiceID";
    case StockLink::POReturn: return "POReturnID";
    case StockLink::SOReturn: return "SOReturnID";
    }
    return "AdjustmentID";
}

// An increment takes an empty balance as 0, so one empty value never makes every later
// change empty too. The balance key's unique index holds the warehouse as IFNULL(…,0); the
// look-ups name it the same way so that they use that index.
StockLedger::StockLedger(db::Database& db)
    : db_(db),
      updateOnHand_(db, "UPDATE IBalance SET QtyOnHand = round(COALESCE(QtyOnHand,0) + :q, 6)\n"
                        "WHERE ItemID = :ItemID AND IFNULL(WarehouseID,0) = :WarehouseID"),
      insertOnHand_(db, "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd)\n"
                        "VALUES (:ItemID, :WarehouseID, round(:q, 6), 0)"),
      updateShipped_(db, "UPDATE IBalance SET QtyShippedNotYetUpd = round(COALESCE(QtyShippedNotYetUpd,0) + :q, 6)\n"
                         "WHERE ItemID = :ItemID AND IFNULL(WarehouseID,0) = :WarehouseID"),
      insertShipped_(db, "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd)\n"
                         "VALUES (:ItemID, :WarehouseID, 0, round(:q, 6))")
{
}

// Inside the caller's write transaction nobody can insert the row between the two.
void StockLedger::change(db::Statement& update, db::Statement& insert, int itemId, int warehouseId, double q)
{
    update.bind(":q", q).bind(":ItemID", itemId).bind(":WarehouseID", warehouseId);
    if (update.exec() > 0) return;
    insert.bind(":q", q).bind(":ItemID", itemId).bind(":WarehouseID", warehouseId);
    insert.exec();
}

void StockLedger::changeOnHand(int itemId, int warehouseId, Quantity change)
{
    this->change(updateOnHand_, insertOnHand_, itemId, warehouseId, amount(change));
}

void StockLedger::changeShipped(int itemId, int warehouseId, Quantity change)
{
    this->change(updateShipped_, insertShipped_, itemId, warehouseId, amount(change));
}

void StockLedger::takeOffInvoiced(int itemId, int warehouseId, Quantity invoiced, Quantity shipped)
{
    if (!takeOff_)
        takeOff_.emplace(db_, "UPDATE IBalance SET QtyOnHand = round(COALESCE(QtyOnHand,0) - :inv, 6),"
                              " QtyShippedNotYetUpd = round(COALESCE(QtyShippedNotYetUpd,0) - :shp, 6)\n"
                              "WHERE ItemID = :ItemID AND IFNULL(WarehouseID,0) = :WarehouseID");
    takeOff_->bind(":inv", amount(invoiced)).bind(":shp", amount(shipped));
    takeOff_->bind(":ItemID", itemId).bind(":WarehouseID", warehouseId);
    if (takeOff_->exec() > 0) return;
    db_.prepare("INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd)\n"
                "VALUES (:ItemID, :WarehouseID, round(-:inv, 6), round(-:shp, 6))")
        .bind(":ItemID", itemId)
        .bind(":WarehouseID", warehouseId)
        .bind(":inv", amount(invoiced))
        .bind(":shp", amount(shipped))
        .exec();
}

void StockLedger::addHistory(const StockHistoryRow& r)
{
    const std::string sql =
        std::string("INSERT INTO IHist (ItemID, WarehouseID, GLYear, GLPeriod, TransType, TransDate, Quantity,"
                    " UnitCost, TransDescription, ") +
        linkColumn(r.link) + ")\nVALUES (:ItemID, :WarehouseID, :GLYear, :GLPeriod, :TransType, :TransDate, :Quantity,"
                             " :UnitCost, :TransDescription, :link)";
    // Prepared once for a run of rows of one link, not once per row.
    if (!history_ || history_->sql() != sql) history_.emplace(db_, sql);
    db::Statement& st = *history_;
    st.bind(":ItemID", r.itemId).bind(":WarehouseID", r.warehouseId).bind(":GLYear", r.glYear);
    st.bind(":GLPeriod", r.glPeriod).bind(":TransType", static_cast<int>(r.type));
    if (r.date.isValid()) st.bind(":TransDate", r.date);
    else st.bind(":TransDate", nullptr);
    if (r.quantity) st.bind(":Quantity", *r.quantity);
    else st.bind(":Quantity", nullptr);
    if (r.unitCost) st.bind(":UnitCost", *r.unitCost);
    else st.bind(":UnitCost", nullptr);
    st.bind(":TransDescription", r.description.left(50)).bind(":link", r.linkId);
    st.exec();
}

void StockLedger::addAdjustmentHistory(int64_t adjustmentId, int warehouseId, int glYear, int glPeriod,
                                       const QVariant& date, const QVariant& description, int sign)
{
    if (!adjustmentHistory_)
        adjustmentHistory_.emplace(
            db_, "INSERT INTO IHist\n"
                 "(ItemID, WarehouseID, GLYear, GLPeriod, TransType, TransDate, Quantity, UnitCost, TransDescription,"
                 " AdjustmentID)\n"
                 "SELECT ItemID, :WarehouseID, :GLYear, :GLPeriod, 1 AS TransType, :AdjDate, Quantity * :sign, UnitCost,"
                 " :AdjDescription, AdjustmentID\n"
                 "FROM IAdjDet WHERE AdjustmentID = :AdjustmentID ORDER BY IFNULL(Seq,0)");
    db::Statement& st = *adjustmentHistory_;
    st.bind(":WarehouseID", warehouseId).bind(":GLYear", glYear).bind(":GLPeriod", glPeriod);
    st.bind(":AdjDate", date).bind(":AdjDescription", description).bind(":sign", sign);
    st.bind(":AdjustmentID", adjustmentId);
    st.exec();
}

double StockLedger::itemQtyOnHand(int itemId)
{
    db::Statement st = db_.prepare("SELECT SUM(QtyOnHand) AS ItemQtyOnHand\nFROM IBalance\nWHERE ItemID = :ItemID");
    st.bind(":ItemID", itemId);
    return st.step() && !st.isNull(0) ? st.getDouble(0) : 0.0;
}

}  // namespace inventory
