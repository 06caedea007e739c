#pragma once
// What the lists of the small masters (item types, warehouses, vendor types, taxes, staff,
// customer types, price lists) share: the column "Nama" (and the master's further columns)
// over the live rows by name, a delete without a question that leaves the data module's
// lookup as it is, and a Refresh that re-reads the lookup too.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/ListWindow.h"

namespace report {
class Report;
}

namespace core {

// A column after the name: a column of the table.
struct NamedMasterColumn {
    QString field;
    QString caption;
    int width;
    Qt::Alignment alignment = {};  // numbers right, others left when not given
};

struct NamedMaster {
    QString instanceName;   // "frmItemTypes"
    QString caption;        // "Tipe Item"
    QString table;          // "ItemType"
    QString keyField;       // "ItemTypeID"
    QString nameField;      // "TypeName"
    QString lookup;         // the data module's table: "tblItemType"
    QString right;          // the rights check: "ItemTypes"
    QString rightTitle{};   // its window title: "Item Types"
    bool hasPrint = false;
    // Columns after the name's.
    std::vector<NamedMasterColumn> moreColumns{};
    QString nameCaption = QStringLiteral("Nama");
    // A query of its own (the live-row condition third, the order fourth); empty = the key, the
    // name and the further columns, by name.
    QStringList sql{};
    // The editor of New and Edit, and the printed list ("&Cetak...", previewed), where the list
    // does not make them itself.
    std::function<std::unique_ptr<ui::RecordEditor>(db::Database&)> editor{};
    std::function<std::unique_ptr<report::Report>(db::Database&, bool quickReportA4)> report{};
};

// The printed list of NamedMaster::report: `Report` made over the company file.
template <class Report> auto masterReport()
{
    return [](db::Database& db, bool quickReportA4) { return std::make_unique<Report>(db, quickReportA4); };
}

class NamedMasterList : public ui::ListWindow {
    Q_OBJECT
public:
    NamedMasterList(db::Database& db, const NamedMaster& master, QWidget* parent = nullptr);

    // Re-reads the list and then the data module's lookup, when a window has it open.
    void rerunQuery() override;

protected:
    void printList() override;

private:
    NamedMaster master_;
};

// The rights check, then the list found (and re-read) or created, positioned on `id` (the
// first row when it is not listed) and shown. Nullptr when refused or no company is open.
QWidget* openMasterListAt(const NamedMaster& master, std::optional<int> id);

}  // namespace core
