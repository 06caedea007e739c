#pragma once
// The physical count without windows. The count lines of `ICount` are its only state: starting
// freezes the system quantity of every live item of a stocked type per warehouse, the user types
// the counted quantities into the list, and applying the variances turns each warehouse's
// differences into one unposted adjustment ("Physical Count") and removes the warehouse's
// lines. The adjustments reach stock only through the adjustment posting.
//
// Start, delete and apply each run in one transaction: a failure leaves the previous count
// (with its typed quantities), the adjustments and their counter as they were.
//
// A warehouse or item type of 0 means "not chosen": every live warehouse, every stocked type.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/db/Database.h"

namespace inventory {

class PhysicalCount {
public:
    explicit PhysicalCount(db::Database& db);

    // The variance a count line gives its adjustment line, to a thousandth: counted − system,
    // an empty count as 0; nothing when it rounds to 0.
    static std::optional<double> variance(std::optional<double> counted, double system);

    bool hasLines(int warehouseId = 0, int itemTypeId = 0) const;

    // ---- start
    // The question asked before a count of the selection is started again; empty when the
    // selection has no count lines.
    QString restartQuestion(int warehouseId, int itemTypeId) const;
    // Replaces the selection's count lines by a fresh line for every live item of a stocked
    // type (of `itemTypeId` when chosen) in the chosen warehouse or each live warehouse, its
    // system quantity the balance now (0 without a balance row). Returns the lines written.
    int start(int warehouseId, int itemTypeId, const QDateTime& now);

    // ---- delete
    // Removes the selection's lines (every line when nothing is chosen). Refuses with the
    // user's message when there is no line at all or none of the selection.
    int remove(int warehouseId, int itemTypeId);

    // ---- apply the variances
    // Refuses when there is nothing to apply: no count lines (`noCountAtAll` says which
    // refusal, as the dialog then closes) or none in the chosen warehouse.
    void checkApply(int warehouseId, bool* noCountAtAll = nullptr) const;
    // The warehouses whose lines are applied: the chosen one, else every live one by name.
    std::vector<int> warehouses(int warehouseId) const;
    // For each warehouse in turn: one adjustment holding the variances of its lines in count
    // order (none when no line differs), then all its count lines removed. `step` runs for
    // every count line read. Returns the adjustments created.
    std::vector<int64_t> applyVariances(int warehouseId, int glYear, int glPeriod, const QDate& date,
                                        const std::function<void(int warehouse, int line, int lines)>& step = {});

private:
    QString warehouseName(int warehouseId) const;
    QString typeName(int itemTypeId) const;

    db::Database& db_;
};

// The text of a count's own adjustments.
inline constexpr const char* PhysicalCountDescription = "Physical Count";

}  // namespace inventory
