#pragma once
// Item types: the list ("Tipe Item", no print entry) with the stocked flag and the costing
// method beside the name, the editor (a new type starts non-stocked, weighted average; the
// costing method is chosen only for a stocked type) and the printed list of every type,
// deleted ones included.

#include <memory>
#include <optional>

#include "core/NamedMasterEditor.h"
#include "core/NamedMasterList.h"
#include "platform/report/ListReport.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace inventory {

// The list's description: instance "frmItemTypes", right "ItemTypes".
const core::NamedMaster& itemTypesMaster();
void registerItemTypeWindows();
// The item editor's type button: the list positioned on the type.
QWidget* openItemTypesAt(std::optional<int> itemTypeId);

}  // namespace inventory

class TfrmItemTypes : public core::NamedMasterList {
    Q_OBJECT
public:
    explicit TfrmItemTypes(db::Database& db, QWidget* parent = nullptr);
};

class TfrmItemType : public core::NamedMasterEditor {
    Q_OBJECT
public:
    explicit TfrmItemType(db::Database& db);

    QCheckBox* chkInventory;
    QGroupBox* radioCostingMethod;   // " Metode Harga "
    QRadioButton* radioAverage;      // "Harga Rata-rata", value 1
    QRadioButton* radioStandard;     // "Standar", value 2

private:
    // The radio group shows the stored method and is enabled only while `Inventory`.
    void showCosting();
    // A method chosen in the group; the one already stored changes nothing.
    void storeCosting(int method);
};

class TrptItemTypes : public report::ListReport {
public:
    TrptItemTypes(db::Database& db, bool quickReportA4);
};
