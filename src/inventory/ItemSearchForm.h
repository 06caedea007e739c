#pragma once
// The item pick dialog ("Item"): the live items (or those the caller's filter lets through)
// with a number box (matching case), a description box (ignoring case) and a type filter that
// takes the place of the caller's filter. Created once per company and kept; callers set what
// they rely on each time (see pickItemForCell).

#include <QModelIndex>

#include <functional>
#include <optional>

#include "platform/db/Table.h"
#include "platform/ui/PickDialog.h"

class QComboBox;

namespace inventory {

class TfrmItemSearch : public ui::PickDialog {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmItemSearch";

    explicit TfrmItemSearch(db::Database& db, QWidget* parent = nullptr);

    // The current row's item (0 when there is none). Writing moves to that item, or to the
    // first row when it is not shown; 0 moves to the first row.
    qint64 ItemID() const;
    void setItemID(qint64 id);
    double QtyProducedPerBatch() const;
    bool MtlResPerBatch() const;

    // The caller's rows ("Material=true AND DeletedAt IS NULL" as a predicate); none: every
    // item, deleted ones too (OK still refuses those).
    void setItemFilter(std::function<bool(const db::Record&)> predicate);
    // The type filter: the items of one type, in place of the caller's filter; 0 removes it.
    void setTypeFilter(int itemTypeId);
    // "ItemNo" or "ItemDescription": the order and the box that takes the focus.
    void setIndexFieldNames(const QString& field);

    // Set by callers; the dialog itself does not read it.
    bool AllowFilter = false;

    db::Table tblItem;
    QLineEdit* editFindItemNo;
    QLineEdit* editFindItemDescription;
    QComboBox* cboItemType;

protected:
    QString suspendedMessage(const db::Record& row) const override;
    QString deletedMessage(const db::Record& row) const override;
    void showEvent(QShowEvent* event) override;

private:
    void fillTypes();
};

// "Item '<number>: <description>' ditangguhkan.": every item picker's refusal of a suspended item.
QString itemSuspendedMessage(const db::Record& item);

// The picker of the open company, created on first use.
TfrmItemSearch& frmItemSearch();
void registerItemSearchWindow();
// After items changed: the picker's table re-read when it exists and is open.
void refreshItemPicker();

// What an entry window's item cell asks of the picker.
struct ItemPick {
    std::function<bool(const db::Record&)> rows;  // the caller's filter; none: live items
    bool byDescription = false;                   // the cell is the description column
    bool allowSuspended = false;
    bool allowFilter = true;
    qint64 currentItemId = 0;
    QChar passedKey;  // the character typed in the cell
};

// The items offered as bill-of-materials lines: live materials.
bool isLiveMaterial(const db::Record& item);
// The items production orders are made for: live manufactured items.
bool isLiveManufactured(const db::Record& item);

// Finds or creates the picker, sets it up, places it under the cell, shows it modally.
// Returns the chosen ItemID on OK, nothing on Cancel.
std::optional<qint64> pickItemForCell(QTableView* grid, const QModelIndex& cell, const ItemPick& pick);
// The same for the item cell `column` of a lines grid: the picker starts on the current line's
// `field` (a new line's when there is none) and the choice is stored there, the line appended
// or put into edit first. The chosen ItemID, nothing on Cancel.
std::optional<qint64> pickItemIntoLine(QTableView* grid, db::Dataset& lines, int column, const QString& field,
                                       ItemPick pick);
// The same for an item number box of an editor: placed under the box.
std::optional<qint64> pickItemForEdit(QWidget* edit, const ItemPick& pick);

}  // namespace inventory
