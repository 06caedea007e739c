/*
 * Both helpers read the lookup module's resource table. resourceName maps a ResourceID to its
 * ResourceName, and the delegate is given a function that returns the table at each use.
 */
#include "inventory/ResourceLookup.h"

#include "core/LookUpsData.h"

namespace inventory {

QString resourceName(const QVariant& resourceId)
{
    return core::dmLookUps()
        .tblResource()
        .lookup(QStringLiteral("ResourceID"), resourceId, QStringLiteral("ResourceName"))
        .toString();
}

ResourceCellDelegate::ResourceCellDelegate(QObject* keyWatcher, QObject* parent)
    : ui::LookupCellDelegate([]() -> const db::Dataset& { return core::dmLookUps().tblResource(); },
                             QStringLiteral("ResourceID"), QStringLiteral("ResourceName"),
                             QStringLiteral("cboResource"), keyWatcher, parent)
{}

}  // namespace inventory
