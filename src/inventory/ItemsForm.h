#pragma once
// The item list ("Item"): the live items by number or description; new, edit, copy, delete
// (marked with the time at once, without a question), refresh, filter by type and suspension,
// find, the two printed lists, and the item's stock totals, stock history and prices once
// those windows exist. Its find dialog serves the other lists of items too.

#include <functional>
#include <optional>

#include "platform/ui/ListDialogs.h"
#include "platform/ui/ListWindow.h"

class QRadioButton;

namespace inventory {

// The windows the list opens at the current item, plugged in by the modules that own them;
// an empty one leaves its entries disabled.
struct ItemViews {
    std::function<void(qint64 itemId)> totals;   // stock totals
    std::function<void(qint64 itemId)> history;  // stock history
    std::function<void(qint64 itemId)> prices;   // selling prices
};
void setItemViews(ItemViews views);
const ItemViews& itemViews();

// What the item buttons of other windows do: the rights check "Items", then the list found
// (its filter cleared, re-read) or created, positioned on the item (the first row when it is
// not listed) and shown. Nullptr when refused or no company is open.
QWidget* openItemsAt(std::optional<qint64> itemId);

// Re-reads the data module's items and the pick dialog's, where they are open.
void itemsChanged();

void registerItemsWindows();

}  // namespace inventory

class TfrmItems : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmItems(db::Database& db, QWidget* parent = nullptr);

    void rerunQuery() override;

    QAction* mnuCopy;
    QAction* mnuPrintMtlRes;
    QAction* mnuSortItemNo;
    QAction* mnuSortDescription;
    QAction* mnuTotals;
    QAction* mnuHistory;
    QAction* mnuPrices;
    QPushButton* btnCopy;
    QPushButton* btnTotals;
    QPushButton* btnHistory;
    QPushButton* btnPrices;

public slots:
    void mnuCopyClick();
    void mnuPrintMtlResClick();
    void mnuTotalsClick();
    void mnuHistoryClick();
    void mnuPricesClick();

protected:
    std::unique_ptr<ui::RecordEditor> createEditor() override;
    void afterDelete() override;
    void printList() override;
    void showEvent(QShowEvent* event) override;

private:
    std::optional<qint64> selectedItem() const;
    void openView(const std::function<void(qint64)>& view);
};

class TfrmItemsFilter : public ui::LookupFilterDialog {
    Q_OBJECT
public:
    explicit TfrmItemsFilter(QWidget* parent = nullptr);

    // The chosen type (0 when none); writing chooses it.
    int ItemTypeID() const;
    void setItemTypeID(int id);

    QComboBox* cboItemType;
};

// "Cari Item": shared by the item list, the stock totals, the physical count and the prices.
class TfrmItemsFind : public ui::CodeNameFindDialog {
    Q_OBJECT
public:
    explicit TfrmItemsFind(QWidget* parent = nullptr);

    QLineEdit* editItem;
    QComboBox* cboItem;
};
