/*
 * Holds the single ModuleLinks that modules fill in, and the helpers other windows call to open
 * lists through it. openListAt reads a key from a dataset field and passes it to an opener.
 * openMasterListAt is the shared body of a master list's opener.
 */
#include "core/ModuleLinks.h"

#include "core/Security.h"
#include "core/Session.h"
#include "platform/db/Dataset.h"
#include "platform/ui/ListOpening.h"
#include "platform/ui/ListWindow.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace core {

ModuleLinks& moduleLinks()
{
    // A function-local static: built on the first call, and the same object on every later call.
    static ModuleLinks links;
    return links;
}

QString notPluggedInReason(const QString& module, const QString& document)
{
    return QStringLiteral("Modul %1 belum tersedia: %2 baris ini belum dapat dibuka.").arg(module, document);
}

void openListAt(QWidget* parent, const db::Dataset* record, const QString& field, const ListOpener& opener)
{
    if (!opener) return;
    ui::reportFailures(parent, [&] {
        // A missing or closed record, or a null field, gives no key.
        const QVariant key = record && record->isActive() ? record->value(field) : QVariant();
        opener(key.isNull() ? std::nullopt : std::optional<qint64>(key.toLongLong()));
    });
}

ui::ListWindow* openMasterListAt(const QString& instance, const QString& right, const QString& title,
                                 std::optional<qint64> key)
{
    // A refused right returns nullptr before any window is looked up or created.
    if (!SecurityCheck(Session::current(), right, title)) return nullptr;
    auto& registry = ui::WindowRegistry::instance();
    ui::ListWindow* list = nullptr;
    ui::reportFailures(nullptr, [&] {
        ui::WaitCursor wait;
        list = registry.find<ui::ListWindow>(instance);
        // A list that already exists is reset for the opener; findOrCreate runs only when there is
        // none, and it can still give nullptr.
        if (list)
            list->resetForOpener();
        else
            list = registry.findOrCreate<ui::ListWindow>(instance);
        // With no key, an empty QVariant is passed.
        if (list) ui::showListAt(*list, key ? QVariant(*key) : QVariant());
    });
    return list;
}

}  // namespace core
