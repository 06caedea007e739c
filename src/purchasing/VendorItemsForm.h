#pragma once
// The vendor item list ("Item Supplier"): the live vendor items with their vendor, stock item
// and stock-unit cost, by description, vendor's number or preference; new, edit, copy, delete
// (marked with the time at once, without a question), refresh (which re-reads the vendor item
// lookups too), filter by item, vendor and suspension, find, the printed list with the list's
// filter and order, the row's vendor and item editors, the item's stock totals and history
// once those windows exist, and the vendor's phone and e-mail.

#include <optional>

#include "platform/ui/ListDialogs.h"
#include "platform/ui/ListWindow.h"

class QRadioButton;

namespace purchasing {

// After vendor items changed: the data module's vendor items and the pick dialog's re-read
// where open, so every entry window sees the change at once.
void vendorItemsChanged();

void registerVendorItemsWindows();

}  // namespace purchasing

class TfrmVendorItems : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmVendorItems(db::Database& db, QWidget* parent = nullptr);

    void rerunQuery() override;
    // Showing again keeps the current row; only the caption follows the filter.
    void FormShow() override;

    QAction* mnuSortVItemNo;
    QAction* mnuSortDescription;
    QAction* mnuSortPreference;
    QAction* mnuCopy;
    QAction* mnuVendor;
    QAction* mnuItem;
    QAction* mnuTotals;
    QAction* mnuHistory;
    QAction* mnuPhone;
    QAction* mnuEMail;

public slots:
    void mnuCopyClick();
    void mnuVendorClick();
    void mnuItemClick();
    void mnuTotalsClick();
    void mnuHistoryClick();
    void mnuPhoneClick();
    void mnuEMailClick();

protected:
    std::unique_ptr<ui::RecordEditor> createEditor() override;
    void afterDelete() override;
    void printList() override;
    void showEvent(QShowEvent* event) override;

private:
    std::optional<qint64> rowValue(const char* field) const;
    void showRowCommands();
};

class TfrmVendorItemsFilter : public ui::FilterDialog {
    Q_OBJECT
public:
    explicit TfrmVendorItemsFilter(QWidget* parent = nullptr);

    // The chosen item and vendor (0 when none); writing chooses them.
    qint64 ItemID() const;
    void setItemID(qint64 id);
    qint64 VendorID() const;
    void setVendorID(qint64 id);

    QLineEdit* editItemNo;
    QComboBox* cboItem;
    QComboBox* cboVendor;
    QRadioButton* radioSuspendedYes;
    QRadioButton* radioSuspendedNo;
    QRadioButton* radioSuspendedAll;

    // Leaving the item number box: a number that matches no item is refused (throws).
    void itemNoExit();

protected:
    ui::FilterConditions conditions() const override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillLists();
    void chooseItemByNumber(const QString& number);

    ui::SuspendedChoice suspended_;
};

// "Cari Item Supplier": a vendor's item number (whatever its case), or a vendor item chosen
// by description.
class TfrmVendorItemsFind : public ui::CodeNameFindDialog {
    Q_OBJECT
public:
    explicit TfrmVendorItemsFind(QWidget* parent = nullptr);

    QLineEdit* editVItemNo;
    QComboBox* cboVItem;
};
