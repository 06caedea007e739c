#include <QApplication>
#include <QPainter>
#include <QSplashScreen>

#include "core/BS1Form.h"
#include "core/CompanyWindows.h"
#include "core/DialerForm.h"
#include "core/LookUpsData.h"
#include "core/UsersForm.h"
#include "ledger/LedgerModule.h"
#include "platform/services/SingleInstance.h"
#include "platform/ui/ScreenPlacement.h"

namespace {

QPixmap splashPicture(const QString& version)
{
    QPixmap pm(360, 160);
    pm.fill(QColor(0x1f, 0x4e, 0x79));
    QPainter p(&pm);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPointSize(22);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 30, 360, 60), Qt::AlignCenter, QStringLiteral("zuvoInventori"));
    f.setPointSize(10);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, 100, 360, 30), Qt::AlignCenter, "Versi " + version);
    return pm;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // One copy per user: a second one ends at once, without a word.
    services::SingleInstance single;
    if (!single.isFirst()) return 0;

    QApplication::setApplicationName(QStringLiteral("zuvoInventori"));
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    ui::keepWindowsOnScreen();
    TfrmBS1 frmBS1(arguments);
    core::registerCompanyWindows(frmBS1);
    core::registerUserWindows(frmBS1);
    ledger::registerLedgerWindows();
    QSplashScreen splash(splashPicture(frmBS1.versionText()));
    splash.show();
    QApplication::processEvents();

    // The dialer and the data module live for the whole run.
    core::TfrmDialer::instance();
    core::dmLookUps();

    splash.finish(&frmBS1);
    frmBS1.show();
    return QApplication::exec();
}
