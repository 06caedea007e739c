#pragma once
// The vendors' running balances in `VBalance`, in each vendor's own currency, positive when
// the firm owes the vendor. Every posting that changes what a vendor is owed goes through
// here, inside its own transaction: invoices and opening payables add their amount, payments
// and purchase returns subtract theirs. A vendor's row is created by the first amount.
//
// A run over many documents gathers its changes with add() and writes them once per vendor
// with write(); a single document calls the static add().

#include <QVariant>

#include <cstdint>
#include <map>

#include "platform/db/Database.h"

namespace payables {

class VendorBalance {
public:
    explicit VendorBalance(db::Database& db) : db_(db) {}

    // Adds a signed amount to the vendor's change; MoneyOverflow beyond what money holds.
    void add(int64_t vendorId, db::Money amount);
    // Writes the gathered changes (one statement per vendor) and forgets them. A balance that
    // would leave the accepted range of amounts fails the write (DbError), so the caller's
    // transaction rolls back.
    void write();
    bool empty() const { return changes_.empty(); }

    // One vendor's balance changed at once.
    static void add(db::Database& db, int64_t vendorId, db::Money amount);
    // The vendor's balance (0 without a row).
    static db::Money of(db::Database& db, int64_t vendorId);

private:
    db::Database& db_;
    std::map<int64_t, db::Money> changes_;
};

}  // namespace payables
