#pragma once
// The production order list ("Order Produksi"): the outstanding orders at first ("&Outstanding"
// checked), the work sheets ("&Work Sheets") or every order, newest first; new, edit, delete
// (asked first; the order goes with its lines in one transaction, and an order that production
// receipts name is refused), refresh, the item filter, the find by exact number, the sort
// entries, the printed list, the order's item, the order's production receipts and the bills of
// materials of its receipts (or of every receipt not printed yet).

#include "platform/ui/ListDialogs.h"
#include "platform/ui/ListWindow.h"

class QComboBox;
class QLineEdit;

namespace manufacturing {

// Makes the list, its filter and find dialogs and the order editor's list known to the registry.
void registerMfgOrderWindows();

}  // namespace manufacturing

class TfrmMfgOrders : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmMfgOrders(db::Database& db, QWidget* parent = nullptr);

    QAction* mnuPrintBOM;     // "Cetak Tagihan &Materials.." (the production receipts' print)
    QAction* mnuPrintAllBOM;  // "Cetak Semua Tagihan Materials.."
    QAction* mnuAutoCreate;
    QAction* mnuItem;
    QAction* mnuReceipts;  // "&Penerimaan"
    QAction* mnuSortOrderDate;
    QAction* mnuSortRequestedDate;
    QAction* mnuSortOrderNo;
    QPushButton* btnReceipts;

public slots:
    void mnuItemClick();
    void mnuReceiptsClick();
    void mnuPrintBOMClick();
    void mnuPrintAllBOMClick();

protected:
    void deleteRow() override;
};

class TfrmMfgOrdersFilter : public ui::FilterDialog {
    Q_OBJECT
public:
    explicit TfrmMfgOrdersFilter(QWidget* parent = nullptr);

    // The chosen item, 0 when none is chosen.
    int ItemID() const;

    QComboBox* cboItem;

protected:
    ui::FilterConditions conditions() const override;
    void showEvent(QShowEvent* event) override;
};

// "Cari Order Produksi": an order number, matched exactly.
class TfrmMfgOrdersFind : public ui::NumberFindDialog {
    Q_OBJECT
public:
    explicit TfrmMfgOrdersFind(QWidget* parent = nullptr);

    QLineEdit* editMfgOrderNo;
};
