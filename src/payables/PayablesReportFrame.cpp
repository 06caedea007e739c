/*
 * Vendor versions of the shared party-report group and of the posted flag.
 */
#include "payables/PayablesReportFrame.h"
#include "platform/ui/YesNo.h"

namespace payables {

report::Group& addVendorGroup(report::Report& report, const core::ReportColumn& number, double nameX)
{
    return core::addPartyGroup(report, QStringLiteral("VendorNo"), QStringLiteral("VendorName"), number, nameX);
}

// A null Posted converts to false and prints as no.
QVariant postedText(const report::Context& c) { return ui::yesNoText(c.value(QStringLiteral("Posted")).toBool()); }

}  // namespace payables
