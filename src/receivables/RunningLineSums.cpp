/*
 * Keeps a document's line sums current while lines are typed: LineSums folds each line's amount
 * into the tax buckets and the lines total and turns them into invoice totals. RunningLineSums
 * listens to the lines dataset, and optionally one more, and caches the sums of the stored lines
 * before the edited row, dropping the cache when an earlier row or the followed dataset changes.
 */
#include "receivables/RunningLineSums.h"

namespace receivables {

void LineSums::add(const TaxedLine& line)
{
    if (!line.amount) return;
    // Works on a copy, so a throw from the buckets or from the money sum leaves both fields as
    // they were.
    TaxBuckets next = buckets;
    next.addLine(line.taxCodes, *line.amount);
    lines = lines + *line.amount;
    buckets = std::move(next);
}

InvoiceTotals LineSums::totals(const DocumentTaxes& taxes, db::Money shippingCost, db::Money paidAndSettled) const
{
    InvoiceTotals t;
    t.buckets = buckets;
    t.lines = lines;
    t.tax1 = t.buckets.taxOn(taxes.code1, taxes.rate1);
    t.tax2 = t.buckets.taxOn(taxes.code2, taxes.rate2);
    t.invoiceAmount = t.lines + t.tax1 + t.tax2 + shippingCost;
    t.owing = t.invoiceAmount - paidAndSettled;
    return t;
}

RunningLineSums::RunningLineSums(db::Dataset& lines, TaxedOf taxedOf, db::Dataset* alsoFollow)
    : lines_(&lines), follow_(alsoFollow), taxedOf_(std::move(taxedOf))
{
    lines_->addListener(this);
    if (follow_) follow_->addListener(this);
}

RunningLineSums::~RunningLineSums()
{
    if (lines_) lines_->removeListener(this);
    if (follow_) follow_->removeListener(this);
}

void RunningLineSums::datasetDestroyed(db::Dataset& ds)
{
    if (&ds == lines_) lines_ = nullptr;
    if (&ds == follow_) follow_ = nullptr;
    forget();
}

LineSums RunningLineSums::sums()
{
    if (!lines_ || !lines_->isActive()) return {};
    const int rows = lines_->recordCount();
    // The line being edited is not stored yet: it is added to the sums, never kept in them.
    const int stored = lines_->isEditing() && lines_->currentRow() >= 0 ? lines_->currentRow() : rows;
    // If 10 rows were counted and row 4 is now being edited, stored is 4, so the rows are summed
    // again from row 0.
    if (counted_ > stored) forget();
    while (counted_ < stored) {
        summed_.add(taxedOf_(lines_->record(counted_)));  // throws before counting the line
        ++counted_;
    }
    LineSums all = summed_;
    for (int row = stored; row < rows; ++row) all.add(taxedOf_(lines_->record(row)));
    return all;
}

}  // namespace receivables
