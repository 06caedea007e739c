#pragma once
// The stock adjustment editor ("Penyesuaian Inventori"): one adjustment, or a transfer when a
// source warehouse is chosen, its header in `IAdjust` and its lines (quantity and item) in
// `IAdjDet`. The lines stay in memory until "&Simpan" writes them with the header in one
// transaction, after the period test and the check that there is a line; "&Batal" discards
// everything. A posted document is read-only. A new document takes its identifier from the
// counter at once (the first is 0) and the company's working period.
//
// Opened with isBalance it is the opening stock editor ("Saldo Awal Persediaan"): no source
// warehouse and no description to type, a unit cost on every line, live items only, and a new
// document dated at the end of the period before the working one.
//
// Opening (the window frees itself when closed):
//   auto* w = new TfrmInvAdjustment(db);   // or TfrmInvAdjustment(db, true) for opening stock
//   w->openNew();                          // or: if (!w->openRecord(id)) ... (delete w)
//   w->show();

#include "core/DocumentEditor.h"
#include "platform/db/Query.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace ui {
class DateEdit;
}

class TfrmInvAdjustment : public core::DocumentEditor {
    Q_OBJECT
public:
    explicit TfrmInvAdjustment(db::Database& db, bool isBalance = false, QWidget* parent = nullptr);

    bool IsBalance() const { return isBalance_; }

    // The lines grid's columns: the quantity first, the unit cost (opening stock only), then
    // the item's number and description, where the picker opens.
    int itemNoColumn() const { return isBalance_ ? 2 : 1; }
    int itemDescriptionColumn() const { return itemNoColumn() + 1; }

    QComboBox* cboWarehouse;
    QToolButton* btnWarehouse;
    QComboBox* cboFromWarehouse;    // adjustments only
    QToolButton* btnFromWarehouse;  // adjustments only
    QLineEdit* editAdjDescription;  // hidden for opening stock
    ui::DateEdit* editAdjDate;
    QLineEdit* editGLPeriod;
    QLineEdit* editGLYear;
    QLabel* lblPosted;

protected:
    void headerBeforePost() override;
    void lineBeforePost(db::Dataset& lines) override;
    QString postedMessage() const override;
    void enterInGrid() override;

private:
    void buildHeader();
    void buildLines();
    void newDocument(db::Dataset& header);
    void showState();
    // Opens the item picker under the line's item cell and stores the chosen item in the line.
    void pickItem(int column, QChar typed);

    bool isBalance_;
    db::Query tblItem_;  // every item, deleted ones too: old lines keep showing theirs
};
