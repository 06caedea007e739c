/*
 * Works out the price a sales line starts from: the price list's row for the item when there is
 * one, else the item's cost chosen by its type's costing method. It also converts a price into the
 * customer's currency by dividing by the exchange rate, rounding to Money's scale and refusing
 * results past its limit.
 */
#include "receivables/SellingPrice.h"

#include <cmath>

#include "core/SharedRoutines.h"
#include "platform/db/Database.h"

namespace receivables {

db::Money itemUnitCost(db::Database& db, const QVariant& itemId)
{
    if (itemId.isNull()) return {};
    auto st = db.prepare(
        "SELECT CASE WHEN IT.CostingMethod = 1 THEN I.WgtAvgCost ELSE I.StandardCost END AS UnitCost"
        " FROM Item I JOIN ItemType IT ON IT.ItemTypeID = I.ItemTypeID WHERE I.ItemID = :ItemID");
    st.bind(":ItemID", itemId);
    // No row (no such item, or the item's type is missing from the join) and a NULL cost both give
    // 0.
    return st.step() && !st.isNull(0) ? st.getMoney(0) : db::Money();
}

std::optional<db::Money> priceListPrice(db::Database& db, const QVariant& priceListId, const QVariant& itemId)
{
    if (priceListId.isNull() || itemId.isNull()) return std::nullopt;
    auto st = db.prepare("SELECT UnitPrice FROM Price WHERE PriceListID = :PriceListID AND ItemID = :ItemID");
    st.bind(":PriceListID", priceListId);
    st.bind(":ItemID", itemId);
    if (!st.step()) return std::nullopt;
    // A row whose UnitPrice is NULL still counts as listed, so defaultSellingPrice returns 0 for
    // it and never falls back to the item's cost.
    return st.isNull(0) ? db::Money() : st.getMoney(0);
}

db::Money defaultSellingPrice(db::Database& db, const QVariant& priceListId, const QVariant& itemId)
{
    if (const std::optional<db::Money> listed = priceListPrice(db, priceListId, itemId)) return *listed;
    return itemUnitCost(db, itemId);
}

bool offersConversion(double rate)
{
    // Both windows are ±0.000001 wide: a rate of 0.9999995 counts as 1, so no conversion is
    // offered.
    const bool nearZero = rate < 0.000001 && rate > -0.000001;
    const bool nearOne = rate < 1.000001 && rate > 0.999999;
    return !nearZero && !nearOne;
}

QString conversionQuestion(const QString& itemDescription, double rate, const QString& rateCaption)
{
    return QStringLiteral("Konversi '") + itemDescription + QStringLiteral("'") +
           QStringLiteral(" default harga satuan ke mata uang konsumen?") + QStringLiteral("\r") + QStringLiteral("(") +
           rateCaption + QLatin1Char(' ') + QString::number(rate, 'g', 15) + QStringLiteral(")");
}

db::Money convertedPrice(db::Money price, double rate)
{
    const long double units = static_cast<long double>(price.raw()) / db::Money::Scale;
    const long double rounded = core::RoundIt(units / rate * db::Money::Scale);
    // The negated <= makes a NaN or infinite quotient throw too, for example from a rate of 0,
    // instead of being cast to an integer.
    if (!(std::fabs(rounded) <= static_cast<long double>(db::Money::LimitRaw))) throw db::MoneyOverflow();
    return db::Money::fromRaw(static_cast<int64_t>(rounded));
}

}  // namespace receivables
