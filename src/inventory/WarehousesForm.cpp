/*
 * Builds the warehouse screens around one shared description: the list window, an editor that adds
 * four address lines below the base editor's name field, and a printed list whose address column
 * is assembled in SQL. warehousesMaster() builds the description on its first call and returns
 * that same object afterwards; it carries the editor and report factories the list uses.
 * registerWarehouseWindows registers the list window under the description's instance name, so the
 * registry can only create that window by name after the call.
 */
#include "inventory/WarehousesForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/BS1Form.h"
#include "core/Session.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/WindowRegistry.h"

namespace inventory {

const core::NamedMaster& warehousesMaster()
{
    // A function-local static, so the lambda runs once and every caller shares one description.
    static const core::NamedMaster m = [] {
        core::NamedMaster n{QStringLiteral("frmWarehouses"),
                            QStringLiteral("Gudang"),
                            QStringLiteral("Warehse"),
                            QStringLiteral("WarehouseID"),
                            QStringLiteral("WarehouseName"),
                            QStringLiteral("tblWarehse"),
                            QStringLiteral("Warehouses"),
                            QString(),
                            true};
        // The editor and report factories are not constructor arguments, so they are set on the
        // copy before it becomes the static.
        n.editor = ui::madeWith<TfrmWarehouse>();
        n.report = core::masterReport<TrptWarehouses>();
        return n;
    }();
    return m;
}

void registerWarehouseWindows()
{
    ui::WindowRegistry::instance().registerFactory(warehousesMaster().instanceName,
                                                   core::companyWindow<TfrmWarehouses>());
}

}  // namespace inventory

namespace {

core::NamedMasterTexts warehouseTexts()
{
    return {QStringLiteral("frmWarehouse"),
            QStringLiteral("Gudang"),
            QStringLiteral("Gudang Baru"),
            QStringLiteral("Warehse"),
            QStringLiteral("WarehouseID"),
            QStringLiteral("WarehouseName"),
            QStringLiteral("editWarehouseName"),
            QStringLiteral("Data 'Nama Gudang' harus diisi!"),
            QStringLiteral("Nama gudang harus unik."),
            QStringLiteral("frmWarehouses"),
            QStringLiteral("tblWarehse")};
}

}  // namespace

TfrmWarehouses::TfrmWarehouses(db::Database& db, QWidget* parent)
    : core::NamedMasterList(db, inventory::warehousesMaster(), parent)
{
}

TfrmWarehouse::TfrmWarehouse(db::Database& db) : core::NamedMasterEditor(db, warehouseTexts())
{
    dataGrid()->addWidget(new QLabel(QStringLiteral("Alamat:"), tabData), 1, 0);
    // Each pass builds one address edit: i = 0 gives field "WHAddressLine1", object name
    // "editWHAddressLine1", grid row 1, column 1, beside the "Alamat:" label; rows 2 to 4 follow
    // with column 0 left empty.
    for (int i = 0; i < 4; ++i) {
        const QString field = QStringLiteral("WHAddressLine%1").arg(i + 1);
        editWHAddressLine[i] = new QLineEdit(tabData);
        editWHAddressLine[i]->setObjectName("edit" + field);
        bindEdit(editWHAddressLine[i], field);
        dataGrid()->addWidget(editWHAddressLine[i], i + 1, 1);
    }
    // Called only after every address edit is in the grid.
    finishLayout(360, 220);
}

namespace {

report::ListLayout warehouseList()
{
    report::ListLayout l;
    l.title = QStringLiteral("Gudang");
    l.columns = {report::ListColumn(QStringLiteral("WarehouseName"), QStringLiteral("Nama"), 150),
                 report::ListColumn(QStringLiteral("WHAddress"), QStringLiteral("Alamat"), 350)};
    return l;
}

// The address lines that hold text, joined by single blanks (an empty line is stored empty
// or as nothing, and leaves no gap).
const char* const warehouseRows =
    "SELECT WarehouseName,\n"
    " RTRIM(COALESCE(NULLIF(TRIM(WHAddressLine1), '') || ' ', '') || COALESCE(NULLIF(TRIM(WHAddressLine2), '') || ' ', '')"
    " || COALESCE(NULLIF(TRIM(WHAddressLine3), '') || ' ', '') || COALESCE(NULLIF(TRIM(WHAddressLine4), ''), ''))"
    " AS WHAddress\n"
    "FROM Warehse\nORDER BY WarehouseName";

}  // namespace

// Every warehouse, deleted ones included: the printed list is the table's.
TrptWarehouses::TrptWarehouses(db::Database& db, bool quickReportA4)
    : report::ListReport(warehouseList(), sqlRows(db, QString::fromLatin1(warehouseRows)), quickReportA4)
{
    // Set after the base is built, so it replaces whatever title the base constructor left.
    title = QStringLiteral("Warehouses");
}
