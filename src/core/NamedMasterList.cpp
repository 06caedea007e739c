#include "core/NamedMasterList.h"

#include "core/LookUpsData.h"
#include "core/Security.h"
#include "core/Session.h"
#include "platform/ui/ListOpening.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace core {

namespace {

ui::ListSettings listSettings(const NamedMaster& m)
{
    ui::ListSettings s;
    s.title = m.caption;
    s.sql = {"SELECT " + m.keyField + ", " + m.nameField, "FROM " + m.table, QStringLiteral("WHERE DeletedAt IS NULL"),
             "ORDER BY " + m.nameField};
    s.defaultCondition = QStringLiteral("WHERE DeletedAt IS NULL");
    s.softDelete = QStringLiteral("DeletedAt IS NULL");
    s.updateTable = m.table;
    s.keyField = m.keyField;
    s.rowsShown = 12;
    s.hasPrint = m.hasPrint;
    return s;
}

}  // namespace

NamedMasterList::NamedMasterList(db::Database& db, const NamedMaster& master, QWidget* parent)
    : ui::ListWindow(db, listSettings(master), parent), lookup_(master.lookup)
{
    setObjectName(master.instanceName);
    addColumn(master.nameField, QStringLiteral("Nama"), 200);
    openList();
}

void NamedMasterList::rerunQuery()
{
    ui::ListWindow::rerunQuery();
    core::dmLookUps().refreshIfOpen(lookup_);
}

QWidget* openMasterListAt(const NamedMaster& master, std::optional<int> id)
{
    if (!core::SecurityCheck(core::Session::current(), master.right, master.rightTitle)) return nullptr;
    auto& registry = ui::WindowRegistry::instance();
    NamedMasterList* list = nullptr;
    ui::reportFailures(nullptr, [&] {
        ui::WaitCursor wait;
        list = registry.find<NamedMasterList>(master.instanceName);
        if (list) list->rerunQuery();
        else list = registry.findOrCreate<NamedMasterList>(master.instanceName);
        if (list) ui::showListAt(*list, id ? QVariant(*id) : QVariant());
    });
    return list;
}

}  // namespace core
