#pragma once
// What the filter dialogs of the stock totals and the stock history share: the item, chosen by
// its number ("No. Item:", looked up exactly on every key and checked on leaving the box) or
// by its description, and the warehouse. The two differ only in the message for a number that
// is not found.

#include <functional>

#include "platform/ui/ListDialogs.h"

class QComboBox;
class QFormLayout;
class QLineEdit;

namespace inventory {

class StockFilterDialog : public ui::FilterDialog {
    Q_OBJECT
public:
    StockFilterDialog(const QString& instance, const QString& caption, const QString& notFoundSuffix,
                      QWidget* parent = nullptr);

    // The chosen item and warehouse (0 when none); writing chooses them, the item with its number.
    qint64 ItemID() const;
    void setItemID(qint64 itemId);
    qint64 WarehouseID() const;
    void setWarehouseID(qint64 warehouseId);

    // Leaving the number box (and "Filter" with a number but no item): an unknown number
    // empties the item, selects the text and is refused (throws).
    void editItemExit();

    QLineEdit* editItem;
    QComboBox* cboItem;
    QComboBox* cboWarehouse;

protected:
    QFormLayout* form() const { return form_; }
    // The number box checked as "Filter" starts.
    void checkItemNumber();
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void fillChoices();
    void chooseByNumber(const QString& number);

    QString notFoundSuffix_;
    QFormLayout* form_;
    bool closing_ = false;  // the focus leaves the number box because the dialog closes
};

// What the openers of both stock windows do for other windows: the right first, then the list
// and its filter dialog found or created, the dialog reset and given the choices `choose` makes
// (so that opening it afterwards shows them), the list filtered by `conditions` and shown
// (restored when minimised). Nullptr when refused or no company is open.
QWidget* openStockViewFiltered(const QString& listName, const QString& filterName, const QString& right,
                               const QString& title, const std::function<void(StockFilterDialog&)>& choose,
                               const ui::FilterConditions& conditions);

}  // namespace inventory
