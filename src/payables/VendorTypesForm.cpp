/*
 * Vendor types are described once by a NamedMaster built on first use, and the list window, the
 * name editor and the printed list are built from it or beside it. The registry entry and the
 * vendor editor's type button both go through vendorTypesMaster, so the table, key field and name
 * field are named in one place.
 */
#include "payables/VendorTypesForm.h"

#include <QAction>

#include "core/BS1Form.h"
#include "core/Session.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/WindowRegistry.h"

namespace payables {

const core::NamedMaster& vendorTypesMaster()
{
    // Built on the first call and then kept for the program's life. The editor and report
    // factories are attached after the braced fields, which do not include them.
    static const core::NamedMaster m = [] {
        core::NamedMaster n{
            QStringLiteral("frmVendorTypes"), QStringLiteral("Tipe Supplier"), QStringLiteral("VendType"),
            QStringLiteral("VendorTypeID"),   QStringLiteral("TypeName"),      QStringLiteral("tblVendType"),
            QStringLiteral("VendorTypes"),    QStringLiteral("Vendor Types"),  true};
        n.editor = ui::madeWith<TfrmVendorType>();
        n.report = core::masterReport<TrptVendorTypes>();
        return n;
    }();
    return m;
}

void registerVendorTypeWindows()
{
    ui::WindowRegistry::instance().registerFactory(vendorTypesMaster().instanceName,
                                                   core::companyWindow<TfrmVendorTypes>());
}

QWidget* openVendorTypesAt(std::optional<int> vendorTypeId)
{
    return core::openMasterListAt(vendorTypesMaster(), vendorTypeId);
}

}  // namespace payables

namespace {

core::NamedMasterTexts vendorTypeTexts()
{
    // The editor's texts: its window name, captions, table, key and name fields, and the name
    // edit. Then come the messages for a blank name and a repeated name, and the list window and
    // lookup table it refers to.
    return {QStringLiteral("frmVendorType"),
            QStringLiteral("Tipe Supplier"),
            QStringLiteral("Tipe Supplier Baru"),
            QStringLiteral("VendType"),
            QStringLiteral("VendorTypeID"),
            QStringLiteral("TypeName"),
            QStringLiteral("editTypeName"),
            QStringLiteral("Data 'Nama Tipe' harus diisi!"),
            QStringLiteral("Nama tipe harus unik."),
            QStringLiteral("frmVendorTypes"),
            QStringLiteral("tblVendType")};
}

}  // namespace

TfrmVendorTypes::TfrmVendorTypes(db::Database& db, QWidget* parent)
    : core::NamedMasterList(db, payables::vendorTypesMaster(), parent)
{
    // Runs after the base class has built the model and menu, so these captions replace the ones
    // it gave.
    model()->column(0).caption = QStringLiteral("Name");
    mnuDelete->setText(QStringLiteral("&Delete"));
}

TfrmVendorType::TfrmVendorType(db::Database& db) : core::NamedMasterEditor(db, vendorTypeTexts())
{
    finishLayout(320, 120);
}

namespace {

report::ListLayout vendorTypeList()
{
    report::ListLayout l;
    l.title = QStringLiteral("Tipe Supplier");
    // The printed list has one column: the type name, 250 wide.
    l.columns = {report::ListColumn(QStringLiteral("TypeName"), QStringLiteral("Nama"), 250)};
    return l;
}

}  // namespace

// Every type, deleted ones included: the printed list is the table's.
TrptVendorTypes::TrptVendorTypes(db::Database& db, bool quickReportA4)
    : report::ListReport(vendorTypeList(),
                         sqlRows(db, QStringLiteral("SELECT TypeName\nFROM VendType\nORDER BY TypeName")),
                         quickReportA4)
{}
