/*
 * Reads the customer and its balance in one query and returns the first reason found, checked in
 * this order: not found or deleted, suspended, over the credit limit.
 */
#include "receivables/CustomerChecks.h"

#include "platform/db/Query.h"
#include "platform/ui/Formats.h"
#include "receivables/CustomersForm.h"

namespace receivables {

QString customerRefusal(db::Database& db, const QVariant& customerId)
{
    if (customerId.isNull()) return {};
    // The left join keeps a customer that has no CBalance row, with a null Balance, and the
    // DeletedAt filter makes a deleted customer read as not found.
    db::Query q(db, {QStringLiteral("SELECT C.CustomerNo, C.CustomerName, C.Suspended, C.CreditLimit, B.Balance"),
                     QStringLiteral("FROM Customer C LEFT JOIN CBalance B ON B.CustomerID = C.CustomerID"),
                     QStringLiteral("WHERE C.CustomerID = :CustomerID AND C.DeletedAt IS NULL")});
    q.setParam(QStringLiteral("CustomerID"), customerId);
    q.open();
    if (q.isEmpty()) return QStringLiteral("Konsumen tidak ditemukan.");
    const QString name = q.asString(QStringLiteral("CustomerName"));
    if (q.asBool(QStringLiteral("Suspended")))
        return QStringLiteral("Konsumen '") + q.asString(QStringLiteral("CustomerNo")) + QStringLiteral(": ") + name +
               QStringLiteral("'") + QStringLiteral(" telah ditangguhkan.");
    if (overCreditLimit(q.current()))
        return QStringLiteral("Konsumen ") + name + QStringLiteral(" sudah melewati batas kredit.\r") +
               QStringLiteral("Total piutang: ") +
               ui::formatMoney(q.asMoney(QStringLiteral("Balance")), QStringLiteral("#,###,##0.00#;(#,###,##0.00#)"));
    return {};
}

}  // namespace receivables
