#pragma once
// The invoice creation dialog ("Buat Invoice", `TfrmShipmentsPost`): the shared posting dialog
// over sales::ShipmentInvoicing. It counts the unposted shipments of existing customers when
// created, brings an open shipment editor forward instead of posting, and makes every counted
// shipment into its invoice (left unposted) or cash sale in one run, ending with one message
// about the shipments skipped or refused. A single shipment is invoiced without the dialog:
// sales::createInvoiceForShipment (ShipmentInvoicing.h).

#include "core/DocumentPosting.h"
#include "sales/ShipmentInvoicing.h"

class TfrmShipmentsPost : public core::DocumentPostingDialog {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmShipmentsPost";

    explicit TfrmShipmentsPost(db::Database& db, QWidget* parent = nullptr);

protected:
    ui::PostingOutcome post(const std::function<void()>& step) override;
    // The invoice creation runs whole in post().
    void postDocument(const core::CountedDocument&) override {}

private:
    sales::ShipmentInvoicing invoicing_;
};
