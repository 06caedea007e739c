#pragma once
// The pick dialog of the sales orders on order ("Order Penjualan"): the orders with status 2 by
// number with their customer, on the shared pick dialog of documents another is made against.
// A shipment chooses the order it fulfils with it (pickOpenSalesOrder).

#include <optional>

#include "core/PostedDocumentSearch.h"

class TfrmSalesOrderSearch : public core::PostedDocumentSearch {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmSalesOrderSearch";

    explicit TfrmSalesOrderSearch(db::Database& db, QWidget* parent = nullptr);

    qint64 OrderID() const { return documentId(); }
};

namespace sales {

void registerSalesOrderSearchWindow();

// Finds or creates the dialog, resets it to the orders on order (only `customerId`'s when it
// is above 0), places it under `edit`, hands it `typed` for its search, shows it modally and
// gives back the chosen OrderID on OK, nothing on Cancel.
std::optional<qint64> pickOpenSalesOrder(QWidget* edit, qint64 customerId, qint64 currentOrderId, QChar typed = {});

}  // namespace sales
