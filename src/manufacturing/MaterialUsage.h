#pragma once
// What production receipts consumed set against what the products' bills of materials call
// for at today's costs: per receipt or per made item (over the chosen receipts), each material
// and resource line with its standard, actual and variance amounts, and the totals. And the
// receipts' own stored lines for the detail report. Reads only.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

#include "platform/db/Money.h"

namespace db {
class Database;
}

namespace manufacturing {

struct ProductionReceiptSelection;

// Standard, actual and their difference.
struct UsageAmounts {
    db::Money standard, actual, variance;
    UsageAmounts& operator+=(const UsageAmounts& o);
};

struct MaterialUsageLine {
    QString itemNo, description;
    bool hasStandard = false;
    db::Money unitCost;  // the material's cost per unit of product
    double standardQty = 0;
    bool hasActual = false;
    double actualQty = 0;
    UsageAmounts subtotal;
};

struct ResourceUsageLine {
    QString task, resourceName;
    db::Money costPerHour;
    bool hasStandard = false;
    double standardHoursPerBatch = 0;
    std::optional<double> standardHours;  // none when nothing was made in batches
    bool hasActual = false;
    std::optional<double> actualHoursPerBatch;
    double actualHours = 0;
    UsageAmounts cost;
};

struct UsageSection {
    int itemId = 0;
    QString itemNo, description;
    double batches = 0;    // QtyReceived (summed per item)
    double qtyMixing = 0;  // the quantity produced (summed per item)
    QDate receiptDate;     // one receipt only
    QString mfgOrderNo, receiptNo;
    std::vector<MaterialUsageLine> materials;
    std::vector<ResourceUsageLine> resources;
    UsageAmounts materialTotal, resourceTotal, itemTotal;
    // The item totals per unit produced; none when nothing was produced.
    std::optional<UsageAmounts> perUnit;
};

// One section per chosen receipt, by receipt number and date.
std::vector<UsageSection> usageByReceipt(db::Database& db, const ProductionReceiptSelection& selection);
// One section per made item of the chosen receipts, by item number.
std::vector<UsageSection> usageByItem(db::Database& db, const ProductionReceiptSelection& selection);

// The detail report's lines: what one receipt stored.
struct StoredMaterialLine {
    QString itemNo, description;
    double qtyFormula = 0;  // percent, as stored
    double qtyUsed = 0;
    db::Money unitCost, unitFormulaPrice, amount;  // amount: the line's UnitPrice
};
struct StoredResourceLine {
    QString task, resourceName;
    db::Money costPerHour;
    double hoursUsed = 0;
    db::Money amount;  // hours times the hourly cost, in cents
};
struct StoredUsage {
    UsageSection receipt;                       // its header fields; no standard lines
    std::vector<StoredMaterialLine> materials;  // formula and other materials, by material
    std::vector<StoredResourceLine> resources;  // by line
    db::Money materialTotal, resourceTotal, itemTotal;
    std::optional<db::Money> perUnit;
};
std::vector<StoredUsage> storedUsageByReceipt(db::Database& db, const ProductionReceiptSelection& selection);

}  // namespace manufacturing
