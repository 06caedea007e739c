#pragma once
// The price a sales line (shipment, invoice, order, return) starts from when its item is chosen:
// the customer's price list's price for the item, else the item's cost; and the offer to bring
// that price into the customer's currency.

#include <QString>
#include <QVariant>

#include <optional>

#include "platform/db/Money.h"

namespace db {
class Database;
}

namespace receivables {

// The item's cost by its type's costing method: the weighted average cost for method 1, else
// the standard cost; 0 for an item without a type (or no item).
db::Money itemUnitCost(db::Database& db, const QVariant& itemId);

// The price of `itemId` in the price list `priceListId`; nothing without a list, an item or
// the list's row for it (a row without a price gives 0).
std::optional<db::Money> priceListPrice(db::Database& db, const QVariant& priceListId, const QVariant& itemId);
// The price of `itemId` in the price list `priceListId`; the item's cost when the customer has
// no price list, the item is empty, or the list holds no price for it.
db::Money defaultSellingPrice(db::Database& db, const QVariant& priceListId, const QVariant& itemId);

// A customer's exchange rate worth converting to: neither about 0 nor about 1.
bool offersConversion(double exchangeRate);
// The question asked before converting an item's default price; the invoice window words the
// rate's caption "Nilai tukar:", the other sales windows "Nilai tukar".
QString conversionQuestion(const QString& itemDescription, double exchangeRate,
                           const QString& rateCaption = QStringLiteral("Nilai tukar"));
// The price divided by the rate, to four decimals, halves away from zero.
db::Money convertedPrice(db::Money price, double exchangeRate);

}  // namespace receivables
