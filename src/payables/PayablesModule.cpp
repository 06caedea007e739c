// The payables: vendors with their contacts and types, and the vendor pick dialog.
#include "payables/PayablesModule.h"

#include "payables/VendorSearchForm.h"
#include "payables/VendorTypesForm.h"
#include "payables/VendorsForm.h"

namespace payables {

void registerPayablesWindows()
{
    registerVendorTypeWindows();
    registerVendorsWindows();
    registerVendorSearchWindow();
}

}  // namespace payables
