/*
 * Reads the session's company record and the logo of `db` once into printable texts. addTo() then
 * lays the logo, company lines and title on a given band, and addPageFooter() sets the report's
 * page-footer band with a rule and the two footer lines.
 */
#include "core/DocumentLetterhead.h"

#include "core/Session.h"
#include "platform/report/Report.h"

namespace core {

namespace {
constexpr double kLine = 14;
constexpr double kLogoShift = 152;  // the texts beside the logo
}  // namespace

DocumentLetterhead::DocumentLetterhead(db::Database& db)
{
    const CompanyRecord& company = Session::current().company();
    name = company.text(QStringLiteral("CompanyName"));
    address = company.letterheadAddress();
    if (!company.text(QStringLiteral("Phone")).isEmpty())
        phone = QStringLiteral("Tel: ") + company.text(QStringLiteral("Phone"));
    footer1 = name;
    // The tax number, five spaces after the name, is added only when the company has one.
    if (!company.text(QStringLiteral("TaxNo")).isEmpty())
        footer1 += QStringLiteral("     ") + company.text(QStringLiteral("TaxNo"));
    footer2 = address + QStringLiteral("   ") + phone;
    logo = companyLogo(db);
}

void DocumentLetterhead::addTo(report::Band& band, double width, const QString& title, double titleTop) const
{
    // With a logo the company texts and the title move right to make room for it.
    const double left = logo.isNull() ? 0 : kLogoShift;
    if (!logo.isNull()) band.image({0, 0, 140, 56}, logo, QStringLiteral("logo"));
    band.label(name, {left, 0, width - left, 18}, QStringLiteral("lblCompanyName")).setBold().setSize(11);
    band.label(address, {left, 20, width - left, kLine}, QStringLiteral("lblCompanyAddress"));
    band.label(phone, {left, 20 + kLine, width - left, kLine}, QStringLiteral("lblCompanyPhone"));
    // Subtracting `left` twice keeps the title centred on the band: width 500 with a logo gives a
    // box from 152, 196 wide, centred at 250.
    band.label(title, {left, titleTop, width - 2 * left, 20}, QStringLiteral("title"))
        .setBold()
        .setSize(12)
        .alignCenter();
}

void DocumentLetterhead::addPageFooter(report::Report& report, double width) const
{
    // The footer band is 36 high: the second line runs from 20 to 34.
    report::Band& pageFoot = report.setBand(report::BandKind::PageFooter, 36);
    pageFoot.line({0, 2}, {width, 2});
    pageFoot.label(footer1, {0, 6, width, kLine}, QStringLiteral("lblPageFooter1")).alignCenter();
    pageFoot.label(footer2, {0, 6 + kLine, width, kLine}, QStringLiteral("lblPageFooter2")).alignCenter();
}

}  // namespace core
