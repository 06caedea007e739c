#pragma once
// The purchase returns list ("Retur Pembelian"): the live returns with their vendor and
// warehouse, newest first; new, edit, delete (marked deleted at once, posted or not: what a
// posted return moved stays as posted), filter by vendor, warehouse and receipt number, find by
// return number, sort, the printed list, the return's vendor and e-mail to it, and the return
// posting, offered again when the list closes.

#include "platform/ui/ListDialogs.h"
#include "platform/ui/ListWindow.h"
#include "purchasing/VendorWarehouseFilter.h"

class QLineEdit;

namespace purchasing {

// Makes the returns list, its dialogs and the pick dialog of posted receipts known.
void registerPOReturnsWindows();

}  // namespace purchasing

class TfrmPOReturns : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmPOReturns(db::Database& db, QWidget* parent = nullptr);

    QAction* mnuSortDate;
    QAction* mnuSortReturnNo;
    QAction* mnuSortReceiptNo;
    QAction* mnuSupplier;
    QAction* mnuEMail;

public slots:
    void mnuSupplierClick();
    void mnuEMailClick();

protected:
    QVariantList editorKey() const override;
};

// "Filter Retur Beli": vendor, warehouse and receipt number.
class TfrmPOReturnsFilter : public purchasing::VendorWarehouseFilter {
    Q_OBJECT
public:
    explicit TfrmPOReturnsFilter(QWidget* parent = nullptr);

    QLineEdit* editReceiptNo;

protected:
    ui::FilterConditions conditions() const override;
};

// "Cari Retur": a return number, matched exactly.
class TfrmPOReturnsFind : public ui::NumberFindDialog {
    Q_OBJECT
public:
    explicit TfrmPOReturnsFind(QWidget* parent = nullptr);

    QLineEdit* editReturnNo;
};
