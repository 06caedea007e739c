#include "payables/PayablesReportFrame.h"

namespace payables {

report::Group& addVendorGroup(report::Report& report, const core::ReportColumn& number, double nameX)
{
    return core::addPartyGroup(report, QStringLiteral("VendorNo"), QStringLiteral("VendorName"), number, nameX);
}

QVariant postedText(const report::Context& c)
{
    return c.value(QStringLiteral("Posted")).toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
}

}  // namespace payables
