#pragma once
// The program's windows by instance name ("frmJVs"): a window is created on first use by the
// factory its module registered and found again by name afterwards. Closing such a window
// only hides it. When the company is switched, the module windows are asked to close and
// released, except those that live for the whole run (calendar, dialer, preview) and those
// that take part in the switch itself (the main window, the company dialogs).

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

namespace ui {

// What a company switch does with a window.
enum class Lifetime {
    Company,       // asked to close and released (list windows, editors, reports)
    Program,       // asked to close, but kept for the next company (calendar, dialer, preview)
    Independent,   // left alone (the main window and the dialogs that switch companies)
};

// A window refused to close, so the company cannot be switched.
class WindowsStillOpen : public std::runtime_error {
public:
    WindowsStillOpen();
};

class WindowRegistry {
public:
    using Factory = std::function<QWidget*()>;

    static WindowRegistry& instance();

    // A module makes its window known; a name registered again replaces the factory, and an
    // empty factory takes the name back.
    void registerFactory(const QString& name, Factory factory, Lifetime lifetime = Lifetime::Company);
    bool hasFactory(const QString& name) const;
    // Every registered name, as registered, in alphabetical order.
    QStringList factoryNames() const;

    // The living window of that name, or nullptr.
    QWidget* find(const QString& name) const;
    template <class T> T* find(const QString& name) const { return qobject_cast<T*>(find(name)); }
    // The living window of that name or of a further instance of it ("frmCustomer_2"), or
    // nullptr: what looks for an open editor of a kind.
    QWidget* findInstance(const QString& name) const;
    // The living window, created through its factory when there is none yet; nullptr when no
    // factory is registered.
    QWidget* findOrCreate(const QString& name);
    template <class T> T* findOrCreate(const QString& name) { return qobject_cast<T*>(findOrCreate(name)); }

    // Takes in a window created elsewhere (for instance at program start, or an editor that
    // frees itself when closed). Its object name becomes `name`.
    void add(QWidget* window, const QString& name, Lifetime lifetime = Lifetime::Company);

    // The company switch: every visible window that is not Independent is asked to close,
    // pending events run, and then, walking from the newest window to the oldest, a window
    // still visible stops the walk with WindowsStillOpen; Company windows are released
    // (deleted once pending events have run) and forgotten, Program windows stay.
    void releaseCompanyWindows();

    // The connection the company windows work on is going away: every Company window is freed
    // at once, without its close question (whoever ends the connection has asked already, or
    // nobody is left to answer). A window kept past its connection would read a closed file.
    void discardCompanyWindows();

    // The end of the run: every visible window that is not Independent is asked its close
    // question, from the newest to the oldest, without closing it yet. The first refusal
    // stops there and returns false with every window still open; otherwise all of them
    // close (freed when they free themselves on closing) and the result is true.
    bool closeAll();

    // The living windows' names, oldest first.
    QStringList names() const;

    struct Registration {
        Factory factory;
        Lifetime lifetime;
        QString name;
    };
    using Registrations = std::map<QString, Registration>;  // by name in lower case
    // Every registration, to be put back later as it was: what keeps the windows one test
    // plugs in from showing in the next test of the same run.
    Registrations registrations() const { return factories_; }
    void restoreRegistrations(Registrations saved) { factories_ = std::move(saved); }

private:
    struct Entry {
        QString name;
        QPointer<QWidget> window;
        Lifetime lifetime;
    };

    Entry* entryOf(const QString& name);
    const Entry* entryOf(const QString& name) const;
    void prune();

    std::vector<Entry> windows_;   // in creation order
    Registrations factories_;
};

}  // namespace ui
