#pragma once
// The sums of a voucher's lines, checked against the range of amounts the program accepts:
// no line and neither side may go beyond it, so a voucher that passes can be posted and
// totalled without any sum wrapping.

#include <QString>

#include "platform/db/Money.h"

namespace ledger {

class VoucherSums {
public:
    void add(db::Money amount);

    // Debits (positive) and credits (negative); meaningful only while !overflow().
    db::Money debits() const { return debits_; }
    db::Money credits() const { return credits_; }
    db::Money balance() const { return debits_ + credits_; }
    // A line, or the sum of one side, is beyond the accepted range.
    bool overflow() const { return overflow_; }

private:
    db::Money debits_, credits_;
    bool overflow_ = false;
};

// The accepted range's bound as the messages show it.
QString amountLimitText();
// Why a voucher with such sums is refused where it is saved or written.
QString voucherOverflowMessage();

}  // namespace ledger
