#include "bank/BankWindows.h"

#include <QWidget>

#include "core/Security.h"
#include "core/Session.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace bank {

QWidget* openBankWindowAt(const QString& instance, const QString& right, const QString& title,
                          std::optional<qint64> bankId)
{
    auto& registry = ui::WindowRegistry::instance();
    if (!registry.hasFactory(instance)) return nullptr;
    if (!core::SecurityCheck(core::Session::current(), right, title)) return nullptr;
    QWidget* w = nullptr;
    ui::reportFailures(nullptr, [&] {
        ui::WaitCursor wait;
        w = registry.findOrCreate(instance);
        auto* chooser = dynamic_cast<BankChooser*>(w);
        if (!chooser) return;
        if (bankId) chooser->setBankID(*bankId);
        else chooser->SetDefaultBankID();
        if (w->isMinimized()) w->showNormal();
        w->show();
        w->raise();
        w->activateWindow();
    });
    return w;
}

}  // namespace bank
