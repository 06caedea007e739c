#pragma once
// The program's start, shared by the executable and by what drives it from outside (the
// start-up benchmark, the test that ends it at the welcome): one copy per user, the
// splash, the main window with every module's windows, and the main window's start-up.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSplashScreen;
class TfrmBS1;
namespace services { class SingleInstance; }

namespace app {

struct StartOptions {
    QStringList arguments;   // the command line without the program's name
    QString lockFolder;      // where the single-instance lock lives; empty: the user's runtime folder
    // Runs just before the main window shows (a driver replaces steps here).
    std::function<void(TfrmBS1&)> beforeShow;
};

// Every module registers its windows with the main window and the window registry here; a
// new module adds its call. The program's start and the test that opens every window run it.
void registerModuleWindows(TfrmBS1& main);

class Program {
public:
    explicit Program(StartOptions options);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Starts the program up to its main window. False when it has ended already: another
    // copy runs, or the user cancelled the welcome. Then the event loop must not run.
    bool start();
    TfrmBS1* mainWindow() const { return main_.get(); }

private:
    StartOptions options_;
    // Declared first, released last: the lock is held until the windows are gone.
    std::unique_ptr<services::SingleInstance> single_;
    std::unique_ptr<QSplashScreen> splash_;
    std::unique_ptr<TfrmBS1> main_;
};

}  // namespace app
