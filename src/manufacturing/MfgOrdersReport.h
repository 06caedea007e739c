#pragma once
// The printed production order list: the list's rows as filtered and sorted, under the title
// of its view ("Order Produksi (Outstanding)", "… (Work Sheets)" or "Order Produksi").

#include "platform/report/ListReport.h"

class TrptMfgOrders : public report::ListReport {
public:
    TrptMfgOrders(db::Database& db, const QString& listSql, const QVariantMap& params, const QString& reportTitle,
                  bool quickReportA4);
};
