#pragma once
// Lots shown where they act. An item whose unit gross weight is above 0 and not 1 is sold by
// lots of that weight: a line's quantity stays in the stock unit, its price is the price of one
// lot, and its amount is the lot count (quantity / weight) times that price. The line grids of
// orders, shipments and invoices show the lot count ("ZK") and name the price a lot's while
// the current line's item is sold so.

#include <QString>

namespace db {
class Query;
}

namespace ui {
class DatasetModel;
}

namespace receivables {

// The calculated field "QtyLotCalc": the line's `quantity` in lots of its item's weight (the
// lines' "UnitWgtGross" lookup field), the quantity itself when the item has no lot weight.
void addLotCountField(db::Query& lines, const QString& quantity);
// The read-only lot column over "QtyLotCalc"; its index.
int addLotColumn(ui::DatasetModel& model);
// Keeps the caption of `priceColumn` as it is, with "/ZK" after it while the current line's
// item is priced per lot.
void captionPricePerLot(ui::DatasetModel& model, int priceColumn);

}  // namespace receivables
