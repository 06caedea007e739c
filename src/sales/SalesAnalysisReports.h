#pragma once
// The sales analysis layouts. The eight analyses share one layout: no line per invoice line, but
// nested groups (by item type, item, customer, customer type or salesman), each closing with a
// line of four sums: the quantity and home-currency amount of the chosen period, then of the
// year to date. A group may open with a bold line, and a total line may stand only after two
// or more inner lines (one inner line already shows the totals). The register lists the posted
// invoices of one period with their taxes, and totals the taxes per tax and rate.

#include <QHash>
#include <QString>

#include <array>
#include <vector>

#include "platform/db/Money.h"
#include "platform/report/Report.h"
#include "sales/SalesAnalysisQuery.h"

namespace db {
class Database;
}

namespace sales {

// A text of a group's line: a field of the rows at a place of the line.
struct AnalysisCell {
    QString field;
    double x, width;
    // Printed on the first inner line of the enclosing group only.
    bool firstLineOnly = false;
};

// One level of grouping, outer levels first.
struct AnalysisGroup {
    QString key;                       // the rows' field the group breaks on
    std::vector<AnalysisCell> header;  // the bold line that opens the group; none when empty
    std::vector<AnalysisCell> footer;  // the texts of the closing line; or a total line:
    QString totalCaption;              // "Total Tipe:"
    bool rules = false;                // short rules above the sums
    bool onlyAfterSeveral = false;     // the total line only after two or more inner lines
};

struct AnalysisLayout {
    QString title;
    QString caption;                                        // the window's own name
    std::vector<std::pair<QString, AnalysisCell>> columns;  // captions before the period columns
    std::vector<AnalysisGroup> groups;
    QString summaryCaption;
    bool summaryRules = false;
};

const AnalysisLayout& analysisLayout(SalesReport report);

}  // namespace sales

// An analysis of posted invoice lines over its query; the concrete layouts below name theirs.
// Item names, for the page model: the cells by their field; a group's sums by its key and the
// value ("ItemTypeIDQuantityP", "ItemTypeIDDomestic"), its total caption "lbl" + key +
// "Total"; the summary's "totQuantityP" ...; "lblPeriod", "lblPeriodColumn", "lblSelection",
// "lblSelection2".
class TrptSalesAnalysis : public report::Report {
public:
    TrptSalesAnalysis(db::Database& db, const sales::SalesAnalysisQuery& query, bool quickReportA4);

    QString caption;
    int GLPeriod = 0;

    // Inner lines printed since the group at `level` began.
    int linesPrinted(size_t level) const { return linesPrinted_[level]; }

private:
    std::vector<int> linesPrinted_;
};

#define SALES_ANALYSIS_LAYOUT(Name)                                                                           \
    class Name : public TrptSalesAnalysis {                                                                   \
    public:                                                                                                   \
        Name(db::Database& db, int period, int year, const sales::SalesChoices& choices, bool quickReportA4); \
    };
SALES_ANALYSIS_LAYOUT(TrptSalesByType)
SALES_ANALYSIS_LAYOUT(TrptSalesByTypeItem)
SALES_ANALYSIS_LAYOUT(TrptSalesByTypeItemCust)
SALES_ANALYSIS_LAYOUT(TrptSalesByCustomer)
SALES_ANALYSIS_LAYOUT(TrptSalesByCustTypeItem)
SALES_ANALYSIS_LAYOUT(TrptSalesBySalesman)
SALES_ANALYSIS_LAYOUT(TrptSalesByCusType)
SALES_ANALYSIS_LAYOUT(TrptSalesByCusTypeCustomer)
#undef SALES_ANALYSIS_LAYOUT

// The posted invoices of one period, in invoice number order, with the tax totals per tax,
// rate and the invoices' currency under the report total (taxes of two currencies are never
// added; with more than one, each line names its currency). Item names: the detail's fields, "totSubDomestic",
// "lblReportTotals", "lblTaxTotal1" ... "lblTaxTotal51".
class TrptSalesInvoiceRegister : public report::Report {
public:
    TrptSalesInvoiceRegister(db::Database& db, int period, int year, bool quickReportA4);

    QString caption = QStringLiteral("Sales Invoice Register");

    static constexpr int TaxEntries = 50;
    struct TTaxTotalsRecord {
        int TaxID = 0;  // 0: free
        double TaxRate = 0;
        QString Currency;  // the invoices' currency, which the amount is in
        db::Money TaxAmount;
    };
    std::array<TTaxTotalsRecord, TaxEntries + 1> TaxTotalsRecords{};  // 1 to 50
    int NextIndex = 1;
    // Past the fiftieth entry, per currency in the order met.
    std::vector<std::pair<QString, db::Money>> TaxOtherAmounts;

private:
    void addTax(int taxId, double rate, const QString& currency, db::Money amount);
    void placeTaxLines(report::Band& summary);

    QHash<int, QString> taxNames_;
    QRectF taxLine_;   // where the first tax total prints
};
