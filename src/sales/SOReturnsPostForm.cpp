/*
 * Builds the return posting dialog on the shared posting dialog, with its own
 * sales::SalesReturnPosting doing the work. post hands the counted returns and the progress step
 * to posting_ and turns the result into a posting outcome. registerSalesReturnWindows registers
 * this dialog, the shipment search window and the return list windows.
 */
#include "sales/SOReturnsPostForm.h"

#include "core/Session.h"
#include "platform/ui/WindowRegistry.h"
#include "sales/SOReturnForm.h"
#include "sales/SOReturnsForm.h"
#include "sales/ShipmentSearchForm.h"

TfrmSOReturnsPost::TfrmSOReturnsPost(db::Database& db, QWidget* parent)
    : core::DocumentPostingDialog(db, QStringLiteral("SOReturn"), QStringLiteral("SOReturnID"), {},
                                  QStringLiteral("SOReturnID"), parent),
      posting_(db)
{
    setObjectName(QStringLiteral("frmSOReturnsPost"));
    setWindowTitle(QStringLiteral("Posting Retur Jual"));
    countText = QStringLiteral(" pengiriman akan diposting");
    entryWindowName = QStringLiteral("frmSOReturn");
    skipMessage = sales::SalesReturnPosting::skipMessage();
    // The count is taken only after countText is set, so the count message uses it.
    recount();
}

ui::PostingOutcome TfrmSOReturnsPost::post(const std::function<void()>& step)
{
    // counted() is the set recount() produced; step is passed on so posting_ can report progress.
    return runOwnPosting([&] { return outcomeOf(posting_.post(counted(), step)); });
}

namespace sales {

void registerSalesReturnWindows()
{
    ui::WindowRegistry::instance().registerFactory(QStringLiteral("frmSOReturnsPost"),
                                                   core::companyWindow<TfrmSOReturnsPost>());
    registerShipmentSearchWindow();
    // Also registers the list and its filter, so one call covers all the return windows.
    registerSalesReturnListWindows();
}

}  // namespace sales
