#pragma once
// The item editor ("Item"): number, description, type, the cost shown as "Harga Jual", unit
// weight, suspended flag and notes; and the bill of materials: the formula (`ItemMtl`, shares
// in percent), the materials (`ItemMtl2`) and the resources (`ItemRes`), held in memory while
// the editor is open and written with the item in one transaction (Cancel discards them).
// A new item takes its number and identifier from the counter row when it is opened; the
// save stores no ledger accounts on the item (0 in all twelve columns) and false in
// `Backorderable`.

#include <QVariant>

#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/RecordEditor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class QToolButton;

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

public slots:
    void btnItemTypeClick();

protected:
    void headerBeforePost() override;
    void lineBeforePost(db::Dataset& lines) override;
    void afterSave(bool inserted) override;
    void showEvent(QShowEvent* event) override;
    bool lineKeyTyped(int column, QChar key) override;
    bool lineDoubleClick(int column) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildData();
    void buildLines();
    // Numbers a line set's new lines from one more than its largest stored `Seq`.
    void numberLines(db::Query& lines, const QString& table);
    void newItem(db::Dataset& ds);
    void showTitle();
    void showFormulaTotal();
    // The item columns of the two material grids choose their material with the item picker;
    // a typed character starts its search and, on OK, moves on to the quantity.
    void pickMaterial(QTableView* grid, int column, QChar typed);

    std::unique_ptr<db::Query> allItems_;   // deleted items too: the material lines' names
    db::Query* materials_ = nullptr;
    db::Query* resources_ = nullptr;
};
