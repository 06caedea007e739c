#pragma once
// The customer statements ("Piutang"): one statement per customer of the invoices that still
// owe something and are not deleted, typed or from a shipment, each statement on its own
// pages under the company's letterhead and the customer's address, with the total owed, the
// customer's message and its currency at the end. Pages after a statement's first repeat its
// head with "Page 2", "Page 3", ...; the first carries no number. Without a chosen customer
// only customers marked to receive statements get one. A minimum owed or a minimum age leaves
// out the customers that miss it. An empty selection prints no page.
//
// Item names, for the page model: heads "CompanyName", "CompanyAddress1" to
// "CompanyAddress3", "CompanyPhone", "lblAsOf" (first page) or "lblHAsOf" and
// "lblPageNumber" (later pages), "CustomerNo", "CustomerName", "AddressLine1",
// "AddressLine2P" to "AddressLine4P"; lines "Description", "InvoiceNo", "InvoiceDate",
// "InvoiceAmount", "Owing", "DueDate"; footers "CustomerOwing", "CustomerMessage",
// "CurrencyName".

#include <QDate>

#include "core/AgingCalculator.h"
#include "core/PartyReportFrame.h"
#include "platform/report/Report.h"

namespace db {
class Database;
}

class TrptARStatements : public report::Report {
public:
    TrptARStatements(db::Database& db, bool quickReportA4);

    // Statements begun in the last run.
    int intStatementsPrinted = 0;

    void setAsOfDate(const QDate& asOf);
    void setMinimums(db::Money minOwing, int minDays);
    void setSelection(const core::PartySelection& selection);
    void open();
    report::SqlDataSource& query() const { return *query_; }

    // The text a line shows for its description: the description, else "Catatan" for a
    // negative amount and "Invoice " for any other.
    static QString descriptionText(const QString& description, db::Money invoiceAmount);

private:
    void buildHead(report::Band& band, bool continuation);
    bool customerPrints(const report::Context& c);

    core::AgingCalculator aging_;
    report::SqlDataSource* query_;
    bool InvoicesPrinted = false;
    QString companyLines_[5];
    std::vector<core::ReportColumn> columns_;   // placed across the page for the amounts' bound
};
