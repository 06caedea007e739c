#pragma once
// Converting an amount in a vendor's or customer's currency into the company's: the rate times the amount,
// rounded half away from zero to cents. Every posting and report in another currency
// converts through here.

#include "platform/db/Money.h"

namespace core {

class ExchangeConversion {
public:
    enum class Rule {
        // Postings: a rate of exactly 0 or exactly 1 means no conversion.
        Posting,
        // The reports' domestic amounts: a rate of 0 or less means none; a rate of 1 converts
        // too, which rounds the amount to cents.
        Report,
    };

    explicit ExchangeConversion(double rate, Rule rule = Rule::Posting) : rate_(rate), rule_(rule) {}

    double rate() const { return rate_; }
    // Whether convert() changes amounts at all.
    bool converts() const;
    // The amount in the company's currency; MoneyOverflow beyond what money holds.
    db::Money convert(db::Money foreign) const;

private:
    double rate_;
    Rule rule_;
};

}  // namespace core
