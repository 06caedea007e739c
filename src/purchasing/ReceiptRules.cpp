/*
 * Takes the receipt numbers from the ItemCtl counters, works out a receipt line's amount in cents,
 * reads the open lines of the purchase order a receipt may name, and marks an unposted receipt
 * deleted after releasing what it held of its order. The two functions that write do so inside a
 * db::Transaction that is committed only at their end; openPurchaseOrder only reads.
 */
#include "purchasing/ReceiptRules.h"

#include <cmath>

#include "core/OrderLink.h"
#include "core/SharedRoutines.h"
#include "platform/db/Clock.h"
#include "platform/db/DatasetField.h"
#include "platform/db/RowWriter.h"
#include "platform/ui/Messages.h"

namespace purchasing {

ReceiptNumbers takeReceiptNumbers(db::Database& db)
{
    db::Transaction tx(db);
    ReceiptNumbers taken;
    taken.receiptId = db::takeCounter(db, "ItemCtl", "NextInvReceiptID", [](int64_t v) { return v; });
    taken.receiptNo =
        QString::number(db::takeCounter(db, "ItemCtl", "NextInvReceiptNo", db::restartOutside(1001, 10000000)));
    tx.commit();
    return taken;
}

QVariant receiptLineAmount(const QVariant& qtyReceived, const QVariant& unitCost)
{
    if (qtyReceived.isNull() || unitCost.isNull()) return {};
    // Raw units per cent: with Money in ten-thousandths this is 100. For example, quantity 2.5 at
    // 1.2345 (raw 12345) gives 2.5 × 12345 / 100 = 308.625 cents, rounded to 309, stored as raw
    // 30900, which is 3.09.
    constexpr int64_t RawPerCent = db::Money::Scale / 100;
    const long double cents = core::RoundIt(static_cast<long double>(db::variantToDouble(qtyReceived)) *
                                            static_cast<long double>(db::variantToMoney(unitCost).raw()) / RawPerCent);
    // Overflow gives an empty value rather than a throw, so a caller that has both inputs must
    // treat an empty result as overflow, as ReturnReader::read does.
    if (!std::isfinite(cents) || std::fabs(cents) * RawPerCent > static_cast<long double>(db::Money::LimitRaw))
        return {};
    return db::moneyValue(db::Money::fromRaw(static_cast<int64_t>(cents) * RawPerCent));
}

OpenPurchaseOrder openPurchaseOrder(db::Database& db, qint64 orderId, qint64 vendorId)
{
    // linkable() does the refusing; number, vendor and warehouse come from what it found.
    const core::LinkableOrder found = core::OrderLink(db, core::receiptOrderLink()).linkable(orderId, vendorId);
    OpenPurchaseOrder order;
    order.orderId = orderId;
    order.number = found.number;
    order.vendorId = found.partyId;
    order.warehouseId = found.place;
    auto lines = db.prepare(
        "SELECT Seq, VItemID, COALESCE(QtyOrdered, 0), COALESCE(QtyReceived, 0), UnitCost\n"
        "FROM POrdDet\n"
        "WHERE OrderID = :OrderID AND COALESCE(Completed, 0) = 0 AND VItemID IS NOT NULL\n"
        "ORDER BY Seq");
    lines.bind(":OrderID", static_cast<int64_t>(orderId));
    while (lines.step()) {
        // The query has already dropped completed lines and lines without a vendor item; here a
        // line with nothing left open is dropped as well.
        const double open = core::openQuantity(lines.getDouble(2), lines.getDouble(3));
        if (open <= 0) continue;
        order.lines.push_back(
            {lines.getInt(0), lines.getInt64(1), open, lines.isNull(4) ? QVariant() : db::moneyValue(lines.getMoney(4))});
    }
    return order;
}

void deleteReceipt(db::Database& db, int64_t receiptId)
{
    db::Transaction tx(db);
    auto read =
        db.prepare("SELECT ReceiptNo, COALESCE(Posted, 0) FROM IReceipt WHERE ReceiptID = :id AND DeletedAt IS NULL");
    read.bind(":id", receiptId);
    if (!read.step()) return;
    if (read.getBool(1))
        throw ui::InputError(QStringLiteral("Penerimaan '") + read.getText(0) +
                             QStringLiteral("' sudah diposting dan tidak dapat dihapus."));
    read.reset();
    // The order link is released inside the same transaction as the soft delete, so either both
    // happen or neither does.
    core::OrderLink(db, core::receiptOrderLink()).release(receiptId);
    auto del = db.prepare("UPDATE IReceipt SET DeletedAt = :now, UpdateNo = COALESCE(UpdateNo, 0) + 1\n"
                          "WHERE ReceiptID = :id AND DeletedAt IS NULL");
    del.bind(":now", db::Clock::instance().now()).bind(":id", receiptId).exec();
    tx.commit();
}

}  // namespace purchasing
