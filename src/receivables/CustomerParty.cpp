/*
 * Describes the customer table to the shared document dialogs and lists: its key and name fields,
 * captions and TfrmCustomer as the editor to open.
 */
#include "receivables/CustomerParty.h"

#include "core/LookUpsData.h"
#include "receivables/CustomerForm.h"

namespace receivables {

core::RowParty customerRow()
{
    return {QStringLiteral("CustomerID"), QStringLiteral("CustomerName"), QStringLiteral("Customers"),
            QStringLiteral("Konsumen"), ui::madeWith<TfrmCustomer>()};
}

core::PartyKind customerParty()
{
    // The lookup table is passed as a function, so it is reached only when that function is
    // called, not when the kind is built.
    return {[]() -> db::Query& { return core::dmLookUps().tblCustomer(); },
            QStringLiteral("CustomerID"),
            QStringLiteral("CustomerNo"),
            QStringLiteral("CustomerName"),
            QStringLiteral("Konsumen:"),
            QStringLiteral("No. Konsumen"),
            "cboCustomer"};
}

}  // namespace receivables
