/*
 * Builds the "Buat Invoice" dialog on the shared document posting dialog. The constructor sets its
 * texts and counts the unposted shipments, and post() gives every counted shipment to the owned
 * invoicing object in one run.
 */
#include "sales/ShipmentsPostForm.h"

TfrmShipmentsPost::TfrmShipmentsPost(db::Database& db, QWidget* parent)
    : core::DocumentPostingDialog(db, QStringLiteral("Shipment"), QStringLiteral("ShipmentID"),
                                  sales::ShipmentInvoicing::scope(), {}, parent),
      invoicing_(db)
{
    setObjectName(QString::fromLatin1(InstanceName));
    setWindowTitle(QStringLiteral("Buat Invoice"));
    countText = QStringLiteral(" pengiriman akan diposting");
    entryWindowName = QStringLiteral("frmShipment");
    skipMessage = sales::ShipmentInvoicing::skipMessage();
    recount();
}

ui::PostingOutcome TfrmShipmentsPost::post(const std::function<void()>& step)
{
    // runOwnPosting wraps the whole run, so postDocument stays empty. The step callback lets the
    // invoicing report progress for each shipment.
    return runOwnPosting([&] { return outcomeOf(invoicing_.postAll(counted(), step)); });
}
