#pragma once
// The item editor ("Item"): number, description, type, the cost shown as "Harga Standar", unit
// weight, tax letters, minimum and batch quantities, the item's roles (sold, purchased,
// produced, material), whether it may be backordered, its suspended flag, and notes; its
// sales, cost-of-goods and inventory accounts with their sub-accounts; and the bill of
// materials: the formula (`ItemMtl`, shares in percent), the materials (`ItemMtl2`) and the
// resources (`ItemRes`), held in memory while the editor is open and written with the item in
// one transaction (Cancel discards them). A new item takes its number and identifier from the
// counter row when it is opened, and the company's default accounts, and is not backorderable.

#include <QVariant>

#include <array>
#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/RecordEditor.h"

class QCheckBox;
class QPushButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class QToolButton;

namespace core {
class AccountNumberField;
}

namespace inventory {

// Opens the item editor on a stored item and shows it; nullptr (nothing shown) when there is
// no such item. The item list, the prices and the purchasing and production lists use it.
QWidget* openItemEditor(qint64 itemId);

}  // namespace inventory

class TfrmItem : public ui::RecordEditor {
    Q_OBJECT
public:
    explicit TfrmItem(db::Database& db);

    db::Query& formulaLines() const { return *lines(); }
    db::Query& materialLines() const { return *materials_; }
    db::Query& resourceLines() const { return *resources_; }
    // The sum of the formula's shares as the lines in memory hold them.
    double formulaTotal() const;

    QTabWidget* pageControl;
    QWidget* tabData;
    QWidget* tabAccounts;
    QWidget* tabFormula;
    QWidget* tabMaterial;
    QWidget* tabResources;
    QWidget* tabNotes;
    QLineEdit* editItemNo;
    QLineEdit* editItemDescription;
    QComboBox* cboItemType;
    QToolButton* btnItemType;
    QLineEdit* editStandardCost;
    QLineEdit* editUnitWgtGross;
    QLabel* lblLotPrice;   // shown while the weight makes the price a lot's
    QLineEdit* editTaxCodes;  // up to three tax letters
    QLineEdit* editMinimumQty;
    QLineEdit* editQtyProducedPerBatch;
    QCheckBox* chkSuspended;
    QCheckBox* chkMaterial;
    QCheckBox* chkManufactured;
    QCheckBox* chkPurchased;
    QCheckBox* chkBackorderable;
    QCheckBox* chkSold;
    QTableView* grdMaterials = nullptr;  // the formula
    QTableView* grdMaterial2 = nullptr;
    QTableView* grdResources;
    QLabel* lblFormula;
    QPlainTextEdit* memoNotes;
    // The line pages' buttons: New and Delete on each, Refresh on the formula.
    QPushButton* btnFormulaNew;
    QPushButton* btnFormulaDelete;
    QPushButton* btnFormulaRefresh;
    QPushButton* btnMaterialNew;
    QPushButton* btnMaterialDelete;
    QPushButton* btnResourceNew;
    QPushButton* btnResourceDelete;
    // The account page: sales, cost of goods sold and inventory, each with its three
    // sub-accounts.
    std::array<core::AccountNumberField*, 3> accountFields;
    std::array<std::array<QComboBox*, 3>, 3> cboAccountSubs;

    // The lines shown in one of the three grids.
    db::Query& linesOf(QTableView* grid) const;

public slots:
    void btnItemTypeClick();
    // A new line at the end of the grid's lines, in its first column; Delete drops the current
    // line (in memory until the save); Refresh shows the formula's total again.
    void newLine(QTableView* grid);
    void deleteLine(QTableView* grid);
    void btnFormulaRefreshClick();

protected:
    void headerBeforePost() override;
    void lineBeforePost(db::Dataset& lines) override;
    void afterSave(bool inserted) override;
    bool lineKeyTyped(int column, QChar key) override;
    bool lineDoubleClick(int column) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildData();
    void buildLines();
    void buildAccounts();
    void showLotPrice();
    QObject* lotPriceHeight_ = nullptr;  // keeps the explanation's text whole
    // Enter in a lines grid: from the item columns to the quantity, from the quantity to the
    // next line's second column (a new line after the last).
    void gridEnter(QTableView* grid);
    QTableView* gridOfCellEditor(QObject* watched) const;
    // Numbers a line set's new lines from one more than its largest stored `Seq`.
    void numberLines(db::Query& lines, const QString& table);
    void newItem(db::Dataset& ds);
    // Refuses tax letters that are repeated or, once the company has taxes, name no live tax.
    void checkTaxCodes();
    void showTitle();
    void showFormulaTotal();
    // The item columns of the two material grids choose their material with the item picker;
    // a typed character starts its search and, on OK, moves on to the quantity.
    void pickMaterial(QTableView* grid, int column, QChar typed);

    std::unique_ptr<db::Query> allItems_;   // deleted items too: the material lines' names
    db::Query* materials_ = nullptr;
    db::Query* resources_ = nullptr;
    bool cellFailed_ = false;  // the value typed into a cell was refused
};
