/*
 * Works out, for sales orders, what remains to ship, what is on backorder and what the order's
 * status should become after shipments change. linesLeft computes each line's remaining quantity
 * with qtyToPick, treating the order as on order. openSalesOrder and settleOrderStatus build on
 * that result. deleteShipment soft-deletes a shipment inside a transaction, releases its order
 * link and then settles the order's status.
 */
#include "sales/OrderLines.h"

#include <cmath>

#include "core/OrderLink.h"
#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetField.h"
#include "platform/db/Query.h"
#include "platform/ui/Messages.h"
#include "platform/ui/YesNo.h"
#include "receivables/LineAmount.h"
#include "sales/SalesOrderDocuments.h"
#include "sales/ShipmentLines.h"

namespace sales {

namespace {
const QString ItemID = QStringLiteral("ItemID");
const QString OrderedQuantity = QStringLiteral("QtyOrdered");
// For example, 0.00000005 left counts as fully shipped.
constexpr double Owed = 0.0000001;  // less is nothing owed
// Compared with SOrder.OrderStatus; qtyOnBackorder checks the same value 2 as a literal.
constexpr int OnOrder = 2;
constexpr int Completed = 3;

// The order's lines with what is left to ship of each as if it were on order.
struct LineLeft {
    OpenSalesOrderLine line;
    double left = 0;
};
std::vector<LineLeft> linesLeft(db::Database& db, int64_t orderId)
{
    // The COALESCE calls turn null quantities and flags into 0, so qtyToPick never sees a null.
    auto st = db.prepare(
        "SELECT D.Seq, D.ItemID, COALESCE(D.QtyOrdered, 0), COALESCE(D.QtyShipped, 0), COALESCE(D.Completed, 0),\n"
        "COALESCE(I.Backorderable, 0), COALESCE(C.AllowBackorders, 0), COALESCE(O.NumberOfShipments, 0),\n"
        "D.UnitPrice, D.PercentDiscount, D.UnitPriceB4Disc, D.UnitCost, D.TaxCodes, D.ItemOvDesc\n"
        "FROM SOrdDet D\n"
        "JOIN SOrder O ON O.OrderID = D.OrderID\n"
        "LEFT JOIN Item I ON I.ItemID = D.ItemID\n"
        "LEFT JOIN Customer C ON C.CustomerID = O.CustomerID\n"
        "WHERE D.OrderID = :OrderID\n"
        "ORDER BY D.Seq");
    st.bind(":OrderID", orderId);
    std::vector<LineLeft> out;
    while (st.step()) {
        LineLeft l;
        l.line.seq = st.getInt(0);
        l.line.itemId = st.getValue(1);
        // The status is always OnOrder here, whatever the order's real status; the shipment count
        // and AllowBackorders come from the row.
        const PickingTerms terms{OnOrder, st.getInt(7), st.getBool(6)};
        l.left = qtyToPick(terms, st.getDouble(2), st.getDouble(3), st.getBool(4), st.getBool(5));
        l.line.open = l.left;
        // Money columns come back as ten-thousandths: read as money.
        const auto money = [&st](int column) {
            // A null money column stays a null QVariant, so a line with no price is kept distinct
            // from a price of 0.
            return st.isNull(column) ? QVariant() : db::moneyValue(st.getMoney(column));
        };
        l.line.unitPrice = money(8);
        l.line.percentDiscount = st.getValue(9);
        l.line.unitPriceB4Disc = money(10);
        l.line.unitCost = money(11);
        l.line.taxCodes = st.getValue(12);
        l.line.itemOvDesc = st.getValue(13);
        out.push_back(std::move(l));
    }
    return out;
}

}  // namespace

std::optional<double> qtyOnBackorder(const BackorderTerms& terms, double ordered, double shipped, bool completed,
                                     bool backorderable)
{
    // Every condition must hold: at least one shipment allowed, status 2, the line not completed,
    // both the customer and the item allowing backorders, and a posted shipment on the order.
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

std::optional<db::Money> orderLineAmount(const db::Record& line) { return lineAmount(line, OrderedQuantity); }

void addOrderLineFields(db::Query& lines, db::Query& items, std::function<BackorderTerms()> terms)
{
    addLineFields(lines, items, OrderedQuantity);
    // The Backorderable lookup joins the items query on ItemID and is read by the QtyOnBackorder
    // calculation below.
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
            // Only completed lines get text; the field's length is 3.
            return r.asBool(QStringLiteral("Completed")) ? QVariant(ui::yesNoText(true)) : QVariant();
        },
        3);
    lines.declareField(QStringLiteral("QtyShipped")).setDisplayFormat(QStringLiteral("#,##0.##"));
}

OpenSalesOrder openSalesOrder(db::Database& db, qint64 orderId, qint64 customerId)
{
    const core::LinkableOrder found = core::OrderLink(db, core::shipmentOrderLink()).linkable(orderId, customerId);
    OpenSalesOrder order;
    order.orderId = orderId;
    order.number = found.number;
    order.customerId = found.partyId;
    order.shiptoId = found.place;
    for (LineLeft& l : linesLeft(db, static_cast<int64_t>(orderId)))
        if (l.left > Owed && !l.line.itemId.isNull()) order.lines.push_back(std::move(l.line));
    return order;
}

void settleOrderStatus(db::Database& db, int64_t orderId, bool complete)
{
    // Fulfilled lines are marked first, so the recount below already sees them as completed.
    if (complete) core::OrderLink(db, core::shipmentOrderLink()).markFulfilledLines(orderId);
    auto status = db.prepare("SELECT COALESCE(OrderStatus, 0) FROM SOrder WHERE OrderID = :OrderID");
    status.bind(":OrderID", orderId);
    if (!status.step()) return;
    const int current = status.getInt(0);
    status.reset();
    // Only a Completed order, or an OnOrder order when complete is true, can change. For example,
    // a Completed order whose deleted shipment gave quantity back reopens to OnOrder.
    if (current != Completed && !(complete && current == OnOrder)) return;
    bool left = false;
    for (const LineLeft& l : linesLeft(db, orderId)) left = left || l.left > Owed;
    // Even with nothing left to ship, an unposted, undeleted shipment keeps an on-order order
    // open.
    if (!left && current == OnOrder) {
        auto waiting =
            db.prepare("SELECT 1 FROM Shipment WHERE OrderID = :OrderID AND Posted = 0 AND DeletedAt IS NULL LIMIT 1");
        waiting.bind(":OrderID", orderId);
        left = waiting.step();
    }
    const int settled = left ? OnOrder : Completed;
    if (settled == current) return;
    // UpdateNo is bumped with every status change.
    auto set = db.prepare("UPDATE SOrder SET OrderStatus = :Status, UpdateNo = COALESCE(UpdateNo, 0) + 1 WHERE OrderID = :OrderID");
    set.bind(":Status", settled).bind(":OrderID", orderId).exec();
}

void deleteShipment(db::Database& db, int64_t shipmentId)
{
    db::Transaction tx(db);
    auto read = db.prepare(
        "SELECT COALESCE(Posted, 0) FROM Shipment WHERE ShipmentID = :id AND DeletedAt IS NULL");
    read.bind(":id", shipmentId);
    // A missing or already deleted shipment ends the call here, before anything is written.
    if (!read.step()) return;
    const bool invoiced = read.getBool(0);
    read.reset();
    // An invoiced shipment's goods went to the customer: the order keeps them.
    const int64_t orderId = invoiced ? 0 : core::OrderLink(db, core::shipmentOrderLink()).release(shipmentId);
    auto del = db.prepare(
        "UPDATE Shipment SET DeletedAt = :now, UpdateNo = COALESCE(UpdateNo, 0) + 1\n"
        "WHERE ShipmentID = :id AND DeletedAt IS NULL");
    del.bind(":now", db::Clock::instance().now()).bind(":id", shipmentId).exec();
    // With complete false, only an order already Completed can reopen here.
    if (orderId > 0) settleOrderStatus(db, orderId, /*complete=*/false);
    tx.commit();
}

// Passes orderLineAmount, so amounts are priced on QtyOrdered.
SalesFigures orderFigures(const db::Dataset& lines, const receivables::DocumentTaxes& taxes)
{
    // A line without an amount still holds its letters' buckets, with 0.
    return linesFigures(lines, taxes, &orderLineAmount, /*amountlessTakesBucket=*/true);
}

}  // namespace sales
