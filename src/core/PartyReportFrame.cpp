/*
 * Holds what the party reports share. PartySelection turns the chosen currency and party into an
 * SQL fragment, its parameter bindings and the title's label text; conditions and bind test the
 * same values, so use both on the same source. The column, header, group and title builders place
 * items at positions measured in PartyReportLine. The money helpers read fields and sums as
 * db::Money, taking empty as 0, and convert what an invoice owes through ExchangeConversion's
 * report rule.
 */
#include "core/PartyReportFrame.h"

#include "core/ExchangeConversion.h"
#include "platform/db/DatasetField.h"
#include "platform/report/DataSource.h"
#include "platform/report/ListReport.h"
#include "platform/report/PlacedColumns.h"

namespace core {

QString PartySelection::conditions(const QString& partyColumn) const
{
    QString out;
    // The leading " AND " lets the fragment be appended to an existing WHERE. Example: alias "V",
    // currencyId 2, partyId 0 gives " AND (V.CurrencyID = :SelCurrencyID)" alone.
    if (currencyId > 0) out += QStringLiteral(" AND (%1.CurrencyID = :SelCurrencyID)").arg(partyAlias);
    if (partyId > 0) out += QStringLiteral(" AND (%1 = :SelPartyID)").arg(partyColumn);
    return out;
}

void PartySelection::bind(report::SqlDataSource& source) const
{
    // The same tests as conditions(), so every parameter named there is bound here and no other.
    if (currencyId > 0) source.setParameter(QStringLiteral("SelCurrencyID"), currencyId);
    if (partyId > 0) source.setParameter(QStringLiteral("SelPartyID"), partyId);
}

QString PartySelection::label() const
{
    QString out;
    if (currencyId > 0) out += QStringLiteral("     Mata Uang: ") + currencyName;
    if (partyId > 0) out += QStringLiteral("     ") + partyCaption + QStringLiteral(": ") + partyName;
    return out;
}

double placePartyColumns(report::PageSetup& page, std::vector<ReportColumn>& columns, double gap,
                         const report::Font& amountFont)
{
    // Only right-aligned columns are measured with the amount format; the others pass an empty
    // format.
    return report::placeAcross(
        page, columns, gap, [](const ReportColumn& c) { return c.right ? PartyAmountFormat : QString(); }, amountFont);
}

void setPartyColumns(report::Report& report, const std::vector<ReportColumn>& columns, double width)
{
    // The header is one line plus 6 high, with the captions at y 3, between its rules.
    report::Band& header = report::setRuledColumnHeader(report, width, PartyReportLine + 6);
    for (const ReportColumn& c : columns) {
        report::Item& caption = header.label(c.caption, c.at(3));
        caption.setBold();
        if (c.right) caption.alignRight();
    }
    report::setPrintedAtFooter(report, width);
}

report::Group& addPartyGroup(report::Report& report, const QString& numberField, const QString& nameField,
                             const ReportColumn& number, double nameX)
{
    report::Group& parties = report.master().addGroup(numberField);
    report::Band& header = parties.setHeader(PartyReportLine + 4);
    header.field(numberField, number.at(2), {}, numberField).setBold();
    header.field(nameField, {nameX, 2, 400, PartyReportLine}, {}, nameField).setBold();
    return parties;
}

report::Band& setPartyTitleBand(report::Report& report, const QString& title, const QString& captionName,
                                double width)
{
    constexpr double Line = PartyReportLine;
    report::Band& band = report.setBand(report::BandKind::Title, 2 * Line + 10);
    band.label(title, {0, 0, 400, 24}, QStringLiteral("title")).setBold().setSize(14);
    // Created empty and found later by `captionName` through setTitleCaption.
    if (!captionName.isEmpty()) band.label(QString(), {400, 0, width - 400, Line}, captionName).alignRight();
    band.label(QString(), {250, Line + 4, width - 250, Line}, QStringLiteral("lblSelection")).alignRight();
    return band;
}

void setTitleCaption(report::Report& report, const QString& name, const QString& text)
{
    // Needs setPartyTitleBand to have run and `name` to be one of its items, since the band and
    // the item are used without a check.
    report.band(report::BandKind::Title)->item(name)->text = text;
}

db::Money moneyField(const report::Context& c, const QString& field)
{
    const QVariant v = c.value(field);
    // A missing or null field gives db::Money(), which the header takes as 0.
    return v.isValid() && !v.isNull() ? db::variantToMoney(v) : db::Money();
}

db::Money owingDomestic(const report::Context& c)
{
    // A missing rate reads as 0.0, which under the report rule leaves the amount as it stands.
    const ExchangeConversion conversion(c.value(QStringLiteral("ExchangeRate")).toDouble(),
                                        ExchangeConversion::Rule::Report);
    return conversion.convert(moneyField(c, QStringLiteral("Owing")));
}

bool convertsToDomestic(const report::Context& c)
{
    // Built with the same rule as owingDomestic, so both agree on which rows convert.
    return ExchangeConversion(c.value(QStringLiteral("ExchangeRate")).toDouble(), ExchangeConversion::Rule::Report)
        .converts();
}

QVariant moneySum(const report::Context& c, const QString& name)
{
    const QVariant v = c.sum(name);
    // Wrapped back into a QVariant of money, so a sum that is still empty prints as 0.
    return db::moneyValue(v.isValid() && !v.isNull() ? db::variantToMoney(v) : db::Money());
}

}  // namespace core
