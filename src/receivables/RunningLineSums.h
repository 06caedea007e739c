#pragma once
// The sums of a document's lines kept as the lines are typed: the lines before the one being
// entered are summed once, in their order, and stay summed while none of them changes, so
// storing a new line at the end adds that one line (a line costs the same at line 10 and line
// 5,000). A line changed, inserted or removed before the summed ones, or the lines read again,
// sums them again from the first.

#include <functional>

#include "platform/db/Dataset.h"
#include "receivables/InvoiceTotals.h"

namespace receivables {

// The lines' part of the totals, gathered line by line in the lines' order (the buckets free and
// take letters in that order).
struct LineSums {
    TaxBuckets buckets;
    db::Money lines;
    // TooManyTaxes for a fourth letter; MoneyOverflow when a sum leaves 64 bits. Nothing
    // changes when it throws.
    void add(const TaxedLine& line);
    InvoiceTotals totals(const DocumentTaxes& taxes, db::Money shippingCost, db::Money paidAndSettled = {}) const;
};

class RunningLineSums : private db::DatasetListener {
public:
    using TaxedOf = std::function<TaxedLine(const db::Record&)>;
    // `alsoFollow`: a dataset the lines' amounts are read from (the items): when it is read
    // again the lines are summed again.
    RunningLineSums(db::Dataset& lines, TaxedOf taxedOf, db::Dataset* alsoFollow = nullptr);
    ~RunningLineSums() override;
    RunningLineSums(const RunningLineSums&) = delete;
    RunningLineSums& operator=(const RunningLineSums&) = delete;

    // Every line as it stands, the one being edited as typed. TooManyTaxes / MoneyOverflow
    // as invoiceTotals() throws them.
    LineSums sums();

private:
    void forget()
    {
        counted_ = 0;
        summed_ = LineSums();
    }
    void datasetReset(db::Dataset&) override { forget(); }
    void rowInserted(db::Dataset& ds, int row) override { changedAt(ds, row); }
    void rowRemoved(db::Dataset& ds, int row) override { changedAt(ds, row); }
    void rowChanged(db::Dataset& ds, int row) override { changedAt(ds, row); }
    void datasetDestroyed(db::Dataset& ds) override;
    void changedAt(db::Dataset& ds, int row)
    {
        if (&ds != lines_ || row < counted_) forget();
    }

    db::Dataset* lines_;
    db::Dataset* follow_;
    TaxedOf taxedOf_;
    int counted_ = 0;  // lines [0, counted_) are in summed_
    LineSums summed_;
};

}  // namespace receivables
