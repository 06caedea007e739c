#pragma once
// The lines of a shipment and the figures the header keeps from them, without widgets.
//
// A line's quantity is a weight in the item's stock unit and its price is the price of one
// lot (one unit weighing the item's `UnitWgtGross`): the lot count is the quantity divided by
// that weight (the quantity itself without a weight) and the amount is the lot count times
// the price, in whole cents (the sales line amount shared with invoices). Each of the line's
// tax letters takes its whole amount into the header's three taxable buckets; the two taxes
// are the header's rates on their letters' buckets, and `OrderAmount` is the lines plus the
// two taxes (the shipping cost stays apart). The figures are worked out again from the lines
// in memory at every line stored, change of customer and save (SalesLines.h).

#include <QString>

#include <optional>
#include <vector>

#include "sales/SalesLines.h"

namespace db {
class Dataset;
class Query;
class Record;
}  // namespace db

namespace sales {

// The quantity column of shipment lines; the lines of a sales return, priced the same way,
// keep theirs in `QtyReturn`.
inline const QString ShippedQuantity = QStringLiteral("QtyShipped");

// The line query's fields beside its columns: those of every sales line (SalesLines.h), the
// item's lot weight looked up in `items` and the lot count `QtyLotCalc`.
void addLineFields(db::Query& lines, db::Query& items, const QString& quantity = ShippedQuantity);

// The lot count and amount of a line record carrying `UnitWgtGross`.
double lotCount(const db::Record& line, const QString& quantity = ShippedQuantity);
std::optional<db::Money> lineAmount(const db::Record& line, const QString& quantity = ShippedQuantity);

// The figures of every line of `lines` as they stand in memory (the line being edited
// included). receivables::TooManyTaxes for a fourth letter; MoneyOverflow beyond money.
SalesFigures shipmentFigures(const db::Dataset& lines, const receivables::DocumentTaxes& taxes,
                             const QString& quantity = ShippedQuantity);

}  // namespace sales
