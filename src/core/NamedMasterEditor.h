#pragma once
// What the editors of the inventory's small masters (item types, warehouses) share: the name
// edit on the page "Data" (empty refused with the master's message, a duplicate refused with
// its "harus unik"), the identifier given at the write as the largest over all rows + 1, the
// caption (the name, or the new-record caption) and the data module's lookup re-read after a
// save.

#include "platform/ui/RecordEditor.h"

class QGridLayout;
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
    QLineEdit* editName;

protected:
    // The page's grid: "Nama:" in its first row; a derived editor adds its rows below.
    QGridLayout* dataGrid() const { return grid_; }
    // Ends a derived constructor: Enter moves on, the size is set and scaled.
    void finishLayout(int width, int height);

    void headerBeforePost() override;
    void afterSave(bool inserted) override;
    void showEvent(QShowEvent* event) override;

private:
    void showTitle();

    NamedMasterTexts texts_;
    QGridLayout* grid_;
};

}  // namespace core
