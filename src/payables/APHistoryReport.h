#pragma once
// The payables history ("Histori Hutang"): the invoices and payments of one ledger period that
// are not deleted, posted or not, grouped by vendor, with the counts and totals of each kind at
// the end. Every invoice and payment is its own line, also where two payments of a vendor carry
// the same number, date and amount; the payment's number is shown as it is stored.
//
// Item names, for the page model: "title", "lblPeriod", "lblSelection"; group headers
// "VendorNo", "VendorName"; lines "InvoiceNo", "ChequeNo", "InvChqDate", "Amount"; "lblTotal",
// "InvoiceTotals" and "ChequeTotals" at the end.

#include "payables/PayablesReportFrame.h"
#include "platform/report/Report.h"

namespace db {
class Database;
}

class TrptAPHistory : public report::Report {
public:
    TrptAPHistory(db::Database& db, bool quickReportA4);

    void setPeriod(int period, int year);
    void setSelection(const payables::PayablesSelection& selection);
    void open();
    report::SqlDataSource& query() const { return *query_; }

private:
    report::SqlDataSource* query_;
};
