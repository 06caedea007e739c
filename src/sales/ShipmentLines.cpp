/*
 * Gives shipment lines, and through the quantity column argument the lines of a sales return,
 * their computed fields and figures on top of the shared sales-line code. The item's lot weight is
 * looked up from the items query and passed with the line's quantity and price to the receivables
 * helpers that work out lot count and amount. The same amount callback serves the line fields and
 * the header figures, so what a line shows and what the header totals agree.
 */
#include "sales/ShipmentLines.h"

#include "platform/db/Dataset.h"
#include "platform/db/DatasetField.h"
#include "platform/db/Query.h"
#include "receivables/LineAmount.h"
#include "receivables/LotColumns.h"

namespace sales {

namespace {
const QString ItemID = QStringLiteral("ItemID");
const QString UnitWgtGross = QStringLiteral("UnitWgtGross");
}  // namespace

void addLineFields(db::Query& lines, db::Query& items, const QString& quantity)
{
    // The callback captures the quantity column by value, so a return's lines are priced on their
    // own column the same way.
    addSalesLineFields(lines, items, [quantity](const db::Record& r) { return lineAmount(r, quantity); });
    // UnitWgtGross is looked up from the item by ItemID; lotCount and lineAmount read it from the
    // record, so it must be added before they run.
    lines.addLookupField(UnitWgtGross, db::ColType::Float, ItemID, items, ItemID, UnitWgtGross);
    receivables::addLotCountField(lines, quantity);
    lines.declareField(QStringLiteral("UnitCost")).setDisplayFormat(QStringLiteral("#,###,##0.00#;(#,###,##0.00#)"));
}

double lotCount(const db::Record& line, const QString& quantity)
{
    return receivables::unitCount(line.asDouble(quantity), line.asDouble(UnitWgtGross));
}

std::optional<db::Money> lineAmount(const db::Record& line, const QString& qty)
{
    const QString price = QStringLiteral("UnitPrice");
    // A null quantity or price goes in as no value rather than zero, so receivables::lineAmount
    // can tell an empty field from a zero one; the weight is read as a plain double.
    return receivables::lineAmount(line.isNull(qty) ? std::nullopt : std::optional<double>(line.asDouble(qty)),
                                   line.isNull(price) ? std::nullopt : std::optional<db::Money>(line.asMoney(price)),
                                   line.asDouble(UnitWgtGross));
}

SalesFigures shipmentFigures(const db::Dataset& lines, const receivables::DocumentTaxes& taxes,
                             const QString& quantity)
{
    // The same amount callback as addLineFields uses, with false passed as linesFigures'
    // amountlessTakesBucket flag.
    return linesFigures(
        lines, taxes, [quantity](const db::Record& r) { return lineAmount(r, quantity); },
        /*amountlessTakesBucket=*/false);
}

}  // namespace sales
