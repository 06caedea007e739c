#pragma once
// The printed transfer list ("Transfer Bank/Kas"): one line per transfer of the list's
// statement as it stands (its filter and order included), with the total of the amounts.

#include <QVariantMap>

#include "platform/report/ListReport.h"

class TrptBankTransfers : public report::ListReport {
public:
    // `statement` and `params`: the list query's text and parameters.
    TrptBankTransfers(db::Database& db, const QString& statement, const QVariantMap& params, bool quickReportA4);
};
