#include "payables/PayablesReportFrame.h"

#include "core/ExchangeConversion.h"
#include "platform/db/DatasetField.h"
#include "platform/report/DataSource.h"
#include "platform/report/ListReport.h"

namespace payables {

QString PayablesSelection::conditions(const QString& vendorColumn) const
{
    QString out;
    if (currencyId > 0) out += QStringLiteral(" AND (V.CurrencyID = :SelCurrencyID)");
    if (vendorId > 0) out += QStringLiteral(" AND (%1 = :SelVendorID)").arg(vendorColumn);
    return out;
}

void PayablesSelection::bind(report::SqlDataSource& source) const
{
    if (currencyId > 0) source.setParameter(QStringLiteral("SelCurrencyID"), currencyId);
    if (vendorId > 0) source.setParameter(QStringLiteral("SelVendorID"), vendorId);
}

QString PayablesSelection::label() const
{
    QString out;
    if (currencyId > 0) out += QStringLiteral("     Mata Uang: ") + currencyName;
    if (vendorId > 0) out += QStringLiteral("     Supplier: ") + vendorName;
    return out;
}

void setPayablesColumns(report::Report& report, const std::vector<PayablesColumn>& columns)
{
    report::Band& header = report::setRuledColumnHeader(report, PayablesReportWidth, PayablesReportLine + 6);
    for (const PayablesColumn& c : columns) {
        report::Item& caption = header.label(c.caption, c.at(3));
        caption.setBold();
        if (c.right) caption.alignRight();
    }
    report::setPrintedAtFooter(report, PayablesReportWidth);
}

report::Group& addVendorGroup(report::Report& report, const PayablesColumn& number, double nameX)
{
    report::Group& vendors = report.master().addGroup(QStringLiteral("VendorNo"));
    report::Band& header = vendors.setHeader(PayablesReportLine + 4);
    header.field(QStringLiteral("VendorNo"), number.at(2), {}, QStringLiteral("VendorNo")).setBold();
    header.field(QStringLiteral("VendorName"), {nameX, 2, 400, PayablesReportLine}, {}, QStringLiteral("VendorName"))
        .setBold();
    return vendors;
}

report::Band& setPayablesTitleBand(report::Report& report, const QString& title, const QString& captionName)
{
    constexpr double Line = PayablesReportLine, Width = PayablesReportWidth;
    report::Band& band = report.setBand(report::BandKind::Title, 2 * Line + 10);
    band.label(title, {0, 0, 400, 24}, QStringLiteral("title")).setBold().setSize(14);
    if (!captionName.isEmpty()) band.label(QString(), {400, 0, Width - 400, Line}, captionName).alignRight();
    band.label(QString(), {250, Line + 4, Width - 250, Line}, QStringLiteral("lblSelection")).alignRight();
    return band;
}

void setPayablesTitleCaption(report::Report& report, const QString& name, const QString& text)
{
    report.band(report::BandKind::Title)->item(name)->text = text;
}

db::Money moneyField(const report::Context& c, const QString& field)
{
    const QVariant v = c.value(field);
    return v.isValid() && !v.isNull() ? db::variantToMoney(v) : db::Money();
}

db::Money owingDomestic(const report::Context& c)
{
    const core::ExchangeConversion conversion(c.value(QStringLiteral("ExchangeRate")).toDouble(),
                                              core::ExchangeConversion::Rule::Report);
    return conversion.convert(moneyField(c, QStringLiteral("Owing")));
}

bool convertsToDomestic(const report::Context& c)
{
    return core::ExchangeConversion(c.value(QStringLiteral("ExchangeRate")).toDouble(),
                                    core::ExchangeConversion::Rule::Report)
        .converts();
}

QVariant moneySum(const report::Context& c, const QString& name)
{
    const QVariant v = c.sum(name);
    return db::moneyValue(v.isValid() && !v.isNull() ? db::variantToMoney(v) : db::Money());
}

QVariant postedText(const report::Context& c)
{
    return c.value(QStringLiteral("Posted")).toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
}

}  // namespace payables
