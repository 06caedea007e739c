#pragma once
// The stock totals window ("Total Inventori"): per item and warehouse with a balance row the
// quantity available now, items at or below their minimum stock painted orange; a filter by
// item and warehouse, sorting, find, the printed list, and the stock history of a row. It
// writes nothing. The main menu shows its filter dialog first; "Filter" there shows the list.

#include "inventory/StockFilterDialog.h"
#include "platform/ui/ListWindow.h"

class QLabel;

namespace inventory {

// The window filtered to one item, as other windows open it: the right "InvTotals" first,
// then the filter dialog reset to the item, the list filtered and shown. Nullptr when refused
// or no company is open.
QWidget* openInvTotalsFor(qint64 itemId);

// The filter's conditions: the item first, then the warehouse (0 = none), as bound values.
ui::FilterConditions stockTotalsConditions(qint64 itemId, qint64 warehouseId);

void registerInvTotalsWindows();

}  // namespace inventory

class TfrmInvTotals : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmInvTotals(db::Database& db, QWidget* parent = nullptr);

    // A row at or below its item's minimum stock (a minimum above 0).
    bool isLowStock(int row) const;

    QAction* mnuSortItemNo;
    QAction* mnuSortDescription;
    QAction* mnuHistory;
    QPushButton* btnHistory;
    QLabel* lblMinimum;

public slots:
    void mnuHistoryClick();

protected:
    void printList() override;
    bool rowActivated() override;
};

class TfrmInvTotalsFilter : public inventory::StockFilterDialog {
    Q_OBJECT
public:
    explicit TfrmInvTotalsFilter(QWidget* parent = nullptr);

protected:
    ui::FilterConditions conditions() const override;
    ui::ListWindow* filteredList() override;
    void listFiltered(ui::ListWindow& list) override;
};
