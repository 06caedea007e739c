#include "bank/BankModule.h"

#include "bank/BanksForm.h"

namespace bank {

void registerBankWindows()
{
    registerBanksWindow();
}

}  // namespace bank
