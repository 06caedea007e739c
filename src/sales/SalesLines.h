#pragma once
// What the lines of every sales document (a shipment, a sales order) show, and the figures its
// header keeps from them, without widgets: the three taxable buckets (`TaxableAmtCode1..3`, `TaxableAmount1..3`), the
// two taxes the header's rates give on their letters' buckets, and `OrderAmount`, the lines
// plus the two taxes. They are worked out again from the lines in memory whenever a line is
// stored or deleted, the customer changes and the document is saved, so the header always
// agrees with its lines.

#include <QString>

#include <functional>
#include <optional>

#include "receivables/InvoiceTotals.h"

namespace db {
class Dataset;
class Query;
class Record;
}  // namespace db

namespace sales {

struct SalesFigures {
    receivables::TaxBuckets buckets;
    db::Money tax1, tax2, orderAmount;
};

// The header's tax letters and rates.
receivables::DocumentTaxes documentTaxes(const db::Dataset& header);
// The amount of a line record (empty while it has none).
using LineAmount = std::function<std::optional<db::Money>(const db::Record&)>;

// The line query's fields beside its columns: the item's number, description and tax letters
// looked up in `items` (rows of `Item` by `ItemID`), the amount `ExtAmount`, and the unit
// price shown with up to five decimals.
void addSalesLineFields(db::Query& lines, db::Query& items, LineAmount amount);

// The figures of every line of `lines` as they stand in memory (the line being edited
// included); a line without an amount holds its letters' buckets with 0 where
// `amountlessTakesBucket`, else it is left out. receivables::TooManyTaxes for a fourth letter;
// MoneyOverflow beyond money.
SalesFigures linesFigures(const db::Dataset& lines, const receivables::DocumentTaxes& taxes, const LineAmount& amount,
                          bool amountlessTakesBucket);
// The figures as the header holds them: its stored buckets with the taxes on them (an opened
// document's taxes line, before any line changes).
SalesFigures storedFigures(const db::Dataset& header, const QString& totalField = QStringLiteral("OrderAmount"));
// Writes the buckets and the total (`OrderAmount`, a return's `ReturnAmount`) into the header
// (which is being edited).
void storeFigures(db::Dataset& header, const SalesFigures& figures,
                  const QString& totalField = QStringLiteral("OrderAmount"));
// The taxes line under the grid: each tax that is not 0 with its description.
QString taxesText(const db::Dataset& header, const SalesFigures& figures);

// The documents' own words for a fourth tax letter.
QString tooManyTaxesMessage();

}  // namespace sales
