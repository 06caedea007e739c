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
// in memory at every line stored, change of customer and save, so the header always agrees
// with its lines.

#include <QString>

#include <optional>
#include <vector>

#include "receivables/InvoiceTotals.h"

namespace db {
class Dataset;
class Query;
class Record;
}  // namespace db

namespace sales {

// The shipment's own words for a fourth tax letter.
QString tooManyTaxesMessage();

// The line query's fields beside its columns: the item's number, description, tax letters and
// lot weight looked up in `items` (rows of `Item` by `ItemID`), the lot count `QtyLotCalc` and
// the amount `ExtAmount`.
void addLineFields(db::Query& lines, db::Query& items);

// The lot count and amount of a line record carrying `UnitWgtGross`.
double lotCount(const db::Record& line);
std::optional<db::Money> lineAmount(const db::Record& line);

struct ShipmentFigures {
    receivables::TaxBuckets buckets;
    db::Money tax1, tax2, orderAmount;
};

// The header's tax letters and rates.
receivables::DocumentTaxes shipmentTaxes(const db::Dataset& header);
// The figures of every line of `lines` as they stand in memory (the line being edited
// included). receivables::TooManyTaxes for a fourth letter; MoneyOverflow beyond money.
ShipmentFigures shipmentFigures(const db::Dataset& lines, const receivables::DocumentTaxes& taxes);
// The figures as the header holds them: its stored buckets with the taxes on them (an opened
// shipment's taxes line, before any line changes).
ShipmentFigures storedFigures(const db::Dataset& header);
// Writes the buckets and `OrderAmount` into the header (which is being edited).
void storeFigures(db::Dataset& header, const ShipmentFigures& figures);
// The taxes line under the grid: each tax that is not 0 with its description.
QString taxesText(const db::Dataset& header, const ShipmentFigures& figures);

}  // namespace sales
