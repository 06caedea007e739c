// Runs the program's start with every file below the given folder (settings and the
// single-instance lock) and a welcome dialog that the user cancels: says "welcome" when the
// dialog came, then the program must end by itself.
#include <QApplication>

#include <cstdio>

#include "app/Program.h"
#include "core/BS1Form.h"
#include "platform/services/AppPaths.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    QApplication::setApplicationName(QStringLiteral("zuvoInventori"));
    const QString folder = QString::fromLocal8Bit(argv[1]);
    services::AppPaths::setBaseFolder(folder);

    app::Program program(app::StartOptions{{}, folder, [](TfrmBS1& main) {
                                               main.welcomeStep = [] {
                                                   std::puts("welcome");
                                                   std::fflush(stdout);
                                                   return false;
                                               };
                                           }});
    if (!program.start()) return 0;
    return QApplication::exec();
}
