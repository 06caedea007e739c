#pragma once
// The test every sales document (shipment, sales order, return) runs on a customer before it
// takes it: the customer must exist, must not be suspended, and must not owe more than its
// credit limit. Only choosing a customer runs it; saving the document does not repeat it.

#include <QString>
#include <QVariant>

namespace db {
class Database;
}

namespace receivables {

// Why the customer of `customerId` cannot be taken, word for word as the user is told; empty
// when it can (an empty identifier always can). A balance equal to the limit passes, and a
// customer without a balance row or without a positive limit is never refused.
QString customerRefusal(db::Database& db, const QVariant& customerId);

}  // namespace receivables
