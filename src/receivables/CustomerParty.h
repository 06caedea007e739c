#pragma once
// The customers as the party of the receivables find dialogs ("Konsumen:" by number or name).

#include "core/PartyDocumentDialogs.h"

namespace receivables {

core::PartyKind customerParty();

}  // namespace receivables
