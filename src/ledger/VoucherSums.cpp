#include "ledger/VoucherSums.h"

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

QString voucherOverflowMessage()
{
    return QStringLiteral("Jumlah Debit atau Kredit jurnal melebihi batas yang dapat dicatat "
                          "(100.000.000.000.000).");
}

}  // namespace ledger
