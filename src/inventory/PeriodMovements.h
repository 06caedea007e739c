#pragma once
// The stock of an item over one accounting period, rebuilt backwards from today's stock on
// hand over the item's history of the period and of every later period (the stock at the
// start of a period is stored nowhere). Rows of a year before the period's are never read;
// rows of its year with an earlier period are skipped. With a warehouse, only that
// warehouse's rows count.
//
// A history row moves the stock by its quantity: sales (2), production usage (5) and
// purchase returns (6 with `POReturnID`) take it away, every other row adds it (adjustments
// and transfers signed as stored).

#include <QDate>
#include <QString>

#include <vector>

#include "platform/db/Database.h"

namespace inventory {

// The change a history row makes to the stock on hand.
double stockEffect(int transType, double quantity, bool purchaseReturn);
// The type as the period lines print it: "Adjust", "Sale", "PO Receipt", "Mfg Receipt",
// "Usage"; empty for returns and anything else.
QString movementText(int transType);

struct PeriodMovement {
    QDate transDate;
    int transType = 0;
    QString transDescription;
    double quantity = 0;  // as stored
    double change = 0;    // what it did to the stock
    double balance = 0;   // the stock after the row
};

// The period's movements added up by kind, for the summaries. They leave production
// receipts and returns of the period out of every column and out of the opening, so that
// each line reconciles: opening + receipts + adjustments − manufacture − sales = closing.
struct PeriodSummary {
    double openingBalance = 0;
    double receipts = 0;
    double adjustments = 0;
    double manufacture = 0;  // the usage of the period
    double sales = 0;
    double closingBalance = 0;
};

// Prepares its statements once; one object serves every item of a report.
class PeriodMovements {
public:
    PeriodMovements(db::Database& db, int glYear, int glPeriod);

    // Reads the item's history (of `warehouseId` only when above 0) against `onHand`, today's
    // stock over the same warehouses.
    void read(int itemId, int warehouseId, double onHand);

    // The stock at the start of the period, every movement of the period taken back.
    double opening() const { return opening_; }
    // The period's rows in date order, each with the running balance after it.
    const std::vector<PeriodMovement>& rows() const { return rows_; }
    const PeriodSummary& summary() const { return summary_; }

private:
    int glYear_, glPeriod_;
    db::Statement allWarehouses_, oneWarehouse_;
    double opening_ = 0;
    std::vector<PeriodMovement> rows_;
    PeriodSummary summary_;
};

}  // namespace inventory
