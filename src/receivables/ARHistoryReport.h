#pragma once
// The receivables history ("Histori Piutang"): the invoices and payments that are not deleted,
// posted or not, of a ledger year, a period, both, or a range of dates (either end may stay
// open), grouped by customer, with the counts and totals of each kind at the end. Every
// invoice and payment is its own line, also where two payments of a customer are alike in
// reference, date and amount.
//
// Item names, for the page model: "title", "lblPeriod", "lblSelection"; group headers
// "CustomerNo", "CustomerName"; lines "InvoiceNo", "ChequeNo", "InvPmtDate", "Amount";
// "lblTotal", "InvoiceTotals" and "ChequeTotals" at the end.

#include <QDate>

#include "core/PartyReportFrame.h"
#include "platform/report/Report.h"

namespace db {
class Database;
}

namespace receivables {

struct HistorySelection {
    int period = 0;  // 0: every period
    int year = 0;    // 0: every year
    QDate from, to;  // a null date leaves that end open
    int currencyId = 0;
    QString currencyName;
    int customerId = 0;
    QString customerName;
};

// The caption over the history: "Periode: 03/2024", "Periode: 03", "Period: Semua 2024", or
// for dates "01 Mar 24 - 31 Mar 24", "Dari: 01 Mar 24", "Sampai: 31 Mar 24"; "" for none.
QString historyPeriodCaption(const HistorySelection& selection);

}  // namespace receivables

class TrptARHistory : public report::Report {
public:
    TrptARHistory(db::Database& db, bool quickReportA4);

    void setSelection(const receivables::HistorySelection& selection);
    void open();
    report::SqlDataSource& query() const { return *query_; }

private:
    report::SqlDataSource* query_;
};
