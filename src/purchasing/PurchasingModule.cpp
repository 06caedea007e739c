// The purchasing: vendor items and the vendor-item pick dialog.
#include "purchasing/PurchasingModule.h"

#include "purchasing/InvReceiptsForm.h"
#include "purchasing/POReportsForm.h"
#include "purchasing/POReturnsForm.h"
#include "purchasing/PurchaseOrdersForm.h"
#include "purchasing/VendorItemSearchForm.h"
#include "purchasing/VendorItemsForm.h"

namespace purchasing {

// Registers the purchasing windows group by group: vendor items and their search, receipts,
// purchase orders, returns and reports. Call it before any of these windows is opened by name.
void registerPurchasingWindows()
{
    registerVendorItemsWindows();
    registerVendorItemSearchWindow();
    registerReceiptsWindows();
    registerPurchaseOrderWindows();
    registerPOReturnsWindows();
    registerReportWindows();
}

}  // namespace purchasing
