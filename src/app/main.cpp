#include <QApplication>

#include "core/BS1Form.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zuvoInventori"));
    TfrmBS1 frmBS1;
    frmBS1.move(0, 0);
    frmBS1.show();
    return QApplication::exec();
}
