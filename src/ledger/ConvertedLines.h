#pragma once
// The lines of a voucher written in a party's currency (a vendor's invoice, a customer's
// opening balance): each amount converted into the company's currency, and what the
// conversions add beyond the amounts themselves, which the currency's exchange gain-and-loss
// account takes, so that the voucher balances while the party's own account carries the
// amounts unconverted.

#include <cstdint>
#include <vector>

#include "core/ExchangeConversion.h"
#include "ledger/JVWriter.h"

namespace ledger {

class ConvertedLines {
public:
    // Lines are appended to `lines`; `rate` as the posting rule reads it (0 or 1: none).
    ConvertedLines(std::vector<JVLine>& lines, double rate) : lines_(lines), conversion_(rate) {}

    // Appends `line` with `amount`, in the party's currency, converted. MoneyOverflow when the
    // amount or its conversion is beyond the accepted range.
    void add(JVLine line, db::Money amount);

    // The amounts added, unconverted, and what their conversion changed.
    db::Money total() const { return total_; }
    db::Money difference() const { return difference_; }

    // Closes the voucher: the party's account takes minus the total, unconverted, and the
    // exchange account minus the difference when there is one; both numbered on from the
    // last line (or left to their place when the lines carry no numbers).
    void close(int64_t partyAccount, int64_t exchangeAccount);

private:
    std::vector<JVLine>& lines_;
    core::ExchangeConversion conversion_;
    db::Money total_, difference_;
};

}  // namespace ledger
