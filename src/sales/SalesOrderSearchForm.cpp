/*
 * Sets up the pick dialog for sales orders with status 2 on the shared posted-document search and
 * registers it under one window name. The registry key, the dialog's object name and the name
 * pickOpenSalesOrder looks up are all PickerName, so the picker found or created is the one the
 * registry makes.
 */
#include "sales/SalesOrderSearchForm.h"

#include "core/Session.h"
#include "platform/ui/WindowRegistry.h"

namespace {

// Taken from the class's InstanceName, so the registry key and the object name set in the
// constructor cannot drift apart.
const QString PickerName = QString::fromLatin1(TfrmSalesOrderSearch::InstanceName);

core::PostedDocumentSearch::Kind openOrders()
{
    // The Kind fields are filled by position, so this order must match the Kind declaration.
    core::PostedDocumentSearch::Kind kind{QStringLiteral("SOrder"),
                                          QStringLiteral("OrderID"),
                                          QStringLiteral("OrderNo"),
                                          QStringLiteral("CustomerID"),
                                          QStringLiteral("Customer"),
                                          QStringLiteral("CustomerName"),
                                          QStringLiteral("Order Penjualan"),
                                          QStringLiteral("No. Order"),
                                          QStringLiteral("Konsumen"),
                                          QStringLiteral("Filter Konsumen"),
                                          QStringLiteral("editFindOrderNo"),
                                          QStringLiteral("cboCustomer")};
    // Only rows whose OrderStatus equals offeredValue are offered.
    kind.offeredColumn = QStringLiteral("OrderStatus");
    kind.offeredValue = 2;  // On Order
    return kind;
}

}  // namespace

TfrmSalesOrderSearch::TfrmSalesOrderSearch(db::Database& db, QWidget* parent)
    : core::PostedDocumentSearch(db, openOrders(), parent)
{
    setObjectName(PickerName);
}

namespace sales {

void registerSalesOrderSearchWindow()
{
    ui::WindowRegistry::instance().registerFactory(PickerName, core::companyWindow<TfrmSalesOrderSearch>());
}

std::optional<qint64> pickOpenSalesOrder(QWidget* edit, qint64 customerId, qint64 currentOrderId, QChar typed)
{
    TfrmSalesOrderSearch* picker =
        core::PostedDocumentSearch::pick<TfrmSalesOrderSearch>(PickerName, edit, currentOrderId, typed, customerId);
    // A null picker yields no value, so OrderID() is read only from a dialog that came back.
    if (!picker) return std::nullopt;
    return picker->OrderID();
}

}  // namespace sales
