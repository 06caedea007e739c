#pragma once
// The aged payables ("Umur Hutang") and their summary ("Rekap Umur Hutang"): the invoices that
// still owe something, as the open payables select them, with what each owes in one of four
// columns by its age on the as-of date. The amount is what the invoice owes now; the as-of date
// only sets the ages. The detailed report prints a line per invoice under a head per vendor;
// the summary prints only the vendors' footers. A vendor's footer adds a line in the company's
// currency when its currency has a rate above 0; the report's totals are in the company's
// currency, labelled "Total (Domestic):" once such a vendor has printed.
//
// Item names, for the page model: "title", "lblAsOf", "lblSelection"; group headers
// "VendorNo", "VendorNamePhone" (in the summary they stand in the footer); lines "Posted",
// "InvoiceNo", "InvoiceDate", "Age", "InvoiceAmount", "Owing", "AgePeriod1Amt" to
// "AgePeriod4Amt"; footers "lblVendorTotal", "VendorOwing", "VendorAge1" to "VendorAge4",
// "lblVendorDomestic", "VendorOwingDomestic", "VendorAge1Domestic" to "VendorAge4Domestic";
// "lblTotal", "totROwingDomestic" and "totRAgePeriod1AmtDomestic" to
// "totRAgePeriod4AmtDomestic" at the end.

#include <QDate>

#include "payables/PayablesReportFrame.h"
#include "platform/report/Report.h"

namespace db {
class Database;
}

namespace payables {

// Days from the invoice's date to the as-of date; negative for an invoice dated after it, 0
// without a date.
int invoiceAge(const QDate& asOf, const QDate& invoiceDate);
// The age column an age falls in: 1 "Saat ini" (below 31 days), 2 "Lebih 30" (31 to 60),
// 3 "Lebih 60" (61 to 90), 4 "Lebih 90".
int agePeriodOf(int age);

}  // namespace payables

class TrptAgedPayables : public report::Report {
public:
    TrptAgedPayables(db::Database& db, bool quickReportA4);

    // Set once a vendor whose currency converts has printed its footer.
    bool Multicurrency = false;

    void setAsOfDate(const QDate& asOf);
    QDate asOfDate() const { return asOf_; }
    void setSelection(const payables::PayablesSelection& selection);
    void open();
    report::SqlDataSource& query() const { return *query_; }

protected:
    TrptAgedPayables(db::Database& db, bool summary, bool quickReportA4);

private:
    QString statement(const QString& conditions) const;
    int ageOf(const report::Context& c) const;
    // The invoice's amount in age column `period` (1 to 4): empty unless it is the invoice's.
    QVariant ageAmount(const report::Context& c, int period, bool domestic) const;

    bool summary_;
    QDate asOf_;
    report::SqlDataSource* query_;
};

class TrptAgedPayablesSummary : public TrptAgedPayables {
public:
    TrptAgedPayablesSummary(db::Database& db, bool quickReportA4);
};
