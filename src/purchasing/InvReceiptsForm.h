#pragma once
// The receipts list ("Penerimaan Inventori"): the live receipts of goods with their vendor,
// warehouse and the payables invoice made from them, newest first; new, edit, delete (marked
// deleted at once; a posted receipt is refused, its stock stays), filter by vendor, warehouse
// and order number, find by receipt number, sort, the receipt's vendor, the invoice made from
// a posted receipt, and the receipt posting, offered again when the list closes.

#include "platform/ui/ListDialogs.h"
#include "platform/ui/ListWindow.h"
#include "purchasing/VendorWarehouseFilter.h"

class QLineEdit;

namespace purchasing {

// Makes the receipts list, its dialogs and the receipt editor's document link known.
void registerReceiptsWindows();

// The list's filter conditions (0 or an empty number: not chosen). The purchase order list
// filters the receipts of one order with these.
ui::FilterConditions receiptFilterConditions(qint64 vendorId, qint64 warehouseId, const QString& orderNo);

}  // namespace purchasing

class TfrmInvReceipts : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmInvReceipts(db::Database& db, QWidget* parent = nullptr);

    QAction* mnuSortDate;
    QAction* mnuSortReceiptNo;
    QAction* mnuSortOrderNo;
    QAction* mnuPrintReceipt;
    QAction* mnuSupplier;
    QAction* mnuMakeInvoice;
    QAction* mnuPhone;
    QAction* mnuEMail;
    QPushButton* btnMakeInvoice;

public slots:
    void mnuPrintReceiptClick();
    void mnuSupplierClick();
    void mnuMakeInvoiceClick();
    void mnuEMailClick();

protected:
    void checkDelete() override;
    // Marks the receipt deleted and gives its purchase order back what it held.
    void deleteRow() override;
};

// "Filter Penerimaan Inventori": vendor, warehouse and order number.
class TfrmInvReceiptsFilter : public purchasing::VendorWarehouseFilter {
    Q_OBJECT
public:
    explicit TfrmInvReceiptsFilter(QWidget* parent = nullptr);

    QLineEdit* editOrderNo;

protected:
    ui::FilterConditions conditions() const override;
};

// "Cari Penerimaan": a receipt number, matched exactly.
class TfrmInvReceiptsFind : public ui::NumberFindDialog {
    Q_OBJECT
public:
    explicit TfrmInvReceiptsFind(QWidget* parent = nullptr);

    QLineEdit* editReceiptNo;
};
