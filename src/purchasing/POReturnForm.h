#pragma once
// The purchase return editor ("Retur Pembelian", `TfrmPOReturn`): goods of one posted receipt
// sent back to its vendor. The header in `POReturn` names the receipt (chosen in the pick
// dialog of posted receipts, which brings the receipt's vendor, warehouse and order number
// along), the return's number, date, period and remarks; the lines in `PORetDet` each name
// one vendor item of that receipt, chosen from a drop-down of the receipt's lines, with the
// quantity returned in the vendor's unit and the price per vendor unit, which the chosen
// receipt line sets. Choosing another receipt drops the lines (in memory: "&Batal" brings them
// back). Each line's amount is its quantity times its price in cents, as the return posting
// takes it; the total is their sum. Nothing moves until the return is posted; a posted return
// is read-only.
//
// A new return takes its identifier and number from the counter at once (an abandoned one
// uses them up), today's date and the company's working period. "&Simpan" writes header and
// lines in one transaction after the period test and the check that the return has lines.
//
//   auto* w = new TfrmPOReturn(db);
//   w->openNew();  or  w->openRecord(id);
//   w->show();

#include "platform/db/Query.h"
#include "purchasing/PurchaseDocumentEditor.h"

class TfrmPOReturn : public purchasing::PurchaseDocumentEditor {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmPOReturn";

    explicit TfrmPOReturn(db::Database& db, QWidget* parent = nullptr);

    // The receipt lines the "No. Item" column offers (the return's receipt's).
    db::Query& receiptLines() { return qryReceiptLines_; }
    // Takes receipt line `row` of receiptLines() into the current line (a new one when there
    // is none): its vendor item and its price.
    void chooseReceiptLine(int row);
    // The "No. Item" drop-down under the current line's `column` cell.
    void pickVendorItem(int column, QChar typed = {}) override;
    // The pick dialog of posted receipts, as the speed button opens it.
    void btnPurchaseOrderNoClick();

    QLineEdit* editReceiptNo;
    QToolButton* btnPurchaseOrderNo;
    QLineEdit* editReturnNo;
    QLineEdit* editVendorNo;
    QLineEdit* editVendorName;
    QLabel* txtAddress;
    QLineEdit* editWarehouse;
    ui::DateEdit* editReturnDate;
    QLineEdit* editGLPeriod;
    QLineEdit* editGLYear;
    QLineEdit* editReturnAmount;
    QPlainTextEdit* memoComments;
    QLabel* lblPosted;

protected:
    void headerBeforePost() override;
    QString postedMessage() const override;
    bool mayPick() override;

private:
    void buildHeader() override;
    void buildLines() override;
    void newReturn(db::Dataset& header);
    void receiptChanged(db::Dataset& header);
    void openReceiptLines();
    void showState() override;
    bool updateTotal();

    db::Query qryReceiptLines_;
    db::Query vendorItems_;  // every vendor item with its stock item's description
    ui::MasterNumberBox* receiptBox_ = nullptr;
};
