#pragma once
// The warehouse a new document starts in: the company's first one (made first, so the lowest
// identifier) of the live warehouses in the data module's lookup, whatever their names; null
// when there is none. The lookup is read without moving it: combos of other windows stand on it.

#include <QVariant>

namespace core {

QVariant firstWarehouseId();

}  // namespace core
