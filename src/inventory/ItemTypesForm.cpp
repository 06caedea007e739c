/*
 * These are the windows for item types. itemTypesMaster describes the list once, including its
 * editor and report factories, and the list window and the registration both use it. The list
 * shows the Inventory flag as yes/no and CostingMethod as text. In the editor, the Inventory
 * checkbox is bound to its field. The costing radio group is kept in step with CostingMethod by
 * hand: showCosting copies the stored value into the radios, and storeCosting copies a chosen
 * radio back into the record. The printed list reads every type name straight from the table.
 */
#include "inventory/ItemTypesForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/BS1Form.h"
#include "core/Session.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/YesNo.h"

namespace inventory {

const core::NamedMaster& itemTypesMaster()
{
    // The static is built on the first call only, and every later call returns that same
    // description.
    static const core::NamedMaster m = [] {
        core::NamedMaster n{QStringLiteral("frmItemTypes"),
                            QStringLiteral("Tipe Item"),
                            QStringLiteral("ItemType"),
                            QStringLiteral("ItemTypeID"),
                            QStringLiteral("TypeName"),
                            QStringLiteral("tblItemType"),
                            QStringLiteral("ItemTypes"),
                            QStringLiteral("Item Types"),
                            false,
                            {{QStringLiteral("Inventory"), QStringLiteral("Inventori"), 70},
                             {QStringLiteral("CostingMethod"), QStringLiteral("Metode Harga"), 120}}};
        // The editor and report factories are attached after construction, as members of the
        // description.
        n.editor = ui::madeWith<TfrmItemType>();
        n.report = core::masterReport<TrptItemTypes>();
        return n;
    }();
    return m;
}

void registerItemTypeWindows()
{
    ui::WindowRegistry::instance().registerFactory(itemTypesMaster().instanceName,
                                                   core::companyWindow<TfrmItemTypes>());
}

QWidget* openItemTypesAt(std::optional<int> itemTypeId) { return openMasterListAt(itemTypesMaster(), itemTypeId); }

}  // namespace inventory

namespace {

// These are the editor's texts: instance and field names, captions for a stored and a new type,
// and the messages for a missing or duplicate Nama Tipe.
core::NamedMasterTexts itemTypeTexts()
{
    return {QStringLiteral("frmItemType"),
            QStringLiteral("Tipe Item"),
            QStringLiteral("Tipe Item Baru"),
            QStringLiteral("ItemType"),
            QStringLiteral("ItemTypeID"),
            QStringLiteral("TypeName"),
            QStringLiteral("editTypeName"),
            QStringLiteral("Data 'Nama Tipe' harus diisi"),
            QStringLiteral("Nama Tipe harus unik"),
            QStringLiteral("frmItemTypes"),
            QStringLiteral("tblItemType")};
}

}  // namespace

TfrmItemTypes::TfrmItemTypes(db::Database& db, QWidget* parent)
    : core::NamedMasterList(db, inventory::itemTypesMaster(), parent)
{
    query().declareField(QStringLiteral("Inventory")).setDisplayFormat(ui::YesNo);
    // 1 shows "Harga Rata-rata" and 2 shows "Standar"; any other stored value shows blank.
    query().declareField(QStringLiteral("CostingMethod")).onGetText = [](const db::Record& r) {
        const int method = r.asInt(QStringLiteral("CostingMethod"));
        return method == 1 ? QStringLiteral("Harga Rata-rata") : method == 2 ? QStringLiteral("Standar") : QString();
    };
    model()->column(2).alignment = Qt::AlignLeft | Qt::AlignVCenter;  // a name, not a number
}

TfrmItemType::TfrmItemType(db::Database& db) : core::NamedMasterEditor(db, itemTypeTexts())
{
    chkInventory = new QCheckBox(QStringLiteral("Inventori:"), tabData);
    chkInventory->setObjectName(QStringLiteral("chkInventory"));
    bindCheck(chkInventory, QStringLiteral("Inventory"));
    radioCostingMethod = new QGroupBox(QStringLiteral(" Metode Harga "), tabData);
    radioCostingMethod->setObjectName(QStringLiteral("radioCostingMethod"));
    radioAverage = new QRadioButton(QStringLiteral("Harga Rata-rata"), radioCostingMethod);
    radioStandard = new QRadioButton(QStringLiteral("Standar"), radioCostingMethod);
    auto* radios = new QVBoxLayout(radioCostingMethod);
    radios->addWidget(radioAverage);
    radios->addWidget(radioStandard);
    dataGrid()->addWidget(chkInventory, 1, 1);
    dataGrid()->addWidget(radioCostingMethod, 2, 1);

    // A new type starts non-stocked with method 1, the weighted average.
    header().onNewRecord += [](db::Dataset& ds) {
        ds.setValue(QStringLiteral("Inventory"), false);
        ds.setValue(QStringLiteral("CostingMethod"), 1);
    };
    // The radios are refreshed after every move and on every new record, so they always show the
    // record that is current.
    header().afterScroll += [this](db::Dataset&) { showCosting(); };
    header().onNewRecord += [this](db::Dataset&) { showCosting(); };
    // Only the checkbox's click enables or disables the group; the bound field's value is written
    // through bindCheck.
    connect(chkInventory, &QCheckBox::clicked, this, [this] { showCosting(); });
    // Toggled also by the arrow keys within the group.
    connect(radioAverage, &QRadioButton::toggled, this, [this](bool on) {
        if (on) storeCosting(1);
    });
    connect(radioStandard, &QRadioButton::toggled, this, [this](bool on) {
        if (on) storeCosting(2);
    });
    finishLayout(320, 200);
}

void TfrmItemType::showCosting()
{
    const db::Dataset& h = header();
    // While the header is closed, the radios are left as they are.
    if (!h.isActive()) return;
    const int method = h.asInt(QStringLiteral("CostingMethod"));
    // setChecked emits toggled and so calls storeCosting. The stored value is unchanged, so that
    // call returns without putting the record into edit.
    radioAverage->setChecked(method == 1);
    radioStandard->setChecked(method == 2);
    // The group follows the checkbox rather than the stored Inventory value.
    radioCostingMethod->setEnabled(chkInventory->isChecked());
}

void TfrmItemType::storeCosting(int method)
{
    db::Dataset& h = header();
    // A closed header, or a method equal to the stored one, changes nothing. This stops
    // showCosting from starting an edit.
    if (!h.isActive() || h.asInt(QStringLiteral("CostingMethod")) == method) return;
    // The record is put into edit before the value is set, and a failure is reported in the window
    // instead of being thrown.
    ui::reportFailures(this, [&] {
        if (!h.isEditing()) h.edit();
        h.setValue(QStringLiteral("CostingMethod"), method);
    });
}

namespace {

report::ListLayout itemTypeList()
{
    report::ListLayout l;
    l.title = QStringLiteral("Tipe Item");
    // The printed list has a single column, the type name.
    l.columns = {report::ListColumn(QStringLiteral("TypeName"), QStringLiteral("Nama"), 250)};
    return l;
}

}  // namespace

// Every type, deleted ones included: the printed list is the table's.
TrptItemTypes::TrptItemTypes(db::Database& db, bool quickReportA4)
    : report::ListReport(itemTypeList(), sqlRows(db, QStringLiteral("SELECT TypeName\nFROM ItemType\nORDER BY TypeName")),
                         quickReportA4)
{
    // The report's title is set after construction; the layout's own heading stays "Tipe Item".
    title = QStringLiteral("Item Types");
}
