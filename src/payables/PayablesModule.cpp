// The payables: vendors with their contacts and types, the vendor pick dialog, and the
// payables invoices with their posting, the opening payables, and the payments to vendors
// with their posting.
#include "payables/PayablesModule.h"

#include "payables/APChequesForm.h"
#include "payables/APChequesPrintForm.h"
#include "payables/APInvoiceBalancesForm.h"
#include "payables/APInvoicesForm.h"
#include "payables/APReportsForm.h"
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
    registerOpeningWindows();
    registerPaymentWindows();
    registerReportWindows();
    registerChequePrintWindow();
}

}  // namespace payables
