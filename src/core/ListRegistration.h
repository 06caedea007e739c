#pragma once
// A document list and its filter and find dialogs made known to the window registry: the list
// made per company file, the dialogs once for the program (they keep their last choices for as
// long as it runs).

#include <QString>

#include "core/Session.h"
#include "platform/ui/WindowRegistry.h"

namespace core {

template <class List, class Filter, class Find>
void registerListWindows(const QString& list, const QString& filter, const QString& find)
{
    auto& registry = ui::WindowRegistry::instance();
    registry.registerFactory(list, companyWindow<List>());
    registry.registerFactory(
        filter, [] { return new Filter; }, ui::Lifetime::Program);
    registry.registerFactory(
        find, [] { return new Find; }, ui::Lifetime::Program);
}

}  // namespace core
