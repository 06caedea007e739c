#include "receivables/InvoiceDeletion.h"

#include <stdexcept>

#include "core/DocumentDeletion.h"
#include "core/OrderLink.h"
#include "inventory/StockLedger.h"
#include "platform/db/Database.h"
#include "receivables/ReceivablesInvoicePosting.h"

namespace receivables {

void deleteInvoice(db::Database& db, int64_t invoiceId, const QString& invoiceNo)
{
    db::Transaction tx(db);
    const QString lead = QStringLiteral("Tidak dapat menghapus faktur '") + invoiceNo + QStringLiteral("'...\r");
    core::softDeleteUnposted(db, "ARInv", "ARInvoiceID", QVariant::fromValue(invoiceId),
                             lead + QStringLiteral("Data telah diposting"),
                             {{ReceivablesInvoicePosting::carriesReturnsSql("ARInv"),
                               lead + QStringLiteral("Faktur ini mempunyai retur penjualan yang telah diposting")}});

    // The shipment it was made from is unposted again and may be invoiced anew.
    db::Statement shipment(db,
                           "SELECT I.ShipmentID, COALESCE(S.OrderID, 0) FROM ARInv I\n"
                           "LEFT JOIN Shipment S ON S.ShipmentID = I.ShipmentID\n"
                           "WHERE I.ARInvoiceID = :id AND I.SOInvoice = 1");
    shipment.bind(":id", invoiceId);
    if (shipment.step() && !shipment.isNull(0)) {
        const int64_t shipmentId = shipment.getInt64(0);
        const int64_t orderId = shipment.getInt64(1);
        shipment.reset();
        db::Statement back(db,
                           "UPDATE Shipment SET Posted = 0, InvoiceNo = NULL, UpdateNo = COALESCE(UpdateNo, 0) + 1\n"
                           "WHERE ShipmentID = :s AND Posted = 1 AND DeletedAt IS NULL");
        back.bind(":s", shipmentId).exec();
        // What its invoicing put into "shipped, not invoiced", the invoice's posting would have
        // taken off: its stocked lines, from the line's warehouse or else the invoice's.
        db::Statement lines(db,
                            "SELECT D.ItemID, COALESCE(D.WarehouseID, I.WarehouseID, 0), D.Quantity\n"
                            "FROM ARInvDet D\n"
                            "JOIN ARInv I ON I.ARInvoiceID = D.ARInvoiceID\n"
                            "JOIN Item It ON It.ItemID = D.ItemID\n"
                            "JOIN ItemType T ON T.ItemTypeID = It.ItemTypeID AND T.Inventory = 1\n"
                            "WHERE D.ARInvoiceID = :id AND D.Quantity IS NOT NULL\n"
                            "ORDER BY D.Seq");
        lines.bind(":id", invoiceId);
        inventory::StockLedger stock(db);
        while (lines.step()) stock.changeShipped(lines.getInt(0), lines.getInt(1), -lines.getDouble(2));
        // Its goods have not moved after all: an order it completed is on order again.
        if (orderId > 0) core::OrderLink(db, core::shipmentOrderLink()).reopen(orderId);
    }
    tx.commit();
}

}  // namespace receivables
