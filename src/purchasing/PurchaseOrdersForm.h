#pragma once
// The purchase order list ("Order Pembelian"): the outstanding orders at first ("&Outstanding"
// checked), the work sheets ("&Work Sheets") or every order, newest first; new, edit, delete
// (asked first; the order goes with its lines in one transaction, and an order with receipts
// is refused), copy into a new order, refresh, the vendor and warehouse filter, the find by
// exact number and vendor, the sort entries, the printed list, the printing of one order or of
// every unprinted outstanding one, the order's vendor (window, phone, e-mail) and its receipts.

#include <optional>

#include "payables/VendorFindFields.h"
#include "platform/ui/ListDialogs.h"
#include "platform/ui/ListWindow.h"

class QComboBox;
class QLineEdit;

namespace purchasing {

// Makes the list and its filter and find dialogs known to the registry.
void registerPurchaseOrderWindows();

// Deletes order `orderId` with its lines in one transaction; an order with receipts is refused.
void deletePurchaseOrder(db::Database& db, int64_t orderId);

}  // namespace purchasing

class TfrmPurchaseOrders : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmPurchaseOrders(db::Database& db, QWidget* parent = nullptr);

    QAction* mnuCopy;
    QAction* mnuSupplier;
    QAction* mnuReceipts;        // "&Penerimaan"
    QAction* mnuPopupReceipts;   // its pop-up entry, enabled while the order has receipts
    QAction* mnuPrintOrder;      // "Cetak Order Pembelian..."
    QAction* mnuPrintAllOrders;  // "Cetak Semua Order Pembelian..."
    QAction* mnuPhone;
    QAction* mnuEMail;
    QAction* mnuSortOrderDate;
    QAction* mnuSortRequestedDate;
    QAction* mnuSortOrderNo;

public slots:
    void mnuCopyClick();
    void mnuSupplierClick();
    void mnuReceiptsClick();
    void mnuPrintOrderClick();
    void mnuPrintAllOrdersClick();
    void mnuPhoneClick();
    void mnuEMailClick();

protected:
    void deleteRow() override;

private:
    void showRowCommands();
    void printOrders(std::optional<qint64> orderId);
};

class TfrmPurchaseOrdersFilter : public ui::FilterDialog {
    Q_OBJECT
public:
    explicit TfrmPurchaseOrdersFilter(QWidget* parent = nullptr);
    // The chosen vendor and warehouse, 0 when none is chosen.
    int VendorID() const;
    int WarehouseID() const;

    QComboBox* cboVendor;
    QComboBox* cboWarehouse;

protected:
    ui::FilterConditions conditions() const override;
    void showEvent(QShowEvent* event) override;
};

// "Cari Order Pembelian": the vendor (number or name) and the order number.
class TfrmPurchaseOrdersFind : public payables::VendorDocumentFind {
    Q_OBJECT
public:
    explicit TfrmPurchaseOrdersFind(QWidget* parent = nullptr);
    QLineEdit* editVendor;
    QComboBox* cboVendor;
    QLineEdit* editOrder;
};
