#pragma once
// The printed payments list ("Pembayaran Hutang", or "Pembayaran Hutang (Outstanding)" while
// the list shows the unreconciled payments only): one line per payment of the list's statement
// as it stands (its filter and order included), the flags as "Ya" or "Tidak", and the total.

#include <QVariantMap>

#include "platform/report/ListReport.h"

class TrptAPCheques : public report::ListReport {
public:
    TrptAPCheques(db::Database& db, const QString& statement, const QVariantMap& params, bool outstanding,
                  bool quickReportA4);
};
