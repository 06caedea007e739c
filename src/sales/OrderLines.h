#pragma once
// The lines of a sales order and the figures its header keeps from them, without widgets.
//
// A line is priced as the shipment made from it will be (ShipmentLines.h): the lots its
// quantity ordered makes (by the item's weight) times its unit price, in whole cents; it is
// empty while either is. Each tax letter of a line takes
// the line's whole amount into the header's taxable buckets, also a line without an amount (it
// takes its bucket with 0), and `OrderAmount` is the lines plus the two taxes (SalesLines.h).
// The quantity still owed to a customer who takes backorders is shown beside the line once
// the order has shipments.

#include <QString>

#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "sales/SalesLines.h"

namespace db {
class Database;
class Dataset;
class Query;
class Record;
}  // namespace db

namespace sales {

// What the order says about backorders, read once per order opened.
struct BackorderTerms {
    int numberOfShipments = 0;
    int orderStatus = 0;
    bool allowBackorders = false;  // the customer's
    bool hasPostedShipment = false;
};

// The quantity on backorder of a line: ordered less shipped, to two decimals with halves to
// even, where the order has shipments (one of them posted), is on order (status 2), the line
// is not completed, the customer takes backorders and the item may be backordered; empty
// otherwise and where nothing is owed.
std::optional<double> qtyOnBackorder(const BackorderTerms& terms, double ordered, double shipped, bool completed,
                                     bool backorderable);

// A posted shipment made against the order.
bool hasPostedShipment(db::Database& db, qint64 orderId);

// The line query's fields beside its columns: those of every shipment line (ShipmentLines.h:
// the item's lot weight, the lot count `QtyLotCalc`), the item's backorder flag looked up in
// `items`, the backorder `QtyOnBackorder` under `terms`, and `CompletedText` ("Ya" or
// nothing).
void addOrderLineFields(db::Query& lines, db::Query& items, std::function<BackorderTerms()> terms);

// The amount of a line record.
std::optional<db::Money> orderLineAmount(const db::Record& line);

// The figures of every line of `lines` as they stand in memory (the line being edited
// included). receivables::TooManyTaxes for a fourth letter; MoneyOverflow beyond money.
SalesFigures orderFigures(const db::Dataset& lines, const receivables::DocumentTaxes& taxes);

// A sales order a shipment may name, with its lines still to ship (as a picking slip counts
// them: before any shipment ordered less shipped, after shipments only the backorders), in
// `Seq` order.
struct OpenSalesOrderLine {
    int seq = 0;
    QVariant itemId;
    double open = 0;
    QVariant unitPrice, percentDiscount, unitPriceB4Disc, unitCost, taxCodes, itemOvDesc;
};
struct OpenSalesOrder {
    qint64 orderId = 0;
    QString number;
    qint64 customerId = 0;
    QVariant shiptoId;
    std::vector<OpenSalesOrderLine> lines;
};
// The order `orderId` for a shipment to `customerId` (0: none chosen yet). Refused with
// ui::InputError when it does not exist, is another customer's or is not on order.
OpenSalesOrder openSalesOrder(db::Database& db, qint64 orderId, qint64 customerId);

// Inside the transaction that changed what the shipments hold of the order: a completed order
// with something left to ship again (its shipment changed or deleted) is on order again. With
// `complete` (its goods moved: a shipment invoiced or made a cash sale) each line the invoiced
// shipments hold in full is marked `Completed`, and an order on order completes once nothing is
// left to ship and no shipment of it waits to be invoiced; a saved shipment never completes it.
void settleOrderStatus(db::Database& db, int64_t orderId, bool complete);

// Marks a shipment deleted and, while it is not invoiced, gives its sales order back what the
// shipment held, in one transaction. A shipment already gone deletes nothing.
void deleteShipment(db::Database& db, int64_t shipmentId);

}  // namespace sales
