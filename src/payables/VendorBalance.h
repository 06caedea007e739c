#pragma once
// The vendors' running balances in `VBalance`, in each vendor's own currency, positive when
// the firm owes the vendor. Every posting that changes what a vendor is owed goes through
// here, inside its own transaction: invoices and opening payables add their amount, payments
// and purchase returns subtract theirs.
//
// A run over many documents gathers its changes with add() and writes them once per vendor
// with write(); a single document calls the static add().

#include <cstdint>

#include "core/RunningBalances.h"

namespace payables {

class VendorBalance : public core::RunningBalances {
public:
    explicit VendorBalance(db::Database& db);
    using core::RunningBalances::add;

    // One vendor's balance changed at once.
    static void add(db::Database& db, int64_t vendorId, db::Money amount);
    // The vendor's balance (0 without a row).
    static db::Money of(db::Database& db, int64_t vendorId);
};

}  // namespace payables
