#include "ledger/VoucherSums.h"

#include "platform/ui/Formats.h"

namespace ledger {

void VoucherSums::add(db::Money amount)
{
    // Both the side and the line are within the range before the addition, so the addition
    // itself stays far inside 64 bits.
    if (overflow_) return;
    if (!amount.withinLimit()) {
        overflow_ = true;
        return;
    }
    db::Money& side = amount > db::Money() ? debits_ : credits_;
    side += amount;
    if (!side.withinLimit()) overflow_ = true;
}

QString amountLimitText() { return ui::formatMoney(db::Money::fromRaw(db::Money::LimitRaw), QStringLiteral("#,##0")); }

QString voucherOverflowMessage()
{
    return QStringLiteral("Total debit atau kredit melebihi batas yang diizinkan (%1).").arg(amountLimitText());
}

}  // namespace ledger
