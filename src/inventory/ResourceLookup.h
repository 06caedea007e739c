#pragma once
// The one place the other windows look resources up: by identifier for a resource's name, and
// a grid cell that chooses a live resource by name. Both read the data module's live
// resources, which the resource editor re-reads after every save.

#include <QVariant>

#include "platform/ui/LookupCellDelegate.h"

namespace inventory {

// The resource's name; empty when it is not a live resource.
QString resourceName(const QVariant& resourceId);

// A resource cell: a list of the live resources by name, storing the chosen one's
// identifier. Its keys reach `keyWatcher` as every cell editor's do.
class ResourceCellDelegate : public ui::LookupCellDelegate {
public:
    ResourceCellDelegate(QObject* keyWatcher, QObject* parent);
};

}  // namespace inventory
