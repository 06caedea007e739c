#include "receivables/CustomerParty.h"

#include "core/LookUpsData.h"

namespace receivables {

core::PartyKind customerParty()
{
    return {[]() -> db::Query& { return core::dmLookUps().tblCustomer(); },
            QStringLiteral("CustomerID"),
            QStringLiteral("CustomerNo"),
            QStringLiteral("CustomerName"),
            QStringLiteral("Konsumen:"),
            QStringLiteral("No. Konsumen"),
            "cboCustomer"};
}

}  // namespace receivables
