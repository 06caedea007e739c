#include <QApplication>

#include <exception>

#include "app/Program.h"
#include "core/FelqUtils.h"
#include "platform/ui/Messages.h"
#include "platform/ui/QtTranslation.h"

int main(int argc, char* argv[])
{
    ui::useIndonesianDates();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zuvoInventori"));
    core::LogProgramErrors();
    ui::installQtTranslation();
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    app::Program program(app::StartOptions{arguments, {}, {}});
    try {
        if (!program.start()) return 0;
    } catch (const std::exception& e) {
        // Whatever the start could not get past is said, never left to abort the process.
        ui::showError(QString::fromUtf8(e.what()));
        return 1;
    }
    return QApplication::exec();
}
