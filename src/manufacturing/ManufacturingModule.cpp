// Manufacturing: the resources, the production orders with their list and pick dialog.
#include "manufacturing/ManufacturingModule.h"

#include "manufacturing/MfgOrderSearchForm.h"
#include "manufacturing/MfgOrdersForm.h"
#include "manufacturing/MfgReportsForm.h"
#include "manufacturing/ResourcesForm.h"

namespace manufacturing {

void registerManufacturingWindows()
{
    registerResourceWindows();
    registerMfgOrderWindows();
    registerMfgOrderSearchWindow();
    registerReportWindows();
}

}  // namespace manufacturing
