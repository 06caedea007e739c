#pragma once
// The production receipts list ("Penerimaan Produksi"): the live receipts with their item and
// warehouse, newest first; new, edit, delete (marked deleted; a posted receipt is refused, its
// stock and voucher stay; the receipt's order gets its receipt back), refresh, the filter by
// item, warehouse and order number, the find by exact receipt number, the sort entries, the
// printed list, the bill of materials of the current receipt, the receipt's item and the
// posting, offered again when the list closes.

#include "platform/ui/ListDialogs.h"
#include "platform/ui/ListWindow.h"

class QComboBox;
class QLineEdit;

namespace manufacturing {

// Makes the list and its filter and find dialogs known to the registry.
void registerMfgReceiptWindows();

// The production lists' "&Item": the item editor on the current row's item, after the rights
// check; nothing without a row or an item.
void openItemOfRow(ui::ListWindow& list);
// The production filters' item box: the manufactured items as they are now, the choice kept.
void refillManufacturedItems(QComboBox* box, db::Database& db);

// The production order list's "Penerimaan": the receipts list (after its rights check) found or
// created, its filter dialog reset to the order number, filtered to it and shown.
void showReceiptsOfOrder(const QString& mfgOrderNo);

}  // namespace manufacturing

class TfrmMfgReceipts : public ui::ListWindow {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmMfgReceipts";

    explicit TfrmMfgReceipts(db::Database& db, QWidget* parent = nullptr);

    QAction* mnuBOMPrint;
    QAction* mnuItem;
    QAction* mnuSortDate;
    QAction* mnuSortReceiptNo;
    QAction* mnuSortMfgOrderNo;

public slots:
    void mnuBOMPrintClick();
    void mnuItemClick();

protected:
    void deleteRow() override;
};

// "Filter Penerimaan Produksi": item, warehouse and order number.
class TfrmMfgReceiptsFilter : public ui::FilterDialog {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmMfgReceiptsFilter";

    explicit TfrmMfgReceiptsFilter(QWidget* parent = nullptr);

    // The chosen item and warehouse, 0 when none is chosen.
    qint64 ItemID() const;
    qint64 WarehouseID() const;

    QComboBox* cboItem;
    QComboBox* cboWarehouse;
    QLineEdit* editMfgOrderNo;

protected:
    ui::FilterConditions conditions() const override;
    void showEvent(QShowEvent* event) override;

private:
    void fill();
};

// "Cari Penerimaan": a receipt number, matched exactly.
class TfrmMfgReceiptsFind : public ui::NumberFindDialog {
    Q_OBJECT
public:
    explicit TfrmMfgReceiptsFind(QWidget* parent = nullptr);

    QLineEdit* editReceiptNo;
};
