/*
 * Carries a menu entry to its window: a rights check comes first, then either the filter-first
 * path or a lookup by instance name in WindowRegistry. An existing window is reset according to
 * the entry's OpenKind, and a missing one is created. Hooks registered through setHooks sit in a
 * static map keyed by instance name. They run at fixed points: beforeReset on an existing window,
 * afterCreate on a new one, and bankDefault for bank entries. Report windows are only shown; other
 * windows go through showWindow, which restores them, refreshes a visible list and brings it to
 * the front.
 */
#include "core/ModuleOpener.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>

#include "platform/db/Diagnostics.h"
#include "platform/ui/ModuleList.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowRegistry.h"

namespace core {

namespace {

std::map<QString, ModuleHooks>& hooksByInstance()
{
    // One map per process; setHooks replaces whatever an instance had before.
    static std::map<QString, ModuleHooks> hooks;
    return hooks;
}

const ModuleHooks* hooksOf(const char* instance)
{
    const auto it = hooksByInstance().find(QString::fromLatin1(instance));
    // Nullptr when the instance registered no hooks; every caller checks for this before calling a
    // hook.
    return it == hooksByInstance().end() ? nullptr : &it->second;
}

}  // namespace

void ModuleOpener::setHooks(const QString& instance, ModuleHooks hooks) { hooksByInstance()[instance] = std::move(hooks); }

bool ModuleOpener::available(const ModuleEntryDef& e)
{
    // Available means a factory is registered for the name, not that a window exists.
    return ui::WindowRegistry::instance().hasFactory(QString::fromLatin1(e.instance));
}

void ModuleOpener::resetFilterDialog(const ModuleEntryDef& e)
{
    // An entry without a filter dialog has nothing to reset.
    if (!e.filterName) return;
    if (QWidget* dlg = ui::WindowRegistry::instance().find(QString::fromLatin1(e.filterName))) {
        try {
            // Invoked by name, so the reset runs only when the dialog has an invokable
            // btnResetClick; otherwise invokeMethod returns false, and that result is ignored.
            QMetaObject::invokeMethod(dlg, "btnResetClick");
        } catch (...) {
            // A failed reset must not keep the list from opening.
            ZUVO_LOG_SWALLOWED("resetting a list's filter");
        }
    }
}

void ModuleOpener::showWindow(QWidget* w, bool runShowStep)
{
    // The window is restored from minimised first, so show, raise and activate take effect.
    if (w->isMinimized()) w->showNormal();
    // open always passes true, so FormShow runs each time an already visible list is opened again.
    if (runShowStep && w->isVisible())
        if (auto* list = dynamic_cast<ui::ModuleList*>(w)) list->FormShow();
    w->show();
    w->raise();
    w->activateWindow();
}

QWidget* ModuleOpener::open(const ModuleEntryDef& e)
{
    // An opening-balance window writes what its journal or invoice counterpart writes, and
    // is guarded by that one's right.
    if (e.right && rightsCheck_ && !rightsCheck_(QString::fromLatin1(e.right), QString::fromLatin1(e.title)))
        return nullptr;
    // Filter-first entries branch off before the availability check, and check the filter dialog's
    // factory instead.
    if (e.kind == OpenKind::FilterFirst) return openFilterFirst(e);
    if (!available(e)) return nullptr;

    auto& registry = ui::WindowRegistry::instance();
    const QString name = QString::fromLatin1(e.instance);
    const ModuleHooks* hooks = hooksOf(e.instance);
    // The hourglass stays up until open returns, including while the window is shown.
    ui::WaitCursor wait;

    QWidget* w = registry.find(name);
    // When the window is not a ModuleList, the branches below leave it as it is, and only the
    // hooks apply.
    auto* list = dynamic_cast<ui::ModuleList*>(w);
    if (w) {
        if (hooks && hooks->beforeReset) hooks->beforeReset(w);
        const QString condition = QString::fromLatin1(e.condition);
        switch (e.kind) {
        case OpenKind::List:
            resetFilterDialog(e);
            // A filtered list drops its filter and reopens with the entry's condition; an
            // unfiltered one just re-runs its current query.
            if (list && list->filterChecked()) {
                list->setFilterChecked(false);
                list->reopenWithCondition(condition);
            } else if (list) {
                list->rerunQuery();
            }
            break;
        case OpenKind::ListOutstanding:
            resetFilterDialog(e);
            // For example, a list with no filter but with outstanding unticked is still reset:
            // outstanding is ticked, the alternate view is turned off, and the list reopens with
            // the condition.
            if (list && (list->filterChecked() || !list->outstandingChecked())) {
                list->setFilterChecked(false);
                list->setOutstandingChecked(true);
                list->uncheckAlternateView();
                list->reopenWithCondition(condition);
            } else if (list) {
                list->rerunQuery();
            }
            break;
        case OpenKind::OpeningBalance: {
            // A filter always forces the reset; outstanding being off forces it only for
            // FilterCheckedOrNotOutstanding, and otherwise the query is re-run.
            const bool reset = list && (list->filterChecked() ||
                                        (e.balanceReset == BalanceReset::FilterCheckedOrNotOutstanding &&
                                         !list->outstandingChecked()));
            if (reset) {
                list->setFilterChecked(false);
                // Outstanding is ticked only on lists that have that view.
                if (list->hasOutstandingView()) list->setOutstandingChecked(true);
                list->reopenWithCondition(condition);
            } else if (list) {
                list->rerunQuery();
            }
            break;
        }
        case OpenKind::Simple:
            if (list) list->rerunQuery();
            break;
        // Bank, Report and any other kind leave an existing window's state untouched.
        default:
            break;
        }
    } else {
        w = registry.findOrCreate(name);
        // When the factory gives no window, open returns nullptr and no hook runs.
        if (!w) return nullptr;
        if (hooks && hooks->afterCreate) hooks->afterCreate(w);
        // A new list opens its query as it is created.
    }
    // Runs for new and existing bank windows alike.
    if (e.kind == OpenKind::Bank && hooks && hooks->bankDefault) hooks->bankDefault(w);
    // A report window is shown as it is, without being restored, raised or activated.
    if (e.kind == OpenKind::Report) {
        w->show();
        return w;
    }
    showWindow(w, true);
    return w;
}

QWidget* ModuleOpener::openFilterFirst(const ModuleEntryDef& e)
{
    auto& registry = ui::WindowRegistry::instance();
    const QString filterName = QString::fromLatin1(e.filterName);
    if (!registry.hasFactory(filterName)) return nullptr;
    // A visible list is closed before its filter dialog runs.
    if (QWidget* list = registry.find(QString::fromLatin1(e.instance)); list && list->isVisible()) list->close();
    QWidget* dlg = registry.find(filterName);
    if (dlg) resetFilterDialog(e);
    else dlg = registry.findOrCreate(filterName);
    if (!dlg) return nullptr;
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // Centres the dialog on the primary screen: a 400×300 dialog on a 1920×1080 screen moves
        // to (760, 390).
        dlg->move((s.width() - dlg->width()) / 2, (s.height() - dlg->height()) / 2);
    }
    // Modal; a filter window that is not a QDialog is neither shown nor waited for.
    if (auto* d = qobject_cast<QDialog*>(dlg)) d->exec();
    QWidget* list = registry.find(QString::fromLatin1(e.instance));
    if (list && list->isVisible()) list->activateWindow();
    // The list is returned even when hidden, and nullptr when the dialog left no list.
    return list;
}

}  // namespace core
