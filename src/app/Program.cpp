#include "app/Program.h"

#include <QApplication>
#include <QPainter>
#include <QSplashScreen>

#include "bank/BankModule.h"
#include "core/BS1Form.h"
#include "core/CompanyWindows.h"
#include "core/DialerForm.h"
#include "core/LookUpsData.h"
#include "core/UsersForm.h"
#include "inventory/InventoryModule.h"
#include "ledger/LedgerModule.h"
#include "manufacturing/ManufacturingModule.h"
#include "payables/PayablesModule.h"
#include "platform/services/SingleInstance.h"
#include "platform/ui/ScreenPlacement.h"
#include "purchasing/PurchasingModule.h"
#include "receivables/ReceivablesModule.h"
#include "sales/SalesModule.h"

namespace app {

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

Program::Program(StartOptions options) : options_(std::move(options)) {}

Program::~Program()
{
    splash_.reset();
    main_.reset();
    single_.reset();
}

void registerModuleWindows(TfrmBS1& main)
{
    core::registerCompanyWindows(main);
    core::registerUserWindows(main);
    ledger::registerLedgerWindows();
    bank::registerBankWindows();
    inventory::registerInventoryWindows();
    payables::registerPayablesWindows();
    receivables::registerReceivablesWindows();
    sales::registerSalesWindows();
    purchasing::registerPurchasingWindows();
    manufacturing::registerManufacturingWindows();
}

bool Program::start()
{
    // One copy per user: a second one ends at once, without a word.
    single_ = std::make_unique<services::SingleInstance>(QStringLiteral("zuvoInventori"), options_.lockFolder);
    if (!single_->isFirst()) return false;

    ui::keepWindowsOnScreen();
    main_ = std::make_unique<TfrmBS1>(options_.arguments);
    registerModuleWindows(*main_);
    splash_ = std::make_unique<QSplashScreen>(splashPicture(main_->versionText()));
    splash_->show();
    QApplication::processEvents();

    // The dialer and the data module live for the whole run.
    core::TfrmDialer::instance();
    core::dmLookUps();

    // The main window shows first; its start-up then lets the picture go.
    main_->splashStep = [this] { splash_->finish(main_.get()); };
    if (options_.beforeShow) options_.beforeShow(*main_);
    main_->show();
    // Cancelling the welcome closed the main window before the event loop ran: nothing would
    // end that loop, so the program ends here and gives up its lock.
    return main_->isVisible();
}

}  // namespace app
