// The payables: vendors with their contacts and types, the vendor pick dialog, and the
// payables invoices and the payments to vendors with their postings.
#include "payables/PayablesModule.h"

#include "payables/APChequesForm.h"
#include "payables/APInvoicesForm.h"
#include "payables/VendorSearchForm.h"
#include "payables/VendorTypesForm.h"
#include "payables/VendorsForm.h"

namespace payables {

void registerPayablesWindows()
{
    registerVendorTypeWindows();
    registerVendorsWindows();
    registerVendorSearchWindow();
    registerInvoiceWindows();
    registerPaymentWindows();
}

}  // namespace payables
