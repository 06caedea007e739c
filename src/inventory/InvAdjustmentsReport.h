#pragma once
// The printed adjustment list ("Penyesuaian Persediaan"): one line per document of the list's
// statement as it stands (its filter and order included).

#include <QVariantMap>

#include "platform/report/ListReport.h"

class TrptInvAdjustments : public report::ListReport {
public:
    // `statement` and `params`: the list query's text and parameters.
    TrptInvAdjustments(db::Database& db, const QString& statement, const QVariantMap& params, bool quickReportA4);
};
