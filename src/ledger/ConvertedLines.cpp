/*
 * Collects converted voucher lines while summing the unconverted total and the conversion
 * difference. close then appends the balancing party line and exchange line.
 */
#include "ledger/ConvertedLines.h"

namespace ledger {

void ConvertedLines::add(JVLine line, db::Money amount)
{
    if (!amount.withinLimit()) throw db::MoneyOverflow();
    line.GLAmount = conversion_.convert(amount);
    total_ += amount;
    difference_ += line.GLAmount - amount;
    lines_.push_back(line);
}

void ConvertedLines::close(int64_t partyAccount, int64_t exchangeAccount)
{
    // Added lines continue from the last line's Seq. When that Seq is 0, the added lines also stay
    // 0.
    int seq = lines_.empty() ? 0 : lines_.back().Seq;
    const auto append = [&](int64_t account, db::Money amount) {
        JVLine line;
        line.Seq = seq > 0 ? ++seq : 0;
        line.GLAccountID = account;
        line.GLAmount = amount;
        lines_.push_back(line);
    };
    append(partyAccount, -total_);
    if (!difference_.isZero()) append(exchangeAccount, -difference_);
}

}  // namespace ledger
