#include "core/BS1Form.h"

#include <QApplication>

TfrmBS1::TfrmBS1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmBS1"));
    setWindowTitle(QApplication::applicationName());
    resize(545, 80);
}
