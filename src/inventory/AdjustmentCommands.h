#pragma once
// What the adjustment windows do to stored documents, without windows: number a new document,
// find where a new opening stock document starts, and delete an opening stock document.

#include <QDate>

#include <cstdint>

#include "platform/db/Database.h"

namespace inventory {

// A new adjustment's identifier from `ItemCtl.NextInvAdjustmentID`, taken at once and outside
// the document's own save (an abandoned document uses it up); an empty counter gives 0, so 0
// is a document like any other.
int64_t takeAdjustmentId(db::Database& db);

// Where a new opening stock document starts: the period before the company's working period
// (the default period minus one, the month before today without one), in the default year
// (the year of the month before today without one), dated on that period's last day.
struct OpeningStockStart {
    int GLYear = 0;
    int GLPeriod = 0;
    QDate AdjDate;
};
OpeningStockStart openingStockStart(int defaultPeriodYYYY, int defaultPeriodPP, const QDate& today);

// Removes an unposted opening stock document with its lines, in one transaction that first
// re-reads it: a posted one is refused with the user's message (its stock and history stay
// tied to it), one that is gone or deleted meanwhile gives a DbError of kind Deleted.
void deleteOpeningStock(db::Database& db, int64_t adjustmentId);

}  // namespace inventory
