/*
 * Fills the main window's step hooks with lambdas that build each company dialog on the stack and
 * run it modally. It also registers the company settings window as a kept window, and gives the
 * module opener a hook that runs that window's show step again. nameOfOpenFile finds the open
 * database's register name for the wizard.
 */
#include "core/CompanyWindows.h"

#include <QApplication>
#include <QFileInfo>

#include "platform/ui/WaitCursor.h"
#include "core/BS1Form.h"
#include "core/BackupForm.h"
#include "core/BackupOptionsForm.h"
#include "core/CompanyDatabaseForm.h"
#include "core/CompanyForm.h"
#include "core/CompanyRegister.h"
#include "core/GettingStartedForm.h"
#include "core/ModuleOpener.h"
#include "core/OrganizeCompaniesForm.h"
#include "core/SelectCompanyForm.h"
#include "core/Session.h"
#include "core/WelcomeForm.h"
#include "platform/services/Prompter.h"
#include "platform/ui/WindowRegistry.h"

namespace core {

namespace {

QString nameOfOpenFile(TfrmBS1& main)
{
    // Each registered path is compared with the open file through QFileInfo, and the first match
    // wins. With no match, completeBaseName removes only the last suffix: "Acme.copy.abs" gives
    // "Acme.copy".
    const QString path = Session::current().currentDatabasePath;
    CompanyRegister reg(main.settings());
    for (const QString& name : reg.names())
        if (QFileInfo(reg.path(name)) == QFileInfo(path)) return name;
    return QFileInfo(path).completeBaseName();
}

}  // namespace

void runNewCompanyWizard(TfrmBS1& main, const QString& companyName)
{
    // The wait cursor covers building the wizard and is released before exec, so the wizard runs
    // with the normal cursor.
    ui::WaitCursor wait;
    TfrmGettingStarted wizard(&main, &main);
    wizard.setCompanyName(companyName.isEmpty() ? nameOfOpenFile(main) : companyName);
    wait.release();
    wizard.exec();
}

void registerCompanyWindows(TfrmBS1& main)
{
    TfrmBS1* m = &main;
    main.welcomeStep = [m] {
        TfrmWelcome dlg(*m, m);
        return dlg.exec() == QDialog::Accepted;
    };
    main.newCompanyStep = [m](const QString& name) { runNewCompanyWizard(*m, name); };
    main.selectCompanyStep = [m] {
        TfrmSelectCompany dlg(*m, m);
        dlg.exec();
    };
    main.newDatabaseStep = [m] {
        TfrmCompanyDatabase dlg(*m, TfrmCompanyDatabase::Mode::New, m);
        // The company menu is reloaded only on acceptance, when the register may have gained a
        // database.
        if (dlg.exec() == QDialog::Accepted) m->LoadCompaniesToMenu();
    };
    main.organizeCompaniesStep = [m] {
        TfrmOrganizeCompanies dlg(*m, m);
        // This dialog's result is compared with services::mrYes rather than QDialog::Accepted.
        if (dlg.exec() == services::mrYes) m->LoadCompaniesToMenu();
    };
    main.backupStep = [m] {
        TfrmBackup dlg(*m, m);
        dlg.exec();
    };
    main.backupOptionsStep = [m] {
        TfrmBackupOptions dlg(*m, m);
        dlg.exec();
    };

    // The company settings window: one per run, opened from the menu after its rights check;
    // a click while it is open shows it again and runs its show step again.
    ui::WindowRegistry::instance().registerFactory(QStringLiteral("frmCompany"), companyWindow<TfrmCompany>(m));
    ModuleHooks hooks;
    hooks.beforeReset = [](QWidget* w) {
        // The show step runs again only when the window is already visible, which refreshes the
        // open window instead of making a second one.
        if (auto* company = qobject_cast<TfrmCompany*>(w); company && company->isVisible()) company->FormShow();
    };
    ModuleOpener::setHooks(QStringLiteral("frmCompany"), hooks);
}

}  // namespace core
