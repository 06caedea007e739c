#pragma once
// The production receipt editor ("Penerimaan Produksi"): one production run of a manufactured
// item (header in `MReceipt`) with the formula materials (`MRecMtl`), the other materials
// (`MRecMtl2`) and the resource hours (`MRecRes`) it consumed. A new receipt takes its
// identifier and number from the counter at once (an abandoned receipt uses them up) and is
// dated today in the company's default period. Typing the batches, or changing the item or the
// material warehouse, calculates every line afresh from the item's bill of materials (the
// earlier lines give way); the lines stay in memory until "&Simpan" writes them with the header
// and the receipt counts of the production orders in one transaction; "&Batal" discards all.
// The only line edits are a line's warehouse and deleting a line. A posted receipt is read-only.
//
// "Total:" is the receipt's whole production cost, what its posting books: the formula and
// material lines at cents plus the resource hours at each resource's standard cost per hour
// (each line at cents); the two parts show beneath it.
//
// Opening (the window frees itself when closed):
//   auto* w = new TfrmMfgReceipt(db);
//   w->openNew();   // or: if (!w->openRecord(receiptId)) ... (delete w)
//   w->show();

#include "inventory/BillOfMaterials.h"
#include "manufacturing/ProductionEditor.h"
#include "platform/db/Money.h"

class QLabel;

class TfrmMfgReceipt : public manufacturing::ProductionEditor {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmMfgReceipt";

    explicit TfrmMfgReceipt(db::Database& db, QWidget* parent = nullptr);

    db::Query& formula() const { return *lines(); }
    db::Query& materials() const { return *materials_; }
    db::Query& resources() const { return *resources_; }

    // Opens the item picker under the item box (manufactured items; `typed` passed on) and
    // stores the chosen item.
    void pickReceiptItem(QChar typed);
    // Opens the production order picker (orders on order) under the order box; the chosen
    // order gives the receipt its item, number and batches. `typed` goes into the picker's find box.
    void pickOrder(QChar typed = QChar());
    // The receipt takes the order `orderId` as the order picker's OK does: its item, its number
    // and batches = the quantity ordered ÷ the item's batch quantity (an item whose batch
    // quantity is 0 refuses the order, naming the item, and the receipt stays as it was).
    void takeOrder(qint64 orderId);

    // The receipt's order when the window opened; a save moves its receipt count.
    qint64 OrderIDOriginal = 0;

    // The grids' columns (the formula and material grids alike).
    static constexpr int QtyColumn = 0, ItemNoColumn = 1, DescriptionColumn = 2, WarehouseColumn = 3, PriceColumn = 4,
                         SubtotalColumn = 5;

    QLineEdit* editReceiptNo;
    QLineEdit* editMfgOrderNo;
    QToolButton* btnOrders;
    QLineEdit* editItemNo;
    QComboBox* cboItem;
    QToolButton* btnItems;
    ui::DateEdit* editReceiptDate;
    QLineEdit* editGLPeriod;
    QLineEdit* editGLYear;
    ui::DateEdit* editExpiryDate;
    QComboBox* cboWarehouse;
    QComboBox* cboMtlWarehouse;
    QLineEdit* editQtyReceived;
    QLineEdit* editQtyMixing;
    QLineEdit* editTotalAmount;
    QLabel* lblCostSplit;  // the materials' and the resources' parts of the total
    QLabel* lblComments;
    QPlainTextEdit* memoComments;
    QLabel* lblPosted;
    QTabWidget* pageControl;
    QWidget* tabFormula;
    QWidget* tabMaterial;
    QWidget* tabResources;
    QTableView* grdFormula;
    QTableView* grdMaterials;
    QTableView* grdResources;

protected:
    void headerBeforePost() override;
    void lineBeforePost(db::Dataset& lines) override;
    void documentWritten() override;
    void afterSave(bool inserted) override;
    QString postedMessage() const override;
    // Page Down goes to the grid of the page shown.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader() override;
    void buildLines() override;
    QTableView* buildMaterialGrid(db::Query& lines, QWidget* page, const char* name, const QString& qtyCaption,
                                  const QString& priceField);
    void buildRules() override;
    void newReceipt(db::Dataset& header);
    void itemChosen();
    void calculate();
    // The receipt's cost from its lines as they stand: the materials at cents, the resource
    // hours at their resources' standard costs.
    struct Cost {
        db::Money materials, resources;
    };
    Cost cost() const;
    void showTotal();
    void showCostSplit(const Cost& cost);
    void showState() override;
    void showCommentsLeft();

    db::Query* materials_ = nullptr;
    db::Query* resources_ = nullptr;
    inventory::BillOfMaterials bill_;
    QString orderNoOriginal_;
    bool calculating_ = false;
    manufacturing::ManufacturedItemBox* itemBox_ = nullptr;
};
