#pragma once
// The prices list ("Harga"): every sold item (deleted ones too) with its price in the chosen
// price list, empty where the list has none; one price edited at a time in the price editor,
// the item's own editor, the shared item find, a filter by type and suspension that takes
// the place of the sold-items condition, the printed list and the price copy.

#include <optional>

#include "inventory/ItemsForm.h"
#include "platform/ui/ListWindow.h"

class QComboBox;
class QToolButton;

namespace inventory {

// The item list's Harga and other callers: the rights check "Prices", then the list found
// (its filter dropped, re-read) or created, positioned on the item (the first row when it is
// not listed) and shown. Nullptr when refused or no company is open.
QWidget* openPricesAt(std::optional<qint64> itemId);

void registerPricesWindows();

}  // namespace inventory

class TfrmPrices : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmPrices(db::Database& db, QWidget* parent = nullptr);

    // The chosen price list (0 when none); choosing one re-reads the list and stays on the item.
    int PriceListID() const;
    void setPriceListID(int id);
    QString priceListName() const;

    QComboBox* cboPriceList;
    QToolButton* btnPriceList;
    QPushButton* btnCopy;
    QAction* mnuCopy;
    QAction* mnuItem;
    QAction* mnuSortItemNo;
    QAction* mnuSortDescription;

public slots:
    void mnuEditClick() override;
    void mnuItemClick();
    void mnuCopyClick();
    void cboPriceListChange();
    void btnPriceListClick();

protected:
    void printList() override;
    void showEvent(QShowEvent* event) override;

private:
    void fillPriceLists();
    // The chosen list, refusing with `message` when there is none.
    int requirePriceList(const char* message) const;
};

// "Filter Daftar Harga": the item filter's choices; its conditions replace the sold-items
// condition, so a filtered list shows unsold items too.
class TfrmPricesFilter : public TfrmItemsFilter {
    Q_OBJECT
public:
    explicit TfrmPricesFilter(QWidget* parent = nullptr);
};
