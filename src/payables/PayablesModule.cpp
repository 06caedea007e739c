// The payables: vendors with their contacts and types, the vendor pick dialog, and the
// payables invoices with their posting, and the opening payables.
#include "payables/PayablesModule.h"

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
    registerReportWindows();
}

}  // namespace payables
