#pragma once
// The general ledger ("Buku Besar") of one period: per totals row of the year its balance at
// the start of the period, the posted lines of the period with debit and credit, the period's
// totals and the balance at its end. Every posted line of the period prints once, under the
// first totals row of its account, whatever sub-accounts it carries.
//
// Item names, for the page model: master line "GLAccountwSubs", "AccountNamewSubs",
// "PeriodOpeningBal"; lines "SourceType", "JVNumber", "TransDate", "TransDescriptionPlus",
// "Debit", "Credit"; after the lines "lblPeriodTotals", "sumDebit", "sumCredit", "sumAmount"
// and "PeriodClosingBal"; "lblPeriod" under the title.

#include "platform/report/Report.h"

namespace db { class Database; }
namespace report { class SqlDataSource; }

namespace ledger {

// The line's description, extended for payables and receivables lines by " untuk ", the
// partner's name and its number in parentheses when the partner is known; at most 100
// characters.
QString descriptionWithPartner(const QString& source, const QString& description, const QVariant& vendorId,
                               const QVariant& customerId);

}  // namespace ledger

class TrptGeneralLedger : public report::Report {
public:
    TrptGeneralLedger(db::Database& db, int glPeriod, int glYear, bool quickReportA4);

    int GLPeriod;
    int GLYear;

    // The account query (`qryGLAccnt`), open once the report is made: empty when the year
    // has no totals.
    report::SqlDataSource& qryGLAccnt() const { return *accounts_; }
    // "Periode 07 Total:" after the lines.
    void setPeriodTotalsCaption(const QString& caption);

private:
    report::SqlDataSource* accounts_;
    report::SqlDataSource* history_;
    report::Band* linesFooter_;
};
