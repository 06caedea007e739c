#pragma once
// What the payables reports share: the selection of one currency, one vendor, both or neither
// (its conditions with the values bound, and the title's selection label), the title band
// with the report title on the left and, on the right, the as-of date or period label above
// the selection label ("lblSelection"), and the domestic amount of what an invoice owes.

#include <QRectF>
#include <QString>

#include <vector>

#include "platform/db/Money.h"
#include "platform/report/Report.h"

namespace report {
class SqlDataSource;
}

namespace payables {

constexpr double PayablesReportWidth = 718;  // A4 portrait inside the margins
constexpr double PayablesReportLine = 16;
// Every amount of the payables reports.
inline const QString PayablesAmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");
inline const QString PayablesDateFormat = QStringLiteral("dd mmm yy");

struct PayablesSelection {
    int currencyId = 0;  // 0: every currency
    QString currencyName;
    int vendorId = 0;  // 0: every vendor
    QString vendorName;

    // " AND (V.CurrencyID = :SelCurrencyID) AND (<vendorColumn> = :SelVendorID)", the parts
    // not chosen left out. The vendors are `V`.
    QString conditions(const QString& vendorColumn) const;
    void bind(report::SqlDataSource& source) const;
    // "     Mata Uang: Rupiah     Supplier: Abadi Jaya", either part alone, or "".
    QString label() const;
};

// A column of a payables report: its caption in the column header, where its values go.
struct PayablesColumn {
    QString caption;
    double x, width;
    bool right = false;
    QRectF at(double y = 0) const { return {x, y, width, PayablesReportLine}; }
};
// The column header (bold captions between two rules) and the page footer with "Printed at "
// and "Page ".
void setPayablesColumns(report::Report& report, const std::vector<PayablesColumn>& columns);

// A group per vendor (`VendorNo`), headed by "VendorNo" in `number` and "VendorName" from
// `nameX` on, both bold.
report::Group& addVendorGroup(report::Report& report, const PayablesColumn& number, double nameX);

// The title band: "title" on the left, `captionName` (the as-of date or the period) on the
// right with "lblSelection" under it. Both right-hand labels start empty.
report::Band& setPayablesTitleBand(report::Report& report, const QString& title, const QString& captionName);
void setPayablesTitleCaption(report::Report& report, const QString& name, const QString& text);

// The invoice's `Owing` in the company's currency at its vendor currency's `ExchangeRate`
// (the reports' rule: a rate of 0 or less leaves it, any other rate converts).
db::Money owingDomestic(const report::Context& c);
// Whether the row's currency converts: a rate above 0.
bool convertsToDomestic(const report::Context& c);
// A field of money, 0 when it is empty.
db::Money moneyField(const report::Context& c, const QString& field);
// A running money sum as money, 0 before any row.
QVariant moneySum(const report::Context& c, const QString& name);
// The posted flag as the lines print it.
QVariant postedText(const report::Context& c);

}  // namespace payables
