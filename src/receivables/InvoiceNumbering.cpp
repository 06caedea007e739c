#include "receivables/InvoiceNumbering.h"

#include "core/SharedRoutines.h"
#include "platform/db/Database.h"
#include "platform/db/RowWriter.h"

namespace receivables {

namespace {

int64_t fromOne(int64_t v) { return v == 0 ? 1 : v; }

// Below `low` or above 10,000,000 the number starts again at 10001.
std::function<int64_t(int64_t)> restartBelow(int64_t low)
{
    return [low](int64_t v) { return v < low || v > 10'000'000 ? 10001 : v; };
}

DocumentNumbers take(db::Database& db, const char* idColumn, const std::function<int64_t(int64_t)>& firstId,
                     const char* numberColumn, const std::function<int64_t(int64_t)>& restart)
{
    db::Transaction tx(db);
    DocumentNumbers taken;
    taken.id = db::takeCounter(db, "ARInvCtl", idColumn, firstId);
    taken.number = QString::number(db::takeCounter(db, "ARInvCtl", numberColumn, restart));
    tx.commit();
    return taken;
}

}  // namespace

DocumentNumbers InvoiceNumbering::takeInvoice(db::Database& db)
{
    return take(db, "NextInvoiceID", {}, "NextInvoiceNo", restartBelow(1001));
}

DocumentNumbers InvoiceNumbering::takeOrder(db::Database& db)
{
    return take(db, "NextOrderID", fromOne, "NextOrderNo", restartBelow(10001));
}

DocumentNumbers InvoiceNumbering::takeReturn(db::Database& db)
{
    return take(db, "NextReturnID", fromOne, "NextReturnNo", restartBelow(10001));
}

DocumentNumbers InvoiceNumbering::takeShipment(db::Database& db, const QDate& date)
{
    DocumentNumbers taken =
        take(db, "NextShipmentID", fromOne, "NextShipmentNo", [](int64_t v) { return v < 0 || v > 999 ? 1 : v; });
    taken.number = core::AddNol(taken.number.toInt()) + QString::number(date.month()) + QString::number(date.year());
    return taken;
}

}  // namespace receivables
