#include "payables/VendorFindFields.h"

#include "core/LookUpsData.h"

namespace payables {

core::PartyKind vendorParty()
{
    return {[]() -> db::Query& { return core::dmLookUps().tblVendor(); },
            QStringLiteral("VendorID"),
            QStringLiteral("VendorNo"),
            QStringLiteral("VendorName"),
            QStringLiteral("Supplier:"),
            QStringLiteral("No. Supplier"),
            "cboVendor"};
}

}  // namespace payables
