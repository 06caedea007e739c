#pragma once
// The vendor-item pick dialog ("Item Supplier"): the live vendor items of one vendor (or of
// every vendor), searched by the vendor's number or description as the user types and
// narrowed to one stock item by the item box. Created once per company and kept; every
// document line that takes a vendor item picks it through pickVendorItem.

#include <QModelIndex>

#include <optional>

#include "platform/db/Table.h"
#include "platform/ui/PickDialog.h"

class QComboBox;
class QTableView;

namespace purchasing {

class TfrmVendorItemSearch : public ui::PickDialog {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmVendorItemSearch";

    explicit TfrmVendorItemSearch(db::Database& db, QWidget* parent = nullptr);

    // The current row's vendor item (0 when there is none). Writing moves to it, or to the
    // first row when it is 0 or not offered.
    qint64 VItemID() const;
    void setVItemID(qint64 id);
    // The vendor whose items are offered; 0 or less for every vendor. The item box's choice
    // is dropped.
    qint64 VendorID() const { return vendorId_; }
    void setVendorID(qint64 vendorId);
    // The item box: the rows of one stock item (within the vendor); 0 shows every item again.
    void setItemFilter(qint64 itemId);
    // "VItemNo" or "VItemDescription": the order and the box that takes the focus.
    void setIndexFieldNames(const QString& field);

    db::Table tblVendItem;
    QLineEdit* editFindVItemNo;
    QLineEdit* editFindVItemDescription;
    QComboBox* cboItem;

protected:
    QString suspendedMessage(const db::Record& row) const override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void applyFilter();
    void fillItems();

    qint64 vendorId_ = 0;
    qint64 itemId_ = 0;
};

TfrmVendorItemSearch& frmVendorItemSearch();
void registerVendorItemSearchWindow();
// After vendor items changed: the picker's table re-read when it exists and is open.
void refreshVendorItemPicker();

// What a document line asks of the picker.
struct VendorItemPick {
    qint64 vendorId = 0;          // the document's vendor; 0 for every vendor
    QString vendorName;           // shown in the caption
    bool byDescription = false;   // the user came from the description column
    bool allowSuspended = false;  // the receipt, order and return editors: false
    qint64 currentVItemId = 0;
    QChar passedKey;  // the character typed in the cell
};

// The one way into the picker: found or created, set up, placed under the cell (or under the
// widget `grid` itself when `cell` is invalid), shown modally. The chosen VItemID on OK,
// nothing on Cancel.
std::optional<qint64> pickVendorItem(QWidget* grid, const QModelIndex& cell, const VendorItemPick& pick);

}  // namespace purchasing
