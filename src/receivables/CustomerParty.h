#pragma once
// The customers as the party of the receivables find dialogs ("Konsumen:" by number or name).

#include "core/ListRowParty.h"
#include "core/PartyDocumentDialogs.h"

namespace receivables {

core::PartyKind customerParty();
// The customer of a document list's row ("&Konsumen", e-mail, phone).
core::RowParty customerRow();

}  // namespace receivables
