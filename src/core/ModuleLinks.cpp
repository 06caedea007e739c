#include "core/ModuleLinks.h"

#include "platform/db/Dataset.h"
#include "platform/ui/WindowParts.h"

namespace core {

ModuleLinks& moduleLinks()
{
    static ModuleLinks links;
    return links;
}

void openListAt(QWidget* parent, const db::Dataset* record, const QString& field, const ListOpener& opener)
{
    if (!opener) return;
    ui::reportFailures(parent, [&] {
        const QVariant key = record && record->isActive() ? record->value(field) : QVariant();
        opener(key.isNull() ? std::nullopt : std::optional<qint64>(key.toLongLong()));
    });
}

}  // namespace core
