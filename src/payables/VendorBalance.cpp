/*
 * Ties the shared running-balance store to the `VBalance` table, keyed by `VendorID`, with the two
 * overflow messages. Each static helper builds a short-lived instance for a single call on one
 * vendor.
 */
#include "payables/VendorBalance.h"

namespace payables {

VendorBalance::VendorBalance(db::Database& db)
    : core::RunningBalances(db, "VBalance", "VendorID", "Saldo supplier melebihi batas jumlah yang dapat disimpan.",
                            QStringLiteral("saldo suppliernya melebihi batas jumlah yang dapat disimpan"))
{}

void VendorBalance::add(db::Database& db, int64_t vendorId, db::Money amount)
{
    // The instance lives only for this statement, so this change is written at once rather than
    // gathered for a later `write()`.
    VendorBalance(db).addNow(vendorId, amount);
}

db::Money VendorBalance::of(db::Database& db, int64_t vendorId)
{
    return VendorBalance(db).RunningBalances::of(vendorId);
}

}  // namespace payables
