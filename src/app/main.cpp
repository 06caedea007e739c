#include <QApplication>

#include "app/Program.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zuvoInventori"));
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    app::Program program(app::StartOptions{arguments, {}, {}});
    if (!program.start()) return 0;
    return QApplication::exec();
}
