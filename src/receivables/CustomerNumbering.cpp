#include "receivables/CustomerNumbering.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/RowWriter.h"

namespace receivables {

CustomerNumbers takeCustomerNumbers(db::Database& db)
{
    try {
        db::Transaction tx(db);
        CustomerNumbers taken;
        taken.customerNo =
            QString::number(db::takeCounter(db, "CustCtl", "NextCustomerNo", db::restartOutside(1001, 10000000)));
        taken.customerId =
            db::takeCounter(db, "CustCtl", "NextCustomerID", [](int64_t v) { return v == 0 ? int64_t(10000) : v; });
        tx.commit();
        return taken;
    } catch (const db::DbError& e) {
        if (e.kind() != db::DbErrorKind::Busy) throw;
        throw db::DbError(db::DbErrorKind::Busy,
                          "Nomor konsumen baru tidak dapat diambil: data nomor sedang dipakai pengguna lain.\r"
                          "Coba lagi sebentar.");
    }
}

}  // namespace receivables
