#pragma once
// The printed invoice list ("Faktur Hutang", or "AP Invoices (Outstanding)" while the list
// shows the outstanding invoices only): one line per invoice of the list's statement as it
// stands (its filter and order included), with the totals of the amounts and of what is owed.

#include <QVariantMap>

#include "platform/report/ListReport.h"

class TrptAPInvoices : public report::ListReport {
public:
    // `statement` and `params`: the list query's text and parameters.
    TrptAPInvoices(db::Database& db, const QString& statement, const QVariantMap& params, bool outstanding,
                   bool quickReportA4);
};
