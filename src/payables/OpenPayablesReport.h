#pragma once
// The open payables ("Hutang"): every invoice that still owes something, posted or not and
// opening balances included, grouped by vendor. Each vendor's footer totals what is owed and,
// when its currency has a rate above 0, what that is in the company's currency; the report's
// total is in the company's currency, labelled "Total (Domestic):" once a vendor in such a
// currency has printed.
//
// Item names, for the page model: "title", "lblSelection"; group headers "VendorNo",
// "VendorName"; lines "Posted", "InvoiceNo", "InvoiceDate", "DueDate", "InvoiceAmount",
// "PaidAmount", "Owing", "DiscountAmount", "DiscountDate"; footers "lblVendorTotal",
// "VendorOwing", "lblVendorDomestic", "VendorOwingDomestic"; "lblTotal" and
// "TotalOwingDomestic" at the end.

#include "payables/PayablesReportFrame.h"
#include "platform/report/Report.h"

namespace db {
class Database;
}

class TrptOpenPayables : public report::Report {
public:
    TrptOpenPayables(db::Database& db, bool quickReportA4);

    // Set once a vendor whose currency converts has printed its footer.
    bool Multicurrency = false;

    void setSelection(const payables::PayablesSelection& selection);
    void open();
    report::SqlDataSource& query() const { return *query_; }

private:
    report::SqlDataSource* query_;
};
