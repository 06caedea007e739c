#pragma once
// The printed purchase order list: the list's rows as they stand, with the total of the orders.

#include "platform/report/ListReport.h"

class TrptPurchaseOrders : public report::ListReport {
public:
    TrptPurchaseOrders(db::Database& db, const QString& listSql, const QVariantMap& params, const QString& reportTitle,
                       bool quickReportA4);
};
