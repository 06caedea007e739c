#pragma once
// What the payables reports add to the shared frame of party reports: the selection of a
// currency and a vendor, the group per vendor and the posted flag as their lines print it.

#include "core/PartyReportFrame.h"

namespace payables {

struct PayablesSelection : core::PartySelection {
    PayablesSelection(int currencyId = 0, const QString& currencyName = {}, int vendorId = 0,
                      const QString& vendorName = {})
        : core::PartySelection(QStringLiteral("V"), QStringLiteral("Supplier"))
    {
        this->currencyId = currencyId;
        this->currencyName = currencyName;
        partyId = vendorId;
        partyName = vendorName;
    }
};

// A group per vendor (`VendorNo`), headed by "VendorNo" in `number` and "VendorName" from
// `nameX` on, both bold.
report::Group& addVendorGroup(report::Report& report, const core::ReportColumn& number, double nameX);

// The posted flag as the lines print it.
QVariant postedText(const report::Context& c);

}  // namespace payables
