/*
 * A list window over one named master's table, set up from its NamedMaster description. Unless the
 * master supplies its own SQL, the list selects the key, the name and any extra columns of rows
 * without DeletedAt, sorted by name. The grid shows the name followed by each extra column.
 * Re-running the query also refreshes the master's lookup, and printing uses the master's report
 * function when it has one.
 */
#include "core/NamedMasterList.h"

#include "core/BS1Form.h"
#include "core/LookUpsData.h"
#include "core/ModuleLinks.h"
#include "platform/report/PreviewForm.h"
#include "platform/report/Report.h"
#include "platform/ui/RecordEditor.h"

namespace core {

namespace {

ui::ListSettings listSettings(const NamedMaster& m)
{
    ui::ListSettings s;
    s.title = m.caption;
    // For example, key ItemTypeID, name TypeName and one extra column X give "ItemTypeID,
    // TypeName, X".
    QString fields = m.keyField + ", " + m.nameField;
    for (const NamedMasterColumn& c : m.moreColumns) fields += ", " + c.field;
    s.sql = m.sql.isEmpty() ? QStringList{"SELECT " + fields, "FROM " + m.table,
                                          QStringLiteral("WHERE DeletedAt IS NULL"), "ORDER BY " + m.nameField}
                            : m.sql;
    // Rows with DeletedAt set are also left out under the default condition, including when the
    // master gives its own SQL.
    s.defaultCondition = QStringLiteral("WHERE DeletedAt IS NULL");
    s.softDelete = QStringLiteral("DeletedAt IS NULL");
    s.updateTable = m.table;
    s.keyField = m.keyField;
    s.rowsShown = 12;
    s.hasPrint = m.hasPrint;
    s.editor = m.editor;
    return s;
}

}  // namespace

NamedMasterList::NamedMasterList(db::Database& db, const NamedMaster& master, QWidget* parent)
    : ui::ListWindow(db, listSettings(master), parent), master_(master)
{
    setObjectName(master.instanceName);
    // The key is selected but not shown; the name column is 200 wide.
    std::vector<ui::GridColumn> columns{{master.nameField, master.nameCaption, 200, {}, false, {}}};
    for (const NamedMasterColumn& c : master.moreColumns) columns.push_back({c.field, c.caption, c.width, c.alignment, false, {}});
    model()->setColumns(std::move(columns));
    // The query runs as soon as the list is constructed.
    openList();
}

void NamedMasterList::rerunQuery()
{
    ui::ListWindow::rerunQuery();
    // The lookup is refreshed after the base class has re-run the list.
    core::dmLookUps().refreshIfOpen(master_.lookup);
}

void NamedMasterList::printList()
{
    // A master without a report prints nothing.
    if (master_.report) TfrmPreview::preview(master_.report(query().database(), TfrmBS1::quickReportA4()));
}

QWidget* openMasterListAt(const NamedMaster& master, std::optional<int> id)
{
    // An int identifier is widened to qint64, and no identifier stays none.
    return openMasterListAt(master.instanceName, master.right, master.rightTitle,
                            id ? std::optional<qint64>(*id) : std::nullopt);
}

}  // namespace core
