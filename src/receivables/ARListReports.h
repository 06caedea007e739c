#pragma once
// The printed receivables lists: one layout for the invoice list ("Faktur Piutang", also the
// opening invoices' list) and the payment list ("Pembayaran Piutang"), each printing exactly
// the rows of its list's statement as it stands (filter, state and order included), with the
// totals of the amounts only when rows were printed.

#include <QVariantMap>

#include "platform/report/ListReport.h"

namespace db {
class Database;
}

// "AR Invoices": date, age in days, customer, number, amount, owing, printed and period.
// A list of opening invoices hands its own statement, with the invoice columns these read.
class TrptARInvoices : public report::ListReport {
public:
    // `statement` and `params`: the list query's text and bound parameters.
    TrptARInvoices(db::Database& db, const QString& statement, const QVariantMap& params, bool outstanding,
                   bool quickReportA4);
};

// "AR Payments": date, reference, amount, customer and period.
class TrptARPayments : public report::ListReport {
public:
    TrptARPayments(db::Database& db, const QString& statement, const QVariantMap& params, bool outstanding,
                   bool quickReportA4);
};
