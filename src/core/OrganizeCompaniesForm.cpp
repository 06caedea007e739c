/*
 * Builds the company register dialog in code and drives it through a CompanyListSearch over the
 * name field and the list, reading and writing entries through CompanyRegister over the main
 * window's settings. Add, edit and move each open a TfrmCompanyDatabase in the matching mode. When
 * that dialog is accepted, they set boolChangesMade and reload the list on the name it registered.
 * Delete removes only the register entry and the list row. Select connects to the chosen company,
 * stores its path as the database for the next start, then ends the program through
 * terminateApplication.
 */
#include "core/OrganizeCompaniesForm.h"

#include <QApplication>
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
#include "core/FelqUtils.h"
#include "core/Session.h"
#include "platform/services/IniFile.h"
#include "platform/ui/Messages.h"

using core::CompanyRegister;

TfrmOrganizeCompanies::TfrmOrganizeCompanies(TfrmBS1& main, QWidget* parent) : QDialog(parent), main_(main)
{
    setObjectName(QStringLiteral("frmOrganizeCompanies"));
    setFont(QApplication::font());
    setWindowTitle(QStringLiteral("Manajemen Data Perusahaan"));
    // The default ends the event loop with code 0; btnSelectClick calls it as its last step.
    terminateApplication = [] { QCoreApplication::exit(0); };

    editCompany = new QLineEdit(this);
    editCompany->setObjectName(QStringLiteral("editCompany"));
    lstCompanies = new QListWidget(this);
    lstCompanies->setObjectName(QStringLiteral("lstCompanies"));
    // Creates a named button and connects its click to the given member slot.
    const auto button = [this](const char* name, const QString& caption, void (TfrmOrganizeCompanies::*slot)()) {
        QPushButton* b = core::namedButton(this, name, caption);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    btnAdd = button("btnAdd", QStringLiteral("T&ambah"), &TfrmOrganizeCompanies::btnAddClick);
    btnEdit = button("btnEdit", QStringLiteral("&Ubah"), &TfrmOrganizeCompanies::btnEditClick);
    btnDelete = button("btnDelete", QStringLiteral("&Hapus"), &TfrmOrganizeCompanies::btnDeleteClick);
    btnMove = button("btnMove", QStringLiteral("Pi&ndahkan..."), &TfrmOrganizeCompanies::btnMoveClick);
    btnSelect = button("btnSelect", QStringLiteral("&Pilih"), &TfrmOrganizeCompanies::btnSelectClick);
    btnClose = button("btnClose", QStringLiteral("&Tutup"), &TfrmOrganizeCompanies::reject);
    btnSelect->setDefault(true);
    // The delivered window hides these two; a double click edits.
    btnEdit->setVisible(false);
    btnDelete->setVisible(false);
    connect(lstCompanies, &QListWidget::itemDoubleClicked, this, &TfrmOrganizeCompanies::btnEditClick);

    search = new core::CompanyListSearch(editCompany, lstCompanies);
    // Every selection change, whether from typing or from the list, re-evaluates delete and move.
    search->onSelectionChanged = [this] { followSelection(); };

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnAdd, btnEdit, btnDelete, btnMove, btnSelect}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* left = new QVBoxLayout;
    left->addWidget(editCompany);
    left->addWidget(lstCompanies, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    resize(420, 300);

    const QStringList names = CompanyRegister(main_.settings()).names();
    search->fill(names);
    // Edit only needs a non-empty list; followSelection adds the sample-company rule for delete
    // and move.
    btnEdit->setEnabled(!names.isEmpty());
    followSelection();
}

void TfrmOrganizeCompanies::followSelection()
{
    const QString name = search->selectedName();
    // With no selection, or with the sample company selected, both buttons are disabled.
    btnDelete->setEnabled(!name.isEmpty() && !CompanyRegister::isSample(name));
    btnMove->setEnabled(!name.isEmpty() && !CompanyRegister::isSample(name));
}

// Rereads all names from the register instead of patching the list, so an added, renamed or moved
// entry appears as stored, selected under its registered name.
void TfrmOrganizeCompanies::reload(const QString& selected)
{
    const QStringList names = CompanyRegister(main_.settings()).names();
    search->fill(names, CompanyRegister(main_.settings()).registeredName(selected));
    btnEdit->setEnabled(!names.isEmpty());
    followSelection();
}

void TfrmOrganizeCompanies::btnAddClick()
{
    TfrmCompanyDatabase dlg(main_, TfrmCompanyDatabase::Mode::New, this);
    if (dlg.exec() == QDialog::Accepted) {
        boolChangesMade = true;
        reload(dlg.registeredName());
    }
    // Runs even when the dialog was cancelled, so the buttons match the current selection.
    followSelection();
}

void TfrmOrganizeCompanies::btnEditClick()
{
    const QString name = search->selectedName();
    if (name.isEmpty()) return;
    TfrmCompanyDatabase dlg(main_, TfrmCompanyDatabase::Mode::Edit, this);
    dlg.setEntry(name);
    if (dlg.exec() != QDialog::Accepted) return;
    boolChangesMade = true;
    reload(dlg.registeredName());
}

void TfrmOrganizeCompanies::btnMoveClick()
{
    const QString name = search->selectedName();
    // The slot is public, so it applies the sample-company rule itself instead of relying on the
    // disabled button.
    if (name.isEmpty() || CompanyRegister::isSample(name)) return;
    TfrmCompanyDatabase dlg(main_, TfrmCompanyDatabase::Mode::Move, this);
    dlg.setEntry(name);
    if (dlg.exec() != QDialog::Accepted) return;
    boolChangesMade = true;
    reload(dlg.registeredName());
}

void TfrmOrganizeCompanies::btnDeleteClick()
{
    // The row is taken before the entry is removed so the same list row can be dropped afterwards.
    const int row = search->selectedRow();
    const QString name = search->selectedName();
    if (name.isEmpty() || CompanyRegister::isSample(name)) return;
    if (!ui::confirmDeletion("Hapus shortcut data perusahaan '" + name + "'" + "?", this))
        return;
    try {
        // Only the entry goes; the database file stays where it is.
        CompanyRegister(main_.settings()).remove(name);
    } catch (const services::IniError& e) {
        ui::showError(e.text(), this);
        return;
    }
    boolChangesMade = true;
    // Drops only the list row, without a reload. The selection keeps its index, or moves to the
    // new last row: removing row 4 of rows 0 to 4 selects row 3.
    delete lstCompanies->takeItem(row);
    const int count = lstCompanies->count();
    search->select(count == 0 ? -1 : std::min(row, count - 1));
    if (count == 0) editCompany->clear();
    btnEdit->setEnabled(count > 0);
}

void TfrmOrganizeCompanies::btnSelectClick()
{
    const QString name = search->selectedName();
    if (name.isEmpty()) return;
    const QString path = CompanyRegister(main_.settings()).path(name);
    // Only a file of another version is reported; the program ends in any case.
    try {
        main_.ConnectToDatabase(name, path);
    } catch (const std::exception&) {
    }
    // The path is stored for the next start even when the connection failed.
    core::Session::current().currentDatabasePath = path;
    try {
        // A failed write of the start database is ignored, and the program still ends.
        main_.settings().writeString(QStringLiteral("General"), QStringLiteral("Database"), path);
    } catch (const services::IniError&) {
    }
    core::MessageDlgEx(QStringLiteral("Aplikasi akan ditutup,untuk perubahan pembacaan data.\n"
                                      "Silahkan buka kembali aplikasi setelah aplikasi tertutup."),
                       QApplication::applicationName(), services::MsgKind::Information, ui::YesCaption, {}, {},
                       {});
    if (terminateApplication) terminateApplication();
}

// QDialog routes Escape and the window's close through reject too, so every way out gives the same
// result as Tutup.
void TfrmOrganizeCompanies::reject() { done(boolChangesMade ? services::mrYes : services::mrNo); }
