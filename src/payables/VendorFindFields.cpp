/*
 * Describes the vendors to the shared find and list code. The description covers the `Vendors`
 * lookup query, the `VendorID`/`VendorNo`/`VendorName` columns, the "Supplier" captions and rights
 * name, and the editor class a list row opens.
 */
#include "payables/VendorFindFields.h"

#include "core/LookUpsData.h"
#include "payables/VendorForm.h"

namespace payables {

core::RowParty vendorRow()
{
    return {QStringLiteral("VendorID"), QStringLiteral("VendorName"), QStringLiteral("Vendors"),
            QStringLiteral("Supplier"), ui::madeWith<TfrmVendor>()};
}

core::PartyKind vendorParty()
{
    // The lookup table is handed over as a lambda, so `dmLookUps()` is reached only when the find
    // actually needs the vendors.
    return {[]() -> db::Query& { return core::dmLookUps().tblVendor(); },
            QStringLiteral("VendorID"),
            QStringLiteral("VendorNo"),
            QStringLiteral("VendorName"),
            QStringLiteral("Supplier:"),
            QStringLiteral("No. Supplier"),
            "cboVendor"};
}

}  // namespace payables
