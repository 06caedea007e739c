// Manufacturing: the resources, the production orders with their list and pick dialog, the
// production receipts with their list, posting and bills of materials.
#include "manufacturing/ManufacturingModule.h"

#include "manufacturing/MfgOrderSearchForm.h"
#include "manufacturing/MfgOrdersForm.h"
#include "manufacturing/MfgReceiptsForm.h"
#include "manufacturing/ResourcesForm.h"

namespace manufacturing {

void registerManufacturingWindows()
{
    registerResourceWindows();
    registerMfgOrderWindows();
    registerMfgOrderSearchWindow();
    registerMfgReceiptWindows();
}

}  // namespace manufacturing
