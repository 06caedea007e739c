/*
 * Describes customer types once for the list window, its registration and the opener that
 * positions the list. The single-record editor gets its own description with the texts for empty
 * and duplicate names, and the type names are printed straight from the table.
 */
#include "receivables/CusTypeForm.h"

#include "core/Session.h"
#include "platform/ui/WindowRegistry.h"

namespace receivables {

const core::NamedMaster& cusTypesMaster()
{
    // Built on the first call and kept for the program's life, so every caller shares one
    // description whose instance name is also the registry key.
    static const core::NamedMaster m{
        .instanceName = QStringLiteral("frmCusTypes"),
        .caption = QStringLiteral("Tipe Konsumen"),
        .table = QStringLiteral("CusType"),
        .keyField = QStringLiteral("CustomerTypeID"),
        .nameField = QStringLiteral("TypeName"),
        .lookup = QStringLiteral("tblCusType"),
        .right = QStringLiteral("CustomerTypes"),
        .rightTitle = QStringLiteral("Customer Types"),
        .editor = [](db::Database& db) { return std::make_unique<TfrmCusType>(db); },
        .report = [](db::Database& db, bool a4) { return std::make_unique<TrptCusTypes>(db, a4); },
    };
    return m;
}

void registerCusTypeWindows()
{
    ui::WindowRegistry::instance().registerFactory(cusTypesMaster().instanceName, core::companyWindow<TfrmCusTypes>());
}

QWidget* openCusTypesAt(std::optional<int> cusTypeId) { return core::openMasterListAt(cusTypesMaster(), cusTypeId); }

}  // namespace receivables

TfrmCusTypes::TfrmCusTypes(db::Database& db, QWidget* parent)
    : core::NamedMasterList(db, receivables::cusTypesMaster(), parent)
{}

// listWindow and lookup name the same window and lookup as cusTypesMaster(), so keep both sides in
// step when renaming either.
TfrmCusType::TfrmCusType(db::Database& db)
    : core::NamedMasterEditor(db, {
                                      .instanceName = QStringLiteral("frmCusType"),
                                      .caption = QStringLiteral("Tipe Konsumen"),
                                      .newCaption = QStringLiteral("Tipe Konsumen Baru"),
                                      .table = QStringLiteral("CusType"),
                                      .keyField = QStringLiteral("CustomerTypeID"),
                                      .nameField = QStringLiteral("TypeName"),
                                      .nameEdit = QStringLiteral("editTypeName"),
                                      .emptyName = QStringLiteral("Data 'Nama Tipe' harus diisi"),
                                      .duplicateName = QStringLiteral("Nama harus unik"),
                                      .listWindow = QStringLiteral("frmCusTypes"),
                                      .lookup = QStringLiteral("tblCusType"),
                                  })
{
    finishLayout(320, 110);
}

namespace {

report::ListLayout cusTypeList()
{
    report::ListLayout l;
    l.title = QStringLiteral("Tipe Konsumen");
    // One column holds the type name under the caption "Nama", 250 wide; the rows come from the
    // query in the constructor, sorted by name.
    l.columns = {report::ListColumn(QStringLiteral("TypeName"), QStringLiteral("Nama"), 250)};
    return l;
}

}  // namespace

// Every customer type, deleted ones included: the printed list is the table's.
TrptCusTypes::TrptCusTypes(db::Database& db, bool quickReportA4)
    : report::ListReport(cusTypeList(), sqlRows(db, QStringLiteral("SELECT TypeName\nFROM CusType\nORDER BY TypeName")),
                         quickReportA4)
{
    title = QStringLiteral("Tipe Konsumen");
}
