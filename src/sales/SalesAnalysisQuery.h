#pragma once
// What the sales analysis reads: the posted invoice lines of a fiscal year up to a period (the
// eight analyses) or the posted invoices of one period (the register), narrowed by the chosen
// salesman (the customer's), customer, item type and item, with the values each row works out.
//
// A line is valued as every sales line is (receivables::lineAmount: its lot count times its
// price, in cents), converted at the invoice's rate unless that rate is 0 or 1. A line counts in
// the year-to-date columns from period 1 on, and in the period columns only in the chosen
// period. Nothing subtracts returns or discounts: the analyses value lines, the register shows
// invoice totals. Only the invoice's deletion counts: items, customers and types deleted since
// still show.

#include <QString>
#include <QVariantMap>

#include <memory>

namespace db {
class Database;
}
namespace report {
class DataSource;
}

namespace sales {

// The reports in the order the wizard lists them.
enum class SalesReport {
    InvoiceRegister,
    ByType,
    ByTypeItem,
    ByTypeItemCust,
    ByCustomer,
    ByCustTypeItem,
    BySalesman,
    ByCusType,
    ByCusTypeCustomer,
};

// The selection boxes a report offers, top to bottom in this order.
enum SalesChoiceBox { SalesmanBox = 1, CustomerBox = 2, ItemTypeBox = 4, ItemBox = 8 };
int choiceBoxes(SalesReport report);

struct SalesChoice {
    int id = 0;    // 0: every one
    QString text;  // what the box showed
};

struct SalesChoices {
    SalesChoice salesman, customer, itemType, item;
};

// "Period: 09/2024" and "------- Period 09/2024 ------".
QString periodCaption(int period, int year);
QString periodColumnCaption(int period, int year);

class SalesAnalysisQuery {
public:
    // Choices a report does not offer are left out.
    SalesAnalysisQuery(SalesReport report, int period, int year, const SalesChoices& choices = {});

    SalesReport report() const { return report_; }
    int period() const { return period_; }
    int year() const { return year_; }

    // The statement with its conditions as named parameters, and their values.
    QString sql() const;
    QVariantMap parameters() const;

    // The selection texts of the two title lines; the upper line stands in the lower place
    // when the lower one is empty.
    QString selection() const { return selection_; }
    QString selection2() const { return selection2_; }

    // The rows with their calculated fields: `Domestic`, `DomesticP`, `QuantityP` (and
    // `FullName`, `CustomerNamePhone`) of the analyses; `Tax1Amount`, `Tax2Amount`, `Subtotal`
    // and `SubDomestic` of the register. The rows are read as the report walks them. Reading
    // throws db::DbError.
    std::unique_ptr<report::DataSource> rows(db::Database& db) const;

private:
    // The whole statement, or the statement of one customer's lines (:KeyCustomerID).
    QString statement(bool perCustomer) const;
    // The customers in the analysis's order, for the analyses ordered by customer first; "" for the others.
    QString customerKeys() const;
    // The invoices read: posted, of the year up to the period, of the chosen salesman and
    // customer; with `offTheirIndexes` the invoice's own conditions take no index (+).
    QString invoiceConditions(bool offTheirIndexes) const;

    SalesReport report_;
    int period_, year_;
    SalesChoices choices_;
    QString selection_, selection2_;
};

}  // namespace sales
