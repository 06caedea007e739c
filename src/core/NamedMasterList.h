#pragma once
// What the lists of the inventory's small masters (item types, warehouses) share: one column
// "Nama" over the live rows by name, a delete without a question that leaves the data module's
// lookup as it is, and a Refresh that re-reads the lookup too.

#include <optional>

#include "platform/ui/ListWindow.h"

namespace core {

struct NamedMaster {
    QString instanceName;   // "frmItemTypes"
    QString caption;        // "Tipe Item"
    QString table;          // "ItemType"
    QString keyField;       // "ItemTypeID"
    QString nameField;      // "TypeName"
    QString lookup;         // the data module's table: "tblItemType"
    QString right;          // the rights check: "ItemTypes"
    QString rightTitle;     // its window title: "Item Types"
    bool hasPrint = false;
};

class NamedMasterList : public ui::ListWindow {
    Q_OBJECT
public:
    NamedMasterList(db::Database& db, const NamedMaster& master, QWidget* parent = nullptr);

    // Re-reads the list and then the data module's lookup, when a window has it open.
    void rerunQuery() override;

private:
    QString lookup_;
};

// The rights check, then the list found (and re-read) or created, positioned on `id` (the
// first row when it is not listed) and shown. Nullptr when refused or no company is open.
QWidget* openMasterListAt(const NamedMaster& master, std::optional<int> id);

}  // namespace core
