#pragma once
// The one way a menu entry or toolbar button opens a module window: rights check, find the
// window by its instance name or create it, reset its filter, re-run its query, show it.

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <string>

#include "core/MainMenu.h"

namespace core {

// Window-specific steps that the protocol calls at fixed points, registered by the module
// that owns the window.
struct ModuleHooks {
    std::function<void(QWidget*)> beforeReset;   // an existing window, before its filter is reset
    std::function<void(QWidget*)> afterCreate;   // a new window, before its query is opened
    std::function<void(QWidget*)> bankDefault;   // bank windows: SetDefaultBankID
};

class ModuleOpener {
public:
    using RightsCheck = std::function<bool(const QString& right, const QString& title)>;

    explicit ModuleOpener(RightsCheck rightsCheck) : rightsCheck_(std::move(rightsCheck)) {}

    static void setHooks(const QString& instance, ModuleHooks hooks);

    // True when the entry's window can be made (its module registered it).
    static bool available(const ModuleEntryDef& entry);

    // Opens the entry's window; returns it, or nullptr when refused or not available.
    QWidget* open(const ModuleEntryDef& entry);

private:
    void resetFilterDialog(const ModuleEntryDef& entry);
    QWidget* openFilterFirst(const ModuleEntryDef& entry);
    static void showWindow(QWidget* w, bool runShowStep);

    RightsCheck rightsCheck_;
};

}  // namespace core
