#pragma once
// The pick dialog of posted receipts of goods ("Penerimaan Order"): the posted receipts by
// number with their vendor, a find box matching the start of the receipt number (a character
// that matches none beeps and is dropped) and a filter of the vendors that have posted
// receipts. A purchase return chooses the receipt it sends goods back against with it
// (pickPostedReceipt); an unposted receipt is never offered.

#include <optional>

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/PickDialog.h"

class QComboBox;

class TfrmReceiptOrderSearch : public ui::PickDialog {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmReceiptOrderSearch";

    explicit TfrmReceiptOrderSearch(db::Database& db, QWidget* parent = nullptr);

    // The current row's receipt and its purchase-order link (0 when there is none). Writing
    // the receipt moves to it, or to the first row when it is not offered.
    qint64 ReceiptID() const;
    void setReceiptID(qint64 id);
    qint64 OrderID() const;

    // The vendor filter: that vendor's posted receipts; 0 shows every posted receipt.
    void setVendorFilter(qint64 vendorId);
    // Back to every posted receipt, re-read (the opener's first step).
    void reset();

    db::Table tblIReceipt;
    db::Query qryVendor;  // the vendors with posted receipts, for the filter
    QLineEdit* editFindReceiptNo;
    QComboBox* cboVendor;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    db::Query vendors_;  // every vendor, deleted ones too, for the names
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

}  // namespace purchasing
