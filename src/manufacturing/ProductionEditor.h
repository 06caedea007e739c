#pragma once
// The editor of a production document (orders and receipts): a manufactured item in the
// header, typed or picked in its number box or chosen from the drop-down of the manufactured
// items, and under the header a page control of the grids whose lines name material items.
// Every item (deleted ones too: stored documents keep showing theirs) is read once, with the
// columns the document needs; a new item is read again when a line or the header names it.
//
// A production editor builds itself as:
//   ProductionEditor(db, settings(), parent, "SELECT ItemID, ItemNo, ItemDescription, …");
//   editItemNo = ...; itemBox_ = new ManufacturedItemBox(editItemNo, header(), items(), …);
//   cboItem = addItemCombo(editItemNo); btnItems = addItemsButton();
//   addMaterialLookups(lines);                   // each grid of materials
//   whenShown([this] { showState(); }, pageControl, firstPage, numberBox);
//   fitToGrid(grid, minimumWidth, height);

#include "core/DocumentEditor.h"
#include "platform/db/Query.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QToolButton;

namespace ui {
class DatasetModel;
}

namespace manufacturing {

class ManufacturedItemBox;

class ProductionEditor : public core::DocumentEditor {
    Q_OBJECT
protected:
    // `itemsSelect`: the select line of every item's columns the document reads.
    ProductionEditor(db::Database& db, ui::EditorSettings settings, QWidget* parent, const QString& itemsSelect);

    db::Query& items() { return tblItem_; }
    // The row of `item` in items(), read again first when the item is not there yet; -1 when
    // there is no such item.
    int itemRow(const QVariant& item);

    // The drop-down of the manufactured items, bound to the header's `ItemID`, whose control
    // for refusals is `itemNo`; and the ellipsis button beside them (its click is the editor's).
    QComboBox* addItemCombo(QLineEdit* itemNo);
    QToolButton* addItemsButton();
    // A material line's item number and description, read from items().
    void addMaterialLookups(db::Query& lines);

    // The window as wide as `grid`'s columns (at least `minimumWidth`) and `height` high.
    void fitToGrid(QTableView* grid, int minimumWidth, int height);

private:
    db::Query tblItem_;
    db::Query manufacturedItems_;  // the item drop-down's list
};

}  // namespace manufacturing
