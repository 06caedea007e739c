#pragma once
// The pick dialogs are kept windows of the open company: found by their instance name in the
// window registry, registered (companyWindow) and created on first use.

#include <QString>

#include <stdexcept>

#include "core/Session.h"
#include "platform/ui/WindowRegistry.h"

namespace core {

// Throws when no company is open.
template <class Picker> Picker& companyPicker(const QString& name)
{
    auto& registry = ui::WindowRegistry::instance();
    if (!registry.hasFactory(name)) registry.registerFactory(name, companyWindow<Picker>());
    auto* picker = registry.findOrCreate<Picker>(name);
    if (!picker) throw std::runtime_error("Tidak ada database perusahaan yang terbuka.");
    return *picker;
}

}  // namespace core
