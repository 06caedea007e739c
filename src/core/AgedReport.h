#pragma once
// The aging of what vendors owe us or we owe them ("Umur Hutang", "Umur Piutang") and its
// summary: the invoices that still owe something, with what each owes in one of four columns by
// its age on the as-of date. The amount is what the invoice owes now; the as-of date only sets
// the ages. The detailed report prints a line per invoice under a head per party; the summary
// prints only the parties' footers. A party's footer adds a line in the company's currency when
// its currency has a rate above 0; the report's totals are in the company's currency, labelled
// "Total (Domestic):" once such a party has printed. Under a minimum owed or a minimum age a
// party that misses it prints nothing and adds nothing to the totals. Both print across a
// landscape page, where six figure columns of hundreds of billions fit at the report's size.
//
// Item names, for the page model (<P> is the party's prefix, "Vendor" or "Customer"): "title",
// "lblAsOf", "lblSelection", "lblSelection2"; group headers "<P>No", "<P>NamePhone" (in the
// summary they stand in the footer); lines "Posted", "InvoiceNo", "InvoiceDate", "Age",
// "InvoiceAmount", "Owing", "AgePeriod1Amt" to "AgePeriod4Amt"; footers "lbl<P>Total",
// "<P>Owing", "<P>Age1" to "<P>Age4", "lbl<P>Domestic", "<P>OwingDomestic", "<P>Age1Domestic"
// to "<P>Age4Domestic"; "lblTotal", "totROwingDomestic" and "totRAgePeriod1AmtDomestic" to
// "totRAgePeriod4AmtDomestic" at the end.

#include <QDate>

#include "core/AgingCalculator.h"
#include "core/PartyReportFrame.h"
#include "platform/report/Report.h"

namespace db {
class Database;
}

namespace core {

// Who the aging is about and how its captions read.
struct AgedParty {
    QString prefix;           // "Vendor": the columns VendorID, VendorNo, VendorName of table Vendor
    QString alias;            // the party table's alias in the statement ("V")
    QString invoices;         // "APInv"
    QString partyCaption;     // first column ("Supplier")
    QString owingCaption;     // "Hutang"
    QString totalCaption;     // the footer's first line ("Vendor Totals:")
    QString domesticCaption;  // its second line ("Vendor Totals (Domestic):")
    report::ValueFn posted;   // the posted flag as the lines print it
};

class AgedReport : public report::Report {
public:
    AgedReport(db::Database& db, AgedParty party, bool summary, const QString& title, bool quickReportA4);

    // Set once a party whose currency converts has printed its footer.
    bool Multicurrency = false;

    void setAsOfDate(const QDate& asOf);
    QDate asOfDate() const { return aging_.asOfDate; }
    // A party prints only when it owes at least `minOwing` and its oldest open invoice is at
    // least `minDays` old on the as-of date (0: no minimum).
    void setMinimums(db::Money minOwing, int minDays);
    void setSelection(const PartySelection& selection);
    // A second selection line under the first; an empty text leaves it out.
    void setSelection2(const QString& text);
    void open();
    report::SqlDataSource& query() const { return *query_; }

private:
    QString statement(const QString& conditions) const;
    int ageOf(const report::Context& c) const;
    // The invoice's amount in age column `period` (1 to 4): empty unless it is the invoice's.
    QVariant ageAmount(const report::Context& c, int period, bool domestic) const;
    bool partyPrints(const report::Context& c);

    AgedParty party_;
    bool summary_;
    AgingCalculator aging_;
    report::SqlDataSource* query_;
};

}  // namespace core
