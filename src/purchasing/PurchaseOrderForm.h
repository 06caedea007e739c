#pragma once
// The purchase order editor ("Order Pembelian", `TfrmPurchaseOrder`): what the company orders
// from one vendor into one warehouse, its header in `POrder` (number, dates, vendor, warehouse,
// carrier, freight term, status, printed mark, remarks) and its lines in `POrdDet` (quantity,
// the vendor item, the price). An order moves no stock and writes no ledger line.
//
// A new order takes its identifier and number from the counter at once (an abandoned one uses
// them up), today's date, tomorrow as the requested receipt date, the status "On Order" and
// the first warehouse. Lines take their vendor item from the vendor-item pick dialog, offered
// only the order's vendor's items (an order without a vendor takes the vendor of the first item
// chosen), with the vendor item's price. The lines stay in memory until "&Simpan" writes them
// with the header in one transaction; "&Batal" discards everything. The total is the lines'
// amounts added up at every change and again at the save.
//
// Once receipts were made against an order (`NumberOfReceipts` > 0) its vendor, number,
// warehouse and vendor items are fixed, no line can be added or deleted, and it can no longer
// become a work sheet or be cancelled.
//
// Opening (the window frees itself when closed):
//   auto* w = new TfrmPurchaseOrder(db);
//   w->openNew();                  // numbered at once, or
//   w->openCopy(id);               // a new order with the header and lines of order `id`, or
//   if (!w->openRecord(id)) ...    // a stored one (false: not found; delete w)
//   w->show();

#include <optional>

#include "platform/db/Query.h"
#include "purchasing/PurchaseDocumentEditor.h"

class QCheckBox;

class TfrmPurchaseOrder : public purchasing::PurchaseDocumentEditor {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmPurchaseOrder";

    // The lines grid's columns; the last four are hidden.
    enum OrderColumn { OvDescColumn = SubtotalColumn + 1, QtyReceivedColumn, BackorderColumn, CompletedColumn };

    explicit TfrmPurchaseOrder(db::Database& db, QWidget* parent = nullptr);

    // A new order (numbered at once) carrying the header and lines of stored order `sourceId`:
    // a work sheet stays a work sheet, any other status starts "On Order"; the lines keep their
    // `Seq`, quantities and prices, nothing received; not printed. False when there is no such
    // order (the editor is then on an empty new order).
    bool openCopy(qint64 sourceId);

    QLineEdit* editOrderNo;
    QLineEdit* editVendorNo;
    QComboBox* cboVendor;
    QToolButton* btnVendor;
    QLabel* txtAddress;
    ui::DateEdit* editOrderDate;
    ui::DateEdit* editRequestedReceiptDate;
    QPlainTextEdit* memoComments;
    QLineEdit* editOrderAmount;
    QComboBox* cboOrderStatus;
    QCheckBox* chkPrinted;
    QComboBox* cboWarehouse;
    QComboBox* cboCarrier;
    QComboBox* cboFrtPaymentMethod;
    QLineEdit* editOrderedBy;

protected:
    void headerBeforePost() override;
    bool lineKeyTyped(int column, QChar key) override;
    bool lineClicked(const QModelIndex& cell) override;
    void enterInGrid() override;

private:
    void buildHeader() override;
    void buildLines() override;
    void newOrder(db::Dataset& header);
    void showState() override;
    bool updateTotal();
    bool hasReceipts() const;
    // Refuses with `message` while receipts were made against the order.
    void refuseWithReceipts(const QString& message) const;
    // Sets (or, empty, toggles) the current line's "Komplit".
    void setCompleted(std::optional<bool> completed);

    ui::MasterNumberBox* vendorBox_ = nullptr;
    int postedReceiptFor_ = -1;  // the order whose posted receipt was looked up, and the answer
    bool postedReceipt_ = false;
};
