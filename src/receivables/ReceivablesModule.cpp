// The receivables: customers, taxes, staff, customer types, price lists, invoices, the
// customers' payments and the opening receivables, with their postings.
#include "receivables/ReceivablesModule.h"

#include "core/ModuleLinks.h"
#include "receivables/ARInvoiceBalancesForm.h"
#include "receivables/ARInvoicesForm.h"
#include "receivables/ARPaymentsForm.h"
#include "receivables/ARReportsForm.h"
#include "receivables/CusTypeForm.h"
#include "receivables/CustomersForm.h"
#include "receivables/ItemSoldSearchForm.h"
#include "receivables/PriceListForm.h"
#include "receivables/SalesmanForm.h"
#include "receivables/TaxForm.h"

namespace receivables {

void registerReceivablesWindows()
{
    registerTaxWindows();
    registerSalesmanWindows();
    registerCusTypeWindows();
    registerPriceListWindows();
    registerCustomerWindows();
    registerItemSoldSearchWindow();
    registerInvoiceWindows();
    registerPaymentWindows();
    registerOpeningWindows();
    registerReportWindows();
    core::moduleLinks().openPriceListsAt = [](std::optional<qint64> id) {
        openPriceListsAt(id ? std::optional<int>(static_cast<int>(*id)) : std::nullopt);
    };
}

}  // namespace receivables
