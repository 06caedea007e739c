/*
 * Collects the bank module's window registrations into the one start-up call.
 */
#include "bank/BankModule.h"

#include "bank/BankBookForm.h"
#include "bank/BankRecForm.h"
#include "bank/BankTransfersForm.h"
#include "bank/BankVouchersForm.h"
#include "bank/BanksForm.h"

namespace bank {

void registerBankWindows()
{
    registerBanksWindow();
    registerBankBookWindow();
    registerBankRecWindow();
    registerBankTransferWindows();
    registerBankVoucherLists();
}

}  // namespace bank
