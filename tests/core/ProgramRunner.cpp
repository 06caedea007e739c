// Runs the program's start with every file below the given folder (settings and the
// single-instance lock). "cancel": the user cancels the welcome dialog (says "welcome" when
// it came). "close": the user accepts the welcome and closes the main window once the event
// loop runs. Either way the program must end by itself.
#include <QApplication>
#include <QTcpServer>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "app/Program.h"
#include "core/BS1Form.h"
#include "platform/services/AppPaths.h"
#include "platform/services/IniFile.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) return 2;
    QApplication::setApplicationName(QStringLiteral("zuvoInventori"));
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool cancel = std::strcmp(argv[2], "cancel") == 0;
    services::AppPaths::setBaseFolder(folder);
    // The update check asks a server on this machine that never answers: it must still let
    // the program end, and nothing leaves the machine.
    QTcpServer silent;
    silent.listen(QHostAddress::LocalHost, 0);
    services::IniFile(services::AppPaths::settingsFile())
        .writeString(QStringLiteral("Update"), QStringLiteral("Address"),
                     QStringLiteral("https://127.0.0.1:%1/AutoUpdate.ini").arg(silent.serverPort()));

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
