#pragma once
// What the editors of the small masters (item types, warehouses, taxes, staff, customer types,
// price lists) share: the name edit on the page "Data" (empty refused with the master's
// message, a duplicate refused with its "harus unik"), the identifier given at the write as
// the largest over all rows + 1, the caption (the name, or the new-record caption) and the
// data module's lookup re-read after a save.

#include "platform/ui/RecordEditor.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace core {

struct NamedMasterTexts {
    QString instanceName;   // "frmItemType"
    QString caption;        // "Tipe Item"
    QString newCaption;     // "Tipe Item Baru"
    QString table;          // "ItemType"
    QString keyField;       // "ItemTypeID"
    QString nameField;      // "TypeName"
    QString nameEdit;       // "editTypeName"
    QString emptyName;      // "Data 'Nama Tipe' harus diisi"
    QString duplicateName;  // "Nama Tipe harus unik"
    QString listWindow;     // "frmItemTypes"
    QString lookup;         // "tblItemType"
};

class NamedMasterEditor : public ui::RecordEditor {
    Q_OBJECT
public:
    NamedMasterEditor(db::Database& db, const NamedMasterTexts& texts);

    QTabWidget* pageControl;
    QWidget* tabData;
    QLabel* labelName;  // "Nama:"
    QLineEdit* editName;

protected:
    // The name as typed, for the caption and the missing-name check: by default the name edit's.
    virtual QString typedName() const;
    // Shows the caption again (a derived editor whose name has more parts calls it on their change).
    void showTitle();

    // The page's grid: "Nama:" in its first row; a derived editor adds its rows below.
    QGridLayout* dataGrid() const { return grid_; }
    // Ends a derived constructor: Enter moves on, the size is set and scaled.
    void finishLayout(int width, int height);

    void headerBeforePost() override;
    void afterSave(bool inserted) override;
    void showEvent(QShowEvent* event) override;

private:
    NamedMasterTexts texts_;
    QGridLayout* grid_;
};

}  // namespace core
