#pragma once
// The receipt of goods editor ("Penerimaan Persediaan", `TfrmInvReceipt`): the goods one
// vendor delivered into one warehouse, its header in `IReceipt` (number, date, period, vendor,
// warehouse, carrier, freight term, the vendor's order number as text, remarks) and its lines
// in `IRecDet` (quantity in the vendor's unit, the vendor item, the price per vendor unit in
// the vendor's currency). Nothing is converted here: the receipt posting does that.
//
// A new receipt takes its identifier and number from the counter at once (an abandoned one
// uses them up), today's date, the company's working period and the first warehouse. Lines
// take their vendor item from the vendor-item pick dialog, offered only the receipt's vendor's
// items (a receipt without a vendor takes the vendor of the first item chosen); choosing a
// vendor item sets the line's price to the vendor item's. The lines stay in memory until
// "&Simpan" writes them with the header in one transaction, after the period test and the
// checks of the freight term, the lines and the vendor; "&Batal" discards everything. The
// total is the lines' amounts added up. A posted receipt is read-only.
//
// "No. Order:" names the purchase order the receipt fulfils, picked among the vendor's orders
// on order (a typed number finds it; another vendor's order or one not on order is refused).
// Picking it takes its number, vendor and warehouse and offers its open lines (ordered less
// received) as the receipt's lines, each keeping the order line's `Seq`, to be changed before
// the save. Saving gives the order back what the stored receipt held and takes what it holds
// now (core::OrderLink), in the save's transaction. "Biaya Supplier:" holds the vendor's fees
// that the payables invoice made from the receipt adds.
//
// Opening (the window frees itself when closed):
//   auto* w = new TfrmInvReceipt(db);
//   w->openNew();                  // numbered at once, or
//   if (!w->openRecord(id)) ...    // a stored one (false: not found; delete w)
//   w->show();

#include "core/OrderLink.h"
#include "platform/db/Query.h"
#include "purchasing/PurchaseDocumentEditor.h"

class TfrmInvReceipt : public purchasing::PurchaseDocumentEditor {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmInvReceipt";

    explicit TfrmInvReceipt(db::Database& db, QWidget* parent = nullptr);

    QLineEdit* editReceiptNo;
    QLineEdit* editVendorNo;
    QComboBox* cboVendor;
    QToolButton* btnVendor;
    QLabel* txtAddress;
    ui::DateEdit* editReceiptDate;
    QLineEdit* editGLPeriod;
    QLineEdit* editGLYear;
    QLineEdit* editPO;
    QToolButton* btnPO;
    QLineEdit* editVendorFeesByCost;
    QComboBox* cboWarehouse;
    QComboBox* cboCarrier;
    QComboBox* cboFrtPaymentMethod;
    QPlainTextEdit* memoComments;
    QLineEdit* editOrderAmount;
    QLabel* lblPosted;

protected:
    void headerBeforePost() override;
    QString postedMessage() const override;
    bool mayPick() override;
    void documentWriting() override;
    void documentWritten() override;

private:
    void buildHeader() override;
    void buildLines() override;
    void newReceipt(db::Dataset& header);
    void showState() override;
    // OrderAmount from the lines in memory (empty without lines); false when it is beyond the
    // amounts accepted.
    bool updateTotal();
    // The purchase order link: a new order is checked before it is taken, then brings its
    // number, vendor, warehouse and open lines.
    void orderChanging(const QVariant& orderId);
    void orderChanged();

    ui::MasterNumberBox* vendorBox_ = nullptr;
    ui::MasterNumberBox* orderBox_ = nullptr;
    core::OrderLinkSave orderSave_{core::receiptOrderLink()};
};
