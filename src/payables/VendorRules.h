#pragma once
// The rules of the vendor record that do not need a window: the numbers a new vendor takes
// from the counter row VendCtl and the currency test.

#include <QString>
#include <QVariant>

#include <cstdint>

#include "core/MasterNumbering.h"

namespace db {
class Database;
}

namespace payables {

// A new vendor's number and identifier from VendCtl (see core::takeMasterNumbers).
core::MasterNumbers takeVendorNumbers(db::Database& db);
// The identifier alone, for a vendor whose numbering failed when it was opened; throws.
int64_t takeVendorId(db::Database& db);

// Whether any payables invoice row names the vendor (opening balances, unposted and deleted
// ones included): its currency can no longer change.
bool vendorHasInvoices(db::Database& db, const QVariant& vendorId);

}  // namespace payables
