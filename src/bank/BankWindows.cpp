/*
 * Fills and reads the bank combo of the bank windows from the data module's bank lookup, and opens
 * such a window. The registry and the rights are checked first, then the window is found or
 * created under a wait cursor, set to a bank and brought forward, with failures reported rather
 * than thrown.
 */
#include "bank/BankWindows.h"

#include <QComboBox>
#include <QWidget>

#include "core/LookUpsData.h"
#include "core/Security.h"
#include "core/Session.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace bank {

qint64 comboBankId(const QComboBox& combo) { return combo.currentIndex() < 0 ? 0 : combo.currentData().toLongLong(); }

void fillBankCombo(QComboBox& combo)
{
    const qint64 chosen = comboBankId(combo);
    db::Query& banks = core::dmLookUps().tblBank();
    combo.clear();
    for (int r = 0; r < banks.recordCount(); ++r) {
        const db::Record bank = banks.record(r);
        combo.addItem(bank.asString(QStringLiteral("BankName")), QVariant(bank.asInt(QStringLiteral("BankID"))));
    }
    // A chosen key of 0 leaves no bank chosen, and a chosen bank that is no longer listed gives
    // findData -1, so none is chosen either.
    combo.setCurrentIndex(chosen ? combo.findData(QVariant(chosen)) : -1);
}

void chooseComboBank(QComboBox& combo, std::optional<qint64> bankId)
{
    fillBankCombo(combo);
    combo.setCurrentIndex(bankId ? combo.findData(QVariant(*bankId)) : -1);
}

QWidget* openBankWindowAt(const QString& instance, const QString& right, const QString& title,
                          std::optional<qint64> bankId)
{
    auto& registry = ui::WindowRegistry::instance();
    // An unregistered window is refused before the rights check, so no rights message is shown for
    // it.
    if (!registry.hasFactory(instance)) return nullptr;
    if (!core::SecurityCheck(core::Session::current(), right, title)) return nullptr;
    QWidget* w = nullptr;
    ui::reportFailures(nullptr, [&] {
        ui::WaitCursor wait;
        w = registry.findOrCreate(instance);
        auto* chooser = dynamic_cast<BankChooser*>(w);
        // Only a BankChooser is given a bank and brought forward; another window is returned as
        // found.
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
