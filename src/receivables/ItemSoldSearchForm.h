#pragma once
// The pick dialog of the items that are sold ("Item"), for the invoice and the sales entry
// windows: the sold, live items listed once per warehouse holding a stock balance of theirs
// (once with no warehouse when none does), a number box (matching case), a description box
// (ignoring case) and a type filter. Created once per company and kept; callers set what they
// rely on each time (see pickItemSold).

#include <QModelIndex>

#include <optional>

#include "platform/db/Money.h"
#include "platform/db/Table.h"
#include "platform/ui/PickDialog.h"

class QComboBox;

namespace receivables {

// The rows the dialog lists: the item's columns and the balance row's `WarehouseID`; the
// parameter TypeID limits them to one item type (0: every type).
class SoldItemRows : public db::Table {
public:
    explicit SoldItemRows(db::Database& db);
    QString statementText() const override;
};

class TfrmItemSoldSearch : public ui::PickDialog {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmItemSoldSearch";

    explicit TfrmItemSoldSearch(db::Database& db, QWidget* parent = nullptr);

    // The current row's item (0 when there is none). Writing moves to that item's first row,
    // or to the first row when it is not listed; 0 moves to the first row.
    qint64 ItemID() const;
    void setItemID(qint64 id);
    // The current item's unit cost: its weighted average cost when its type costs by average,
    // else its standard cost; 0 when the item has no type.
    db::Money UnitCost() const;
    // The warehouse of the current row (0 when the item has no balance row).
    qint64 WarehouseID() const;
    // "ItemNo" or "ItemDescription": the order and the box that takes the focus.
    void setIndexFieldName(const QString& field);
    // The items of one type; 0 lists every type.
    void setTypeFilter(int itemTypeId);

    SoldItemRows qryItem;
    QLineEdit* editFindItemNo;
    QLineEdit* editFindItemDescription;
    QComboBox* cboItemType;

protected:
    QString suspendedMessage(const db::Record& row) const override;
    void showEvent(QShowEvent* event) override;
};

TfrmItemSoldSearch& frmItemSoldSearch();
void registerItemSoldSearchWindow();

// What an entry window's item cell asks of the dialog.
struct ItemSoldPick {
    bool byDescription = false;  // the cell is the description column
    bool allowSuspended = false;
    qint64 currentItemId = 0;
    QChar passedKey;  // the character typed in the cell
};
struct ItemSold {
    qint64 itemId = 0;
    db::Money unitCost;
    qint64 warehouseId = 0;
};
// Finds or creates the dialog, sets it up, places it under the cell and shows it modally;
// the chosen row on OK, nothing on Cancel.
std::optional<ItemSold> pickItemSold(QTableView* grid, const QModelIndex& cell, const ItemSoldPick& pick);

}  // namespace receivables
