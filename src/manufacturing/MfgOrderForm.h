#pragma once
// The production order editor ("Order Produksi"): one order of a manufactured item (header in
// `MOrder`) with the materials (`MOrdMtl`) and resource hours (`MOrdRes`) planned for it. A
// new order takes its identifier and number from the counter at once (an abandoned order uses
// them up), starts "On Order", dated today and wanted tomorrow. Typing the quantity explodes
// the item's bill of materials into the lines, replacing the lines of an earlier explosion; the
// bill is read when the item is chosen and when a stored order opens. Lines stay in memory
// until "&Simpan" writes them with the header in one transaction; "&Batal" discards all.
//
// Once production receipts name the order, its item, number and set of lines are frozen and
// "Work Sheet" and "Cancelled" are refused; quantities, dates, comments and the printed mark
// stay editable.
//
// Opening (the window frees itself when closed):
//   auto* w = new TfrmMfgOrder(db);
//   w->openNew();   // or: if (!w->openRecord(orderId)) ... (delete w)
//   w->show();

#include "inventory/BillOfMaterials.h"
#include "manufacturing/OrderExplosion.h"
#include "manufacturing/ProductionEditor.h"

class QCheckBox;
class QMenu;

class TfrmMfgOrder : public manufacturing::ProductionEditor {
    Q_OBJECT
public:
    explicit TfrmMfgOrder(db::Database& db, QWidget* parent = nullptr);

    db::Query& materials() const { return *lines(); }
    db::Query& resources() const { return *resources_; }

    // Opens the item picker under the item box (manufactured items; `typed` passed on) and
    // stores the chosen item.
    void pickOrderItem(QChar typed);
    // Opens the item picker under a material cell (material items) and stores the choice.
    void pickMaterial(int column, QChar typed);

    // The grids' columns.
    static constexpr int MaterialNoColumn = 0, MaterialDescriptionColumn = 1, MaterialQtyColumn = 2;
    static constexpr int TaskColumn = 0, HoursColumn = 1, ResourceColumn = 2;

    qint64 NextResLineNo = 1;

    QLineEdit* editMfgOrderNo;
    QCheckBox* chkBillofMtlPrinted;
    QComboBox* cboOrderStatus;
    QLineEdit* editItemNo;
    QComboBox* cboItem;
    QToolButton* btnItems;
    QLineEdit* editQtyOrdered;
    ui::DateEdit* editOrderDate;
    ui::DateEdit* editRequestedReceiptDate;
    QPlainTextEdit* memoComments;
    QTabWidget* pageControl;
    QWidget* tabMaterial;
    QWidget* tabResources;
    QTableView* grdMaterials;
    QTableView* grdResources;

protected:
    void headerBeforePost() override;
    void lineBeforePost(db::Dataset& lines) override;
    void lineDeleteKey(int column) override;
    bool lineKeyTyped(int column, QChar key) override;
    bool lineDoubleClick(int column) override;
    bool lineClicked(const QModelIndex& cell) override;
    // Enter goes through the line's columns and from the last back to the first of the same line.
    void enterInGrid() override;
    // Page Down goes to the grid of the page shown.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader() override;
    void buildLines() override;
    void buildRules() override;
    void newOrder(db::Dataset& header);
    // Receipts name the order: its item, number and line set stay as they are.
    bool frozen() const;
    void itemChosen();
    void explode();
    // The order's lines as they stand in the editor.
    manufacturing::OrderLines linesAsTheyStand();
    void showState() override;
    void showItemNo();
    void newResourceLine();
    void deleteResourceLine();

    db::Query* resources_ = nullptr;
    inventory::BillOfMaterials bill_;
    bool exploding_ = false;
    // The lines the last explosion planned (for a stored order, its bill at its stored
    // quantity): lines that differ from them were typed, and are replaced only when the user
    // agrees.
    manufacturing::OrderLines lastPlan_;
    QMenu* popupResources_ = nullptr;
    manufacturing::ManufacturedItemBox* itemBox_ = nullptr;
};
