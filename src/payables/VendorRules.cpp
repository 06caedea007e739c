/*
 * Vendor rules that need only the database: the counter row `VendCtl` hands out new vendor numbers
 * and ids, and a count of `APInv` rows decides whether a vendor's currency is frozen.
 */
#include "payables/VendorRules.h"

#include "platform/db/Database.h"

namespace payables {

int64_t takeVendorId(db::Database& db) { return core::takeMasterId(db, "VendCtl", "NextVendorID"); }

core::MasterNumbers takeVendorNumbers(db::Database& db)
{
    return core::takeMasterNumbers(db, "VendCtl", "NextVendorNo", "NextVendorID");
}

bool vendorHasInvoices(db::Database& db, const QVariant& vendorId)
{
    auto st = db.prepare("SELECT COUNT(*) FROM APInv\nWHERE VendorID=:VendorID");
    st.bind(":VendorID", vendorId);
    // A failed step or a count of 0 both give false.
    return st.step() && st.getInt64(0) > 0;
}

}  // namespace payables
