#pragma once
// The shipment editor ("Pengiriman", `TfrmShipment`): one delivery note, goods leaving for one
// customer on one date with one carrier, its header in `Shipment` and its lines in `ShipDet`.
//
// A new shipment takes its identifier and its number "No. Surat" from the counter at once (an
// abandoned one uses them up), today's date, the company's working period and the first
// warehouse holding stock of a sold item. The customer is chosen by number through the
// customer pick dialog, by name from the drop-down, or cleared with Delete; every customer
// chosen must exist, be live and be within its credit limit, and brings its taxes (none where
// it holds the exemption number) and its default delivery address. The lines (see
// ShipmentLines.h) are held in memory and written with the header in one transaction by
// "&Simpan", which refuses a shipment without lines or without a carrier and a shipment
// another user changed meanwhile; "&Batal" discards everything. A posted shipment is
// read-only.
//
// "No. Order:" names the sales order the shipment fulfils, picked among the customer's orders
// on order (a typed number finds it; another customer's order or one not on order is
// refused). Picking it takes its customer and delivery address and offers its lines still to
// ship (before any shipment ordered less shipped, afterwards the backorders) as the shipment's
// lines, each keeping the order line's `Seq`, to be changed before the save. Saving gives the
// order back what the stored shipment held and takes what it holds now (core::OrderLink): its
// `NumberOfShipments` and lines' `QtyShipped`; an order with nothing left to ship completes.
//
// After a new shipment is saved its bill of lading is printed and, when the company asks for
// it, its invoice is created at once, both by the shipment's identifier (ShipmentFollowUp).
//
// Opening (the window frees itself when closed):
//   auto* w = new TfrmShipment(db);
//   w->openNew();                  // numbered at once, or
//   if (!w->openRecord(id)) ...    // a stored one (false: not found; delete w)
//   w->show();

#include <functional>

#include "core/DocumentEditor.h"
#include "core/OrderLink.h"
#include "platform/db/Query.h"
#include "sales/SalesDocumentEditor.h"
#include "sales/ShipmentLines.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QDialog;

namespace ui {
class DateEdit;
class MasterNumberBox;
class PostingDialog;
}  // namespace ui

namespace sales {

// What follows a shipment, plugged in by the windows that do it: the bill of lading printed
// for the shipment, and the invoice created from it (over `editor`), both after the save of a
// new shipment and from the shipment list. Either may throw; what it says is shown and the
// editor stays open on the stored shipment.
//
// The shipment list's batch windows besides: the print of every bill of lading not yet
// printed, and the invoice creation of every unposted shipment. An empty one leaves its
// entries disabled.
struct ShipmentFollowUp {
    std::function<void(qint64 shipmentId)> printBillOfLading;
    std::function<void(qint64 shipmentId, QWidget* editor)> createInvoice;
    std::function<std::unique_ptr<QDialog>(db::Database&)> billsOfLadingDialog{};
    std::function<std::unique_ptr<ui::PostingDialog>(db::Database&)> invoicePostingDialog{};
};
ShipmentFollowUp& shipmentFollowUp();

void registerShipmentWindows();

}  // namespace sales

class TfrmShipment : public sales::SalesDocumentEditor {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmShipment";
    enum LineColumn {
        QtyColumn,
        ItemNoColumn,
        DescriptionColumn,
        LotsColumn,
        PriceColumn,
        SubtotalColumn,
        NotesColumn
    };

    explicit TfrmShipment(db::Database& db, QWidget* parent = nullptr);

    // The taxes worked out from the lines, shown in the taxes line; nothing stored changes.
    void GetBillToData();

    QLineEdit* editOrderNo;
    QLineEdit* editSOrderNo;
    QToolButton* btnSOrder;
    ui::DateEdit* editShippedDate;
    QLabel* lblPosted;
    QLineEdit* editCustomerNo;
    QComboBox* cboCustomer;
    QToolButton* btnCustomer;
    QLabel* txtAddress;
    QComboBox* cboShipto;
    QToolButton* btnShipto;
    QLabel* lblShiptoAddress;
    QLineEdit* editOrderAmount;
    QComboBox* cboAdmin;
    QComboBox* cboDriver;
    QComboBox* cboCarrier;
    QLineEdit* editShipingCost;
    QLabel* lblTaxes;

protected:
    void headerBeforePost() override;
    void lineBeforePost(db::Dataset& lines) override;
    QString postedMessage() const override;
    void afterSave(bool inserted) override;
    void closeEvent(QCloseEvent* event) override;
    void enterInGrid() override;
    QString itemChangeRefusal() const override;
    void itemPicked(db::Dataset& lines, const receivables::ItemSold& chosen) override;
    // The figures from the lines into the header (when it is being edited) and the taxes line.
    void figuresChanged() override;
    void customerGuard(const QVariant& customerId) override;
    void documentWriting() override;
    void documentWritten() override;

private:
    void buildHeader() override;
    void buildLines() override;
    void newShipment(db::Dataset& header);
    void itemChanged(db::Dataset& lines);
    // The bill of lading and the invoice of a new shipment; false when the window stays open.
    bool ProcessNewShipment();
    void showState() override;
    // The sales order link: a new order is checked before it is taken, then brings its
    // customer, delivery address and lines still to ship.
    void orderChanging(const QVariant& orderId);
    void orderChanged();

    bool qrySOrderInserted_ = false;  // a new shipment was stored by this window
    bool keepOpen_ = false;           // the steps after the save failed: the window stays
    bool replacingLines_ = false;     // the order's lines replace the shipment's
    core::OrderLinkSave orderSave_{core::shipmentOrderLink()};
};
