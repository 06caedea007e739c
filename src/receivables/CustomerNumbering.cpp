/*
 * Takes a new customer's number and identifier from the CustCtl counters and turns a missing
 * identifier into a Busy DbError.
 */
#include "receivables/CustomerNumbering.h"

#include "core/MasterNumbering.h"
#include "platform/db/DbError.h"

namespace receivables {

CustomerNumbers takeCustomerNumbers(db::Database& db)
{
    const core::MasterNumbers taken = core::takeMasterNumbers(db, "CustCtl", "NextCustomerNo", "NextCustomerID");
    // An empty `id` means the counter row could not be taken, so no numbers are returned at all.
    if (!taken.id)
        throw db::DbError(db::DbErrorKind::Busy,
                          "Nomor konsumen baru tidak dapat diambil: data nomor sedang dipakai pengguna lain.\r"
                          "Coba lagi sebentar.");
    return {taken.number, *taken.id};
}

}  // namespace receivables
