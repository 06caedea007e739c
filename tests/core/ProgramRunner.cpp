// Runs the program's start with every file below the given folder (settings and the
// single-instance lock). "cancel": the user cancels the welcome dialog (says "welcome" when
// it came). "close": the user accepts the welcome and closes the main window once the event
// loop runs. Either way the program must end by itself.
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "app/Program.h"
#include "core/BS1Form.h"
#include "platform/services/AppPaths.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) return 2;
    QApplication::setApplicationName(QStringLiteral("zuvoInventori"));
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool cancel = std::strcmp(argv[2], "cancel") == 0;
    services::AppPaths::setBaseFolder(folder);

    app::Program program(app::StartOptions{{}, folder, [cancel](TfrmBS1& main) {
                                               main.welcomeStep = [cancel] {
                                                   std::puts("welcome");
                                                   std::fflush(stdout);
                                                   return !cancel;
                                               };
                                           }});
    if (!program.start()) return 0;
    QTimer::singleShot(0, program.mainWindow(), [&program] { program.mainWindow()->close(); });
    return QApplication::exec();
}
