// The payables: vendors with their contacts and types, the vendor pick dialog, and the
// payables invoices with their posting.
#include "payables/PayablesModule.h"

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
    registerReportWindows();
}

}  // namespace payables
