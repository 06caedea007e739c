#pragma once
// What an invoice (and the sales order, shipment and return) keeps about its taxes: up to three
// buckets, each the sum of the amounts of the lines carrying one tax letter, and the two taxes
// computed from them. The header stores the buckets in `TaxableAmtCode1..3` and
// `TaxableAmount1..3`.

#include <QString>

#include <array>
#include <stdexcept>

#include "platform/db/Money.h"

namespace receivables {

// A fourth tax letter on one document.
class TooManyTaxes : public std::runtime_error {
public:
    TooManyTaxes();
    static QString message();
};

struct TaxBucket {
    QString letter;  // empty: the bucket is free
    db::Money amount;
};

class TaxBuckets {
public:
    std::array<TaxBucket, 3> buckets;

    // Adds a signed amount to the bucket of `letter` (compared as exact text); a bucket whose
    // amount comes back to exactly 0 frees its letter. A new letter takes the first free
    // bucket with the amount as it comes (also 0). TooManyTaxes when all three are in use;
    // MoneyOverflow when a sum leaves 64 bits. Nothing changes when it throws.
    void add(const QString& letter, db::Money amount);
    // A line's letters ("PQ") each take the line's amount.
    void addLine(const QString& letters, db::Money amount);

    // A rate in percent applied to the bucket of `code`, rounded half away from zero to cents;
    // 0 when no bucket has that letter.
    db::Money taxOn(const QString& code, double ratePercent) const;

    // The tax summary: "<description>: <tax>     " for a first tax not 0, then
    // "<description>: <tax>" for a second tax not 0.
    static QString label(const QString& description1, db::Money tax1, const QString& description2, db::Money tax2);
};

}  // namespace receivables
