#pragma once
// The pick dialog of posted shipments ("Pengiriman"): the posted shipments by number with their
// customer, on the shared pick dialog of posted documents. A sales return chooses the shipment
// it takes goods back from with it (pickPostedShipment).

#include <optional>

#include "core/PostedDocumentSearch.h"

class TfrmShipmentSearch : public core::PostedDocumentSearch {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmShipmentSearch";

    explicit TfrmShipmentSearch(db::Database& db, QWidget* parent = nullptr);

    qint64 ShipmentID() const { return documentId(); }
    void setShipmentID(qint64 id) { setDocumentId(id); }
    void setCustomerFilter(qint64 customerId) { setPartyFilter(customerId); }
};

namespace sales {

void registerShipmentSearchWindow();

// Finds or creates the dialog, resets it, places it under `edit`, hands it `typed` for its
// search, shows it modally and gives back the chosen shipment on OK, nothing on Cancel.
std::optional<qint64> pickPostedShipment(QWidget* edit, qint64 currentShipmentId, QChar typed = {});

}  // namespace sales
