#pragma once
// The count sheet ("Stok Opname"): one line per count line of the count list's statement as
// it stands (its filter included), with the variance computed as the list shows it.

#include <QVariantMap>

#include "platform/report/ListReport.h"

class TrptPhysicalCount : public report::ListReport {
public:
    // `statement` and `params`: the count list's query text and parameters.
    TrptPhysicalCount(db::Database& db, const QString& statement, const QVariantMap& params, bool quickReportA4);
};
