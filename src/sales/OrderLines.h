#pragma once
// The lines of a sales order and the figures its header keeps from them, without widgets.
//
// A line's amount is its quantity ordered times its unit price, rounded half away from zero to
// whole cents (no weight enters); it is empty while either is. Each tax letter of a line takes
// the line's whole amount into the header's taxable buckets, also a line without an amount (it
// takes its bucket with 0), and `OrderAmount` is the lines plus the two taxes (SalesLines.h).
// The quantity still owed to a customer who takes backorders is shown beside the line once
// the order has shipments.

#include <QString>

#include <functional>
#include <optional>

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

// The line query's fields beside its columns: those of every sales line (SalesLines.h), the
// item's backorder flag looked up in `items`, the backorder `QtyOnBackorder` under `terms`, and
// `CompletedText` ("Yes" or nothing).
void addOrderLineFields(db::Query& lines, db::Query& items, std::function<BackorderTerms()> terms);

// The amount of a line record.
std::optional<db::Money> orderLineAmount(const db::Record& line);

// The figures of every line of `lines` as they stand in memory (the line being edited
// included). receivables::TooManyTaxes for a fourth letter; MoneyOverflow beyond money.
SalesFigures orderFigures(const db::Dataset& lines, const receivables::DocumentTaxes& taxes);

}  // namespace sales
