#pragma once
// What the reports on vendors' and customers' invoices share: the selection of one currency,
// one vendor or customer, both or neither (its conditions with the values bound, and the
// title's selection label), the title band with the report title on the left and, on the
// right, the as-of date or period label above the selection label ("lblSelection"), the
// column header and page footer, a group per vendor or customer, and the domestic amount of
// what an invoice owes.

#include <QRectF>
#include <QString>

#include <vector>

#include "platform/db/Money.h"
#include "platform/report/Report.h"

namespace report {
class SqlDataSource;
}

namespace core {

constexpr double PartyReportWidth = 718;  // A4 portrait inside the margins
// Letter landscape inside the margins (A4 landscape is wider): for reports whose figure
// columns do not fit across a portrait page.
constexpr double PartyReportLandscapeWidth = 980;
constexpr double PartyReportLine = 16;
// Every amount of these reports.
inline const QString PartyAmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");
inline const QString PartyDateFormat = QStringLiteral("dd mmm yy");

struct PartySelection {
    // `partyAlias` is the alias of the vendors' or customers' table in the statements;
    // `partyCaption` names them in the label ("Supplier", "Konsumen").
    PartySelection(QString partyAlias, QString partyCaption)
        : partyAlias(std::move(partyAlias)), partyCaption(std::move(partyCaption))
    {}

    QString partyAlias;
    QString partyCaption;
    int currencyId = 0;  // 0: every currency
    QString currencyName;
    int partyId = 0;  // 0: every vendor or customer
    QString partyName;

    // " AND (V.CurrencyID = :SelCurrencyID) AND (<partyColumn> = :SelPartyID)", the parts not
    // chosen left out.
    QString conditions(const QString& partyColumn) const;
    void bind(report::SqlDataSource& source) const;
    // "     Mata Uang: Rupiah     Supplier: Abadi Jaya", either part alone, or "".
    QString label() const;
};

// A column of these reports: its caption in the column header, where its values go.
struct ReportColumn {
    QString caption;
    double x, width;
    bool right = false;
    QRectF at(double y = 0) const { return {x, y, width, PartyReportLine}; }
};
// Places `columns` across the page from their designed widths, `gap` apart, by the shared
// fitting: the amount columns (those aligned right) as wide as the money bound needs in
// `amountFont`, the others giving up room, the page turning landscape where that is not enough.
// Gives the width of the whole row.
double placePartyColumns(report::PageSetup& page, std::vector<ReportColumn>& columns, double gap,
                         const report::Font& amountFont = {});
// The column header (bold captions between two rules) and the page footer with "Printed at "
// and "Page ", across `width`.
void setPartyColumns(report::Report& report, const std::vector<ReportColumn>& columns,
                     double width = PartyReportWidth);

// A group per vendor or customer (`numberField`), headed by the number in `number` and
// `nameField` from `nameX` on, both bold.
report::Group& addPartyGroup(report::Report& report, const QString& numberField, const QString& nameField,
                             const ReportColumn& number, double nameX);

// The title band: "title" on the left, `captionName` (the as-of date or the period) on the
// right with "lblSelection" under it. Both right-hand labels start empty.
report::Band& setPartyTitleBand(report::Report& report, const QString& title, const QString& captionName,
                                double width = PartyReportWidth);
void setTitleCaption(report::Report& report, const QString& name, const QString& text);

// The invoice's `Owing` in the company's currency at its party currency's `ExchangeRate`
// (the reports' rule: a rate of 0 or less leaves it, any other rate converts).
db::Money owingDomestic(const report::Context& c);
// Whether the row's currency converts: a rate above 0.
bool convertsToDomestic(const report::Context& c);
// A field of money, 0 when it is empty.
db::Money moneyField(const report::Context& c, const QString& field);
// A running money sum as money, 0 before any row.
QVariant moneySum(const report::Context& c, const QString& name);

}  // namespace core
