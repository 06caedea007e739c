#pragma once
// An item whose unit gross weight is above 0 and not 1 is sold by lots ("ZK", sacks) of that
// weight: quantities stay in the stock unit, the selling price is the price of one lot, and a
// line's lot count is its quantity divided by the weight.
//
// An item with a unit weight is counted in kilograms: the weight of its line is its quantity.
// An item without one is counted in its own unit (packs, pieces): its line has no weight and
// prints no "Kg".

#include <QString>
#include <QVariant>

#include <optional>

#include "platform/ui/Formats.h"

namespace inventory {

inline bool pricedPerLot(double unitWgtGross) { return unitWgtGross > 0 && unitWgtGross != 1; }

// The weight in kilograms of a line of `quantity` of an item of unit weight `unitWgtGross`;
// none for an item without a unit weight.
inline std::optional<double> lineWeight(double quantity, double unitWgtGross)
{
    if (unitWgtGross > 0) return quantity;
    return std::nullopt;
}

// The same for a report's value: null, so nothing prints and nothing adds to a total, for an
// item without a unit weight.
inline QVariant lineWeightValue(const QVariant& quantity, const QVariant& unitWgtGross)
{
    const std::optional<double> weight = lineWeight(quantity.toDouble(), unitWgtGross.toDouble());
    return weight ? QVariant(*weight) : QVariant();
}

// A printed line's weight column: "2,500 Kg" for an item with a unit weight, its quantity alone
// ("4") for one without.
inline QString lineWeightText(double quantity, double unitWgtGross)
{
    const QString figure = ui::formatNumber(quantity, QStringLiteral("#,##0"));
    return lineWeight(quantity, unitWgtGross) ? figure + QStringLiteral(" Kg") : figure;
}

}  // namespace inventory
