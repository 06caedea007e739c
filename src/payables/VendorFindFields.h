#pragma once
// The payables find dialogs: the shared party-and-number find (core::PartyDocumentFind) over
// the vendors, "Supplier:" by number or name.

#include "core/ListRowParty.h"
#include "core/PartyDocumentDialogs.h"

namespace payables {

// The vendors as the party of a find.
core::PartyKind vendorParty();
// The vendor of a document list's row ("&Supplier", e-mail, phone).
core::RowParty vendorRow();

using VendorDocumentFindSetup = core::PartyDocumentFindSetup;

class VendorDocumentFind : public core::PartyDocumentFind {
    Q_OBJECT
public:
    explicit VendorDocumentFind(VendorDocumentFindSetup setup, QWidget* parent = nullptr)
        : core::PartyDocumentFind(vendorParty(), std::move(setup), parent)
    {}
};

}  // namespace payables
