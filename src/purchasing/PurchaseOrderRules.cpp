/*
 * Implements the order rules that need no window. Both numbers are taken inside one transaction,
 * statuses are checked against the receipt count, a line's back-order quantity is computed, and
 * the database is asked for a posted receipt.
 */
#include "purchasing/PurchaseOrderRules.h"

#include <cmath>

#include "core/SharedRoutines.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetField.h"
#include "platform/db/RowWriter.h"

namespace purchasing {

PurchaseOrderNumbers takePurchaseOrderNumbers(db::Database& db)
{
    db::Transaction tx(db);
    PurchaseOrderNumbers taken;
    // The lambda turns a stored 0 into 1, so the first order gets id 1.
    taken.orderId =
        db::takeCounter(db, "ItemCtl", "NextPurchaseOrderID", [](int64_t v) { return v == 0 ? int64_t(1) : v; });
    taken.orderNo =
        QString::number(db::takeCounter(db, "ItemCtl", "NextPurchaseOrderNo", db::restartOutside(10001, 10000000)));
    tx.commit();
    return taken;
}

QString statusRefusal(int status, int numberOfReceipts)
{
    // Refuses only when receipts exist and the status is Work Sheet or Cancelled.
    if (numberOfReceipts <= 0 || (status != WorkSheet && status != Cancelled)) return {};
    return QStringLiteral("Status tidak bisa diubah '") + core::OrderStatusName(status) + QStringLiteral("'") +
           QStringLiteral("...") + QStringLiteral("\r") + QStringLiteral("Penerimaan item telah dilakukan");
}

std::optional<double> backOrderQty(const BackOrderInput& in)
{
    if (in.numberOfReceipts < 1 || in.orderStatus != OnOrder || in.lineCompleted) return std::nullopt;
    const double left = db::variantToDouble(in.qtyOrdered) - db::variantToDouble(in.qtyReceived);
    // Example: 0.125 left gives 12.5, which rounds to the even 12, so 0.12.
    const double q = std::nearbyint(left * 100) / 100;  // the default rounding mode: ties to even
    // A tiny threshold is used so rounding noise does not count as a quantity still to come.
    if (q > 0.0000001 && in.hasPostedReceipt) return q;
    return std::nullopt;
}

bool hasPostedReceipt(db::Database& db, int64_t orderId)
{
    auto st = db.prepare("SELECT 1 FROM IReceipt WHERE OrderID = :OrderID AND Posted = 1 LIMIT 1");
    st.bind(":OrderID", QVariant(qlonglong(orderId)));
    // True only when the query returns a row.
    return st.step();
}

}  // namespace purchasing
