/*
 * A dialog for picking a registered company. The names come from the company register in the main
 * window's settings, and typing in editCompany narrows lstCompanies through CompanyListSearch.
 * Pressing the select button or double-clicking a row runs btnSelectClick. That either opens the
 * company through the main window or, for a sample whose file is not there yet, builds it first.
 * Once a name is chosen, the dialog always ends as accepted.
 */
#include "core/SelectCompanyForm.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/BS1Form.h"
#include "core/DialogParts.h"
#include "core/CompanyDatabaseForm.h"
#include "core/CompanyListSearch.h"
#include "core/CompanyRegister.h"
#include "core/Session.h"
#include "platform/services/AppPaths.h"
#include "platform/ui/Messages.h"

TfrmSelectCompany::TfrmSelectCompany(TfrmBS1& main, QWidget* parent) : QDialog(parent), main_(main)
{
    setObjectName(QStringLiteral("frmSelectCompany"));
    setFont(QApplication::font());
    setWindowTitle(QStringLiteral("Pilih Perusahaan"));

    editCompany = new QLineEdit(this);
    editCompany->setObjectName(QStringLiteral("editCompany"));
    lstCompanies = new QListWidget(this);
    lstCompanies->setObjectName(QStringLiteral("lstCompanies"));
    btnSelect = core::namedButton(this, "btnSelect", QStringLiteral("Pilih"));
    // As the default button, Enter typed in the search field also selects.
    btnSelect->setDefault(true);
    connect(btnSelect, &QPushButton::clicked, this, &TfrmSelectCompany::btnSelectClick);
    connect(lstCompanies, &QListWidget::itemDoubleClicked, this, &TfrmSelectCompany::btnSelectClick);

    // The search object joins the edit to the list; it is filled once, so companies registered
    // while the dialog is open do not appear.
    search = new core::CompanyListSearch(editCompany, lstCompanies);
    search->fill(core::CompanyRegister(main_.settings()).names());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(editCompany);
    layout->addWidget(lstCompanies, 1);
    layout->addWidget(btnSelect, 0, Qt::AlignRight);
    resize(320, 300);
}

void TfrmSelectCompany::btnSelectClick()
{
    // An empty name means no row is chosen, so the dialog stays open and shows a message.
    const QString name = search->selectedName();
    if (name.isEmpty()) {
        ui::showInformation(QStringLiteral("Tidak ada data perusahaan yang dipilih"), this);
        return;
    }
    setResult(QDialog::Accepted);
    const QString path = core::CompanyRegister(main_.settings()).path(name);

    // A sample company whose file is missing is not opened. Instead, the sample-creation dialog
    // builds it in the data folder's "Data" folder while this picker is hidden.
    if (core::CompanyRegister::isSample(name) && !QFileInfo(path).isFile()) {
        hide();
        // The picker's parent is used because the picker itself is hidden while this dialog runs.
        TfrmCompanyDatabase dlg(main_, TfrmCompanyDatabase::Mode::Sample, parentWidget());
        dlg.setWindowTitle(QStringLiteral("Membuat Data Sample"));
        dlg.setFolder(services::AppPaths::dataFolder() + QStringLiteral("/Data"));
        dlg.exec();
        done(QDialog::Accepted);
        return;
    }

    // A company that opens but whose Company table has no row goes on to the main window's
    // new-company step, when one is set. The picker is hidden first so it does not sit over that
    // step.
    const bool opened = main_.openCompany(name, path);
    if (opened && !core::Session::current().company().exists() && main_.newCompanyStep) {
        hide();
        main_.newCompanyStep(name);
    }
    // The result is accepted even when openCompany returned false.
    done(QDialog::Accepted);
}
