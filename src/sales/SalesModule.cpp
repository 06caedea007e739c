// Sales orders and shipping: the shipments with their list and carriers, the invoice creation
// from shipments, the bills of lading, the sales orders, the sales returns and the sales
// analysis.
#include "sales/SalesModule.h"

#include "core/Session.h"
#include "platform/ui/WindowRegistry.h"
#include "sales/BillOfLading.h"
#include "sales/SOReportsForm.h"
#include "sales/SOReturnsPostForm.h"
#include "sales/SalesHistoryForm.h"
#include "sales/SalesOrderForm.h"
#include "sales/SalesReportsForm.h"
#include "sales/ShipmentForm.h"
#include "sales/ShipmentInvoicing.h"
#include "sales/ShipmentsPostForm.h"

namespace sales {

void registerSalesWindows()
{
    registerShipmentWindows();
    ui::WindowRegistry::instance().registerFactory(QString::fromLatin1(TfrmShipmentsPost::InstanceName),
                                                   core::companyWindow<TfrmShipmentsPost>());
    shipmentFollowUp().createInvoice = [](qint64 shipmentId, QWidget* editor) {
        db::Database* db = core::Session::current().database();
        if (db) createInvoiceForShipment(*db, shipmentId, editor);
    };
    shipmentFollowUp().invoicePostingDialog = [](db::Database& db) -> std::unique_ptr<ui::PostingDialog> {
        return std::make_unique<TfrmShipmentsPost>(db);
    };
    registerSalesOrderWindows();
    registerBillOfLadingPrints();
    registerSalesReportWindows();
    registerSalesReturnWindows();
    registerSalesHistoryWindows();
    registerSOReportWindows();
}

}  // namespace sales
