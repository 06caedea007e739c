#pragma once
// The pick dialog of posted receipts of goods ("Penerimaan Order"): the posted receipts by
// number with their vendor, on the shared pick dialog of posted documents. A purchase return
// chooses the receipt it sends goods back against with it (pickPostedReceipt).
//
// Beside it, the pick dialog of the purchase orders on order ("Order Pembelian"), by number
// with their vendor, on the same base: a receipt of goods chooses the order it fulfils with it
// (pickOpenPurchaseOrder).

#include <optional>

#include "core/PostedDocumentSearch.h"

class TfrmReceiptOrderSearch : public core::PostedDocumentSearch {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmReceiptOrderSearch";

    explicit TfrmReceiptOrderSearch(db::Database& db, QWidget* parent = nullptr);

    qint64 ReceiptID() const { return documentId(); }
    void setReceiptID(qint64 id) { setDocumentId(id); }
    // The current row's purchase-order link (0 when there is none).
    qint64 OrderID() const;
    void setVendorFilter(qint64 vendorId) { setPartyFilter(vendorId); }

    db::Table& tblIReceipt;
    db::Query& qryVendor;
    QLineEdit*& editFindReceiptNo;
    QComboBox*& cboVendor;
};

class TfrmPurchaseOrderSearch : public core::PostedDocumentSearch {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmPurchaseOrderSearch";

    explicit TfrmPurchaseOrderSearch(db::Database& db, QWidget* parent = nullptr);

    qint64 OrderID() const { return documentId(); }
};

namespace purchasing {

void registerReceiptOrderSearchWindow();

struct PostedReceipt {
    qint64 receiptId = 0;
    qint64 orderId = 0;
};
// Finds or creates the dialog, resets it, places it under `edit`, hands it `typed` for its
// search, shows it modally and gives back the chosen receipt on OK, nothing on Cancel.
std::optional<PostedReceipt> pickPostedReceipt(QWidget* edit, qint64 currentReceiptId, QChar typed = {});

// The same for the purchase orders on order, only `vendorId`'s when it is above 0: the chosen
// OrderID on OK.
std::optional<qint64> pickOpenPurchaseOrder(QWidget* edit, qint64 vendorId, qint64 currentOrderId, QChar typed = {});

}  // namespace purchasing
