/*
 * Binds the shared posted-document pick dialog to shipments. A list of table, column, caption and
 * control names makes the kind, the dialog is registered under one instance name, and
 * pickPostedShipment opens it through that name and returns the chosen shipment's ID.
 */
#include "sales/ShipmentSearchForm.h"

#include "core/Session.h"
#include "platform/ui/WindowRegistry.h"

namespace {

// The object name, the registry key and the pick lookup share this one name, so all three reach
// the same dialog.
const QString PickerName = QString::fromLatin1(TfrmShipmentSearch::InstanceName);

core::PostedDocumentSearch::Kind shipments()
{
    return {QStringLiteral("Shipment"),        QStringLiteral("ShipmentID"),      QStringLiteral("OrderNo"),
            QStringLiteral("CustomerID"),      QStringLiteral("Customer"),        QStringLiteral("CustomerName"),
            QStringLiteral("Pengiriman"),      QStringLiteral("No. Kirim"),       QStringLiteral("Konsumen"),
            QStringLiteral("Filter Konsumen"), QStringLiteral("editFindOrderNo"), QStringLiteral("cboCustomer")};
}

}  // namespace

TfrmShipmentSearch::TfrmShipmentSearch(db::Database& db, QWidget* parent)
    : core::PostedDocumentSearch(db, shipments(), parent)
{
    setObjectName(PickerName);
}

namespace sales {

void registerShipmentSearchWindow()
{
    ui::WindowRegistry::instance().registerFactory(PickerName, core::companyWindow<TfrmShipmentSearch>());
}

std::optional<qint64> pickPostedShipment(QWidget* edit, qint64 currentShipmentId, QChar typed)
{
    TfrmShipmentSearch* picker =
        core::PostedDocumentSearch::pick<TfrmShipmentSearch>(PickerName, edit, currentShipmentId, typed);
    // No dialog back from pick means no shipment is given back.
    if (!picker) return std::nullopt;
    return picker->ShipmentID();
}

}  // namespace sales
