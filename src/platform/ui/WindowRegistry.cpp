/*
 * Keeps named window factories and the windows the program has open, each with a lifetime, so that
 * windows can be found by name, created on demand and closed or freed together. Lookups ignore
 * case and take the newest living entry first. Entries hold guarded pointers that go null when
 * their window is destroyed, and prune drops those entries. releaseCompanyWindows,
 * discardCompanyWindows and closeAll each skip Independent windows and walk the list newest first.
 */
#include "platform/ui/WindowRegistry.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include <algorithm>

namespace ui {

WindowsStillOpen::WindowsStillOpen()
    : std::runtime_error("All forms must be closed before changing to another company")
{
}

WindowRegistry& WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

// Factory keys are lowercased, so lookups ignore case; the registration keeps the spelling it was
// given, for factoryNames.
static QString keyOf(const QString& name) { return name.toLower(); }

void WindowRegistry::prune()
{
    // A guarded pointer becomes null once its widget is destroyed.
    std::erase_if(windows_, [](const Entry& e) { return e.window.isNull(); });
}

// The newest living window of the name: a window created per use may still be closing
// while the next one of its name opens.
WindowRegistry::Entry* WindowRegistry::entryOf(const QString& name)
{
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if (!it->window.isNull() && it->name.compare(name, Qt::CaseInsensitive) == 0) return &*it;
    return nullptr;
}

const WindowRegistry::Entry* WindowRegistry::entryOf(const QString& name) const
{
    // The const overload reuses the non-const lookup, which changes nothing.
    return const_cast<WindowRegistry*>(this)->entryOf(name);
}

void WindowRegistry::registerFactory(const QString& name, Factory factory, Lifetime lifetime)
{
    // An empty factory unregisters the name.
    if (!factory) {
        factories_.erase(keyOf(name));
        return;
    }
    // Registering a name again replaces its factory and lifetime.
    factories_[keyOf(name)] = Registration{std::move(factory), lifetime, name};
}

bool WindowRegistry::hasFactory(const QString& name) const { return factories_.count(keyOf(name)) > 0; }

QStringList WindowRegistry::factoryNames() const
{
    QStringList names;
    for (const auto& [key, registration] : factories_) names << registration.name;
    return names;
}

QWidget* WindowRegistry::find(const QString& name) const
{
    const Entry* e = entryOf(name);
    return e ? e->window.data() : nullptr;
}

QWidget* WindowRegistry::findInstance(const QString& name) const
{
    if (QWidget* w = find(name)) return w;
    // Example: with no window named "Invoice", the newest window named "Invoice_2" or "invoice_x"
    // is returned.
    const QString prefix = name + QLatin1Char('_');
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if (!it->window.isNull() && it->name.startsWith(prefix, Qt::CaseInsensitive)) return it->window.data();
    return nullptr;
}

QWidget* WindowRegistry::findOrCreate(const QString& name)
{
    if (QWidget* w = find(name)) return w;
    const auto f = factories_.find(keyOf(name));
    if (f == factories_.end() || !f->second.factory) return nullptr;
    QWidget* w = f->second.factory();
    // A factory returning null registers nothing, and findOrCreate returns null.
    if (w) add(w, name, f->second.lifetime);
    return w;
}

void WindowRegistry::add(QWidget* window, const QString& name, Lifetime lifetime)
{
    prune();
    window->setObjectName(name);
    // Adding a window already registered updates its name and lifetime instead of adding a second
    // entry.
    for (Entry& e : windows_)
        if (e.window == window) {
            e.name = name;
            e.lifetime = lifetime;
            return;
        }
    windows_.push_back(Entry{name, window, lifetime});
}

void WindowRegistry::releaseCompanyWindows()
{
    prune();
    // Asking may make a window's close handler open or free others, so walk a copy.
    std::vector<Entry> snapshot = windows_;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if (it->lifetime != Lifetime::Independent && it->window && it->window->isVisible()) it->window->close();

    // Lets pending events run before the windows are checked again.
    QCoreApplication::processEvents();
    prune();

    for (auto it = windows_.rbegin(); it != windows_.rend();) {
        QWidget* w = it->window;
        if (!w || it->lifetime == Lifetime::Independent) {
            ++it;
            continue;
        }
        // A window that is still visible aborts the release. Company windows already freed in this
        // walk stay freed.
        if (w->isVisible()) throw WindowsStillOpen();
        if (it->lifetime == Lifetime::Company) {
            w->deleteLater();
            // Erasing through a reverse iterator: next(it).base() is the current element, and the
            // returned forward iterator, as a reverse iterator, is the next one to visit. Windows
            // of other non-Independent lifetimes stay registered, hidden.
            it = decltype(it)(windows_.erase(std::next(it).base()));
        } else {
            ++it;
        }
    }
}

void WindowRegistry::discardCompanyWindows()
{
    prune();
    std::vector<QPointer<QWidget>> doomed;
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if (it->lifetime == Lifetime::Company) doomed.push_back(it->window);
    // Entries are removed before deletion, so the registry never lists a window being deleted.
    std::erase_if(windows_, [](const Entry& e) { return e.lifetime == Lifetime::Company; });
    // Newest first; a window freed with its owner is skipped.
    for (const QPointer<QWidget>& w : doomed) delete w.data();
}

bool WindowRegistry::closeAll()
{
    prune();
    std::vector<QPointer<QWidget>> agreed;
    const std::vector<Entry> snapshot = windows_;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        QWidget* w = it->window;
        if (!w || it->lifetime == Lifetime::Independent || !w->isVisible()) continue;
        // The close handler alone: it asks its question, but the window stays until all agree.
        QCloseEvent question;
        QCoreApplication::sendEvent(w, &question);
        if (!question.isAccepted()) return false;
        agreed.emplace_back(w);
    }
    for (const QPointer<QWidget>& w : agreed) {
        if (!w) continue;
        w->hide();
        // Every agreed window is hidden; only those marked delete-on-close are also deleted,
        // later.
        if (w->testAttribute(Qt::WA_DeleteOnClose)) w->deleteLater();
    }
    prune();
    return true;
}

QStringList WindowRegistry::names() const
{
    QStringList list;
    for (const Entry& e : windows_)
        if (!e.window.isNull()) list << e.name;
    return list;
}

}  // namespace ui
