#pragma once
// An invoice's figures recomputed from its lines as they stand (in memory while it is edited):
// the tax buckets, the two taxes, `InvoiceAmount` = the line amounts + tax 1 + tax 2 + the
// shipping cost, and `Owing` = `InvoiceAmount` − paid − discount taken − written off. Recomputing
// after every line change, and again at the save, keeps the header in step with its lines
// whatever was changed or typed; a line that would bring a fourth tax letter is refused
// (TooManyTaxes) before it enters. Sales orders, shipments and returns total the same way.

#include <QString>

#include <optional>
#include <vector>

#include "receivables/TaxBuckets.h"

namespace receivables {

struct TaxedLine {
    QString taxCodes;                 // the line's letters ("PQ")
    std::optional<db::Money> amount;  // empty: no quantity or price yet
};

struct DocumentTaxes {
    QString code1;
    double rate1 = 0;
    QString code2;
    double rate2 = 0;
};

struct InvoiceTotals {
    TaxBuckets buckets;
    db::Money lines, tax1, tax2, invoiceAmount, owing;
};

// TooManyTaxes for a fourth letter; MoneyOverflow when a sum leaves 64 bits.
InvoiceTotals invoiceTotals(const std::vector<TaxedLine>& lines, const DocumentTaxes& taxes, db::Money shippingCost,
                            db::Money paidAndSettled = {});

}  // namespace receivables
