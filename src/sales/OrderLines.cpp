#include "sales/OrderLines.h"

#include <cmath>

#include "platform/db/Database.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetField.h"
#include "platform/db/Query.h"
#include "receivables/LineAmount.h"

namespace sales {

namespace {
const QString ItemID = QStringLiteral("ItemID");
constexpr double Owed = 0.0000001;  // less is nothing owed
}  // namespace

std::optional<double> qtyOnBackorder(const BackorderTerms& terms, double ordered, double shipped, bool completed,
                                     bool backorderable)
{
    if (terms.numberOfShipments < 1 || terms.orderStatus != 2 || completed || !terms.allowBackorders ||
        !backorderable || !terms.hasPostedShipment)
        return std::nullopt;
    // The default rounding mode rounds halves to even.
    const double r = std::nearbyint((ordered - shipped) * 100) / 100;
    if (r > Owed) return r;
    return std::nullopt;
}

bool hasPostedShipment(db::Database& db, qint64 orderId)
{
    auto st = db.prepare("SELECT 1 FROM Shipment WHERE OrderID = :OrderID AND Posted = 1 LIMIT 1");
    st.bind(":OrderID", static_cast<int64_t>(orderId));
    return st.step();
}

std::optional<db::Money> orderLineAmount(const db::Record& line)
{
    const QString qty = QStringLiteral("QtyOrdered"), price = QStringLiteral("UnitPrice");
    return receivables::lineAmount(line.isNull(qty) ? std::nullopt : std::optional<double>(line.asDouble(qty)),
                                   line.isNull(price) ? std::nullopt : std::optional<db::Money>(line.asMoney(price)),
                                   0);
}

void addOrderLineFields(db::Query& lines, db::Query& items, std::function<BackorderTerms()> terms)
{
    addSalesLineFields(lines, items, &orderLineAmount);
    lines.addLookupField(QStringLiteral("Backorderable"), db::ColType::Boolean, ItemID, items, ItemID,
                         QStringLiteral("Backorderable"));
    lines
        .addCalculatedField(QStringLiteral("QtyOnBackorder"), db::ColType::Float,
                            [terms = std::move(terms)](const db::Record& r) {
                                const std::optional<double> owed = qtyOnBackorder(
                                    terms(), r.asDouble(QStringLiteral("QtyOrdered")),
                                    r.asDouble(QStringLiteral("QtyShipped")), r.asBool(QStringLiteral("Completed")),
                                    r.asBool(QStringLiteral("Backorderable")));
                                return owed ? QVariant(*owed) : QVariant();
                            })
        .setDisplayFormat(QStringLiteral("#,##0.##"));
    lines.addCalculatedField(
        QStringLiteral("CompletedText"), db::ColType::String,
        [](const db::Record& r) {
            return r.asBool(QStringLiteral("Completed")) ? QVariant(QStringLiteral("Yes")) : QVariant();
        },
        3);
    lines.declareField(QStringLiteral("QtyShipped")).setDisplayFormat(QStringLiteral("#,##0.##"));
}

SalesFigures orderFigures(const db::Dataset& lines, const receivables::DocumentTaxes& taxes)
{
    // A line without an amount still holds its letters' buckets, with 0.
    return linesFigures(lines, taxes, &orderLineAmount, /*amountlessTakesBucket=*/true);
}

}  // namespace sales
