#pragma once
// The printed journal list ("Jurnal Umum"): one line per voucher of the list's statement as it
// stands (its filter and order included), so the print shows what the list shows.

#include <QVariantMap>

#include "platform/report/ListReport.h"

class TrptJVs : public report::ListReport {
public:
    // `statement` and `params`: the list query's text and parameters.
    TrptJVs(db::Database& db, const QString& statement, const QVariantMap& params, bool quickReportA4);
};
