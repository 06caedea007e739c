#include "purchasing/ReceiptRules.h"

#include <cmath>

#include "core/SharedRoutines.h"
#include "platform/db/DatasetField.h"
#include "platform/db/RowWriter.h"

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
    constexpr int64_t RawPerCent = db::Money::Scale / 100;
    const long double cents = core::RoundIt(static_cast<long double>(db::variantToDouble(qtyReceived)) *
                                            static_cast<long double>(db::variantToMoney(unitCost).raw()) / RawPerCent);
    if (!std::isfinite(cents) || std::fabs(cents) * RawPerCent > static_cast<long double>(db::Money::LimitRaw))
        return {};
    return db::moneyValue(db::Money::fromRaw(static_cast<int64_t>(cents) * RawPerCent));
}

}  // namespace purchasing
