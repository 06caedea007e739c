#include "core/CompanyDatabaseForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/BS1Form.h"
#include "core/DialogParts.h"
#include "core/CompanyFile.h"
#include "core/CompanyRegister.h"
#include "core/Session.h"
#include "platform/services/AppPaths.h"
#include "platform/services/IniFile.h"
#include "platform/services/Prompter.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/Messages.h"

using core::CompanyRegister;

namespace {

QString captionOf(TfrmCompanyDatabase::Mode mode)
{
    switch (mode) {
    case TfrmCompanyDatabase::Mode::New: return QStringLiteral("Data Perusahaan Baru");
    case TfrmCompanyDatabase::Mode::Edit: return QStringLiteral("Ubah Data Perusahaan");
    default: return QStringLiteral("Buat Data Sampel");
    }
}

}  // namespace

TfrmCompanyDatabase::TfrmCompanyDatabase(TfrmBS1& main, Mode mode, QWidget* parent)
    : QDialog(parent), main_(main), mode_(mode)
{
    setObjectName(QStringLiteral("frmCompanyDatabase"));
    setWindowTitle(captionOf(mode));
    setFont(QApplication::font());

    editCompanyName = new QLineEdit(this);
    editCompanyName->setObjectName(QStringLiteral("editCompanyName"));
    // The name is also the company record's name.
    editCompanyName->setMaxLength(40);
    editDatabase = new QLineEdit(this);
    editDatabase->setObjectName(QStringLiteral("editDatabase"));
    lblDatabase = new QLabel(QStringLiteral("Nama Database:"), this);
    const ui::ButtonRow buttons = ui::okCancelRow(this, QStringLiteral("Buat"));
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;
    btnBrowse = core::namedButton(this, "btnBrowse", QStringLiteral("&Cari..."));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Nama Perusahaan:"), this), 0, 0);
    grid->addWidget(editCompanyName, 0, 1, 1, 2);
    grid->addWidget(lblDatabase, 1, 0);
    grid->addWidget(editDatabase, 1, 1);
    grid->addWidget(btnBrowse, 1, 2);
    grid->setColumnMinimumWidth(1, 280);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addLayout(buttons.layout);

    QObject::connect(btnOK, &QPushButton::clicked, this, &TfrmCompanyDatabase::btnOKClick);
    QObject::connect(btnBrowse, &QPushButton::clicked, this, &TfrmCompanyDatabase::btnBrowseClick);

    if (mode_ == Mode::Sample) {
        editCompanyName->setText(core::SampleDataName);
        lockName();
    }
}

void TfrmCompanyDatabase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    (nameLocked_ ? editDatabase : editCompanyName)->setFocus();
}

void TfrmCompanyDatabase::lockName()
{
    nameLocked_ = true;
    editCompanyName->setReadOnly(true);
    editCompanyName->setFocusPolicy(Qt::NoFocus);
    QPalette p = editCompanyName->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Inactive, QPalette::Window));
    editCompanyName->setPalette(p);
}

void TfrmCompanyDatabase::setEntry(const QString& name)
{
    editedName_ = name;
    editCompanyName->setText(name);
    setFolder(CompanyRegister::folderOf(CompanyRegister(main_.settings()).path(name)));
    if (CompanyRegister::isSample(name)) lockName();
}

void TfrmCompanyDatabase::setFolder(const QString& folder) { editDatabase->setText(folder); }

bool TfrmCompanyDatabase::isSampleEntry() const
{
    return mode_ == Mode::Sample || (mode_ == Mode::Edit && CompanyRegister::isSample(editedName_));
}

void TfrmCompanyDatabase::refuse(QLineEdit* field, const QString& message)
{
    ui::showInformation(message, this);
    if (field->focusPolicy() != Qt::NoFocus) field->setFocus();
}

void TfrmCompanyDatabase::btnBrowseClick()
{
    services::FileRequest r;
    r.title = QStringLiteral("Pilih direktori");
    r.folder = editDatabase->text();
    const QString chosen = services::Prompter::instance().folder(r, this);
    if (!chosen.isEmpty()) editDatabase->setText(QDir::cleanPath(chosen));
    editDatabase->setFocus();
}

bool TfrmCompanyDatabase::prepareFolder(QString& folder)
{
    if (QDir::isRelativePath(folder)) folder = services::AppPaths::dataFolder() + QLatin1Char('/') + folder;
    folder = QDir::cleanPath(folder);
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        refuse(editDatabase, "Direktori '" + folder + "' tidak bisa dibuat.");
        return false;
    }
    editDatabase->setText(folder);
    return true;
}

void TfrmCompanyDatabase::btnOKClick()
{
    const QString name = editCompanyName->text().trimmed();
    QString folder = editDatabase->text().trimmed();
    if (name.isEmpty() && folder.isEmpty()) {
        reject();
        return;
    }
    if (const QString m = CompanyRegister::nameRefusal(name, nameLocked_); !m.isEmpty()) return refuse(editCompanyName, m);
    if (folder.isEmpty()) return refuse(editDatabase, QStringLiteral("Nama database harus diisi!"));
    if (!prepareFolder(folder)) return;

    if (mode_ == Mode::Edit && !isSampleEntry()) return changeEntry(name, folder);

    if (mode_ == Mode::New && CompanyRegister(main_.settings()).contains(name))
        return refuse(editCompanyName, "Nama perusahaan '" + name + "'" + " sudah ada.");
    openDatabase(name, CompanyRegister::databasePath(folder, name));
}

// An entry that is renamed keeps pointing at its own file; one that would point at no file,
// or take another entry's name, is refused.
void TfrmCompanyDatabase::changeEntry(const QString& name, const QString& folder)
{
    CompanyRegister reg(main_.settings());
    const QString other = reg.registeredName(name);
    if (!other.isEmpty() && other.compare(editedName_, Qt::CaseInsensitive) != 0)
        return refuse(editCompanyName, "Nama perusahaan '" + name + "'" + " sudah ada.");
    const QString stored = reg.path(editedName_);
    const QString fileName = stored.endsWith(core::DatabaseExtension, Qt::CaseInsensitive)
                                 ? QFileInfo(stored).fileName()
                                 : name + core::DatabaseExtension;
    const QString path = folder + QLatin1Char('/') + fileName;
    if (!QFileInfo(path).isFile()) return refuse(editDatabase, "Database '" + path + "' tidak ditemukan.");
    try {
        reg.remove(editedName_);
        reg.write(name, path);
    } catch (const services::IniError& e) {
        ui::showError(e.text(), this);
        return;
    }
    registered_ = name;
    accept();
}

bool TfrmCompanyDatabase::createAndConnect(const QString& name, const QString& path)
{
    core::Session& s = core::Session::current();
    try {
        if (s.connected()) main_.CloseCurrentDatabase();
        s.currentDatabasePath = path;
        if (!QFileInfo::exists(path)) core::createCompanyDatabase(path);
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()), this);
        return false;
    }
    if (const QString problem = core::companyFileProblem(path); !problem.isEmpty()) {
        ui::showError(problem, this);
        return false;
    }
    // A file of another version has been refused with its own message.
    return main_.ConnectToDatabase(name, path);
}

void TfrmCompanyDatabase::openDatabase(const QString& name, const QString& path)
{
    btnOK->setEnabled(false);
    btnCancel->setEnabled(false);
    const bool opened = createAndConnect(name, path);
    btnOK->setEnabled(true);
    btnCancel->setEnabled(true);
    if (!opened) {
        main_.DatabaseOptionsEnabled(false);
        return;
    }
    try {
        CompanyRegister(main_.settings()).write(name, path);
    } catch (const services::IniError& e) {
        ui::showError(e.text(), this);
        return;
    }
    registered_ = name;
    setResult(QDialog::Accepted);

    // A file that already had users asks for a login, the sample's too.
    if (!main_.SecurityLogin()) {
        main_.DatabaseOptionsEnabled(false);
    } else {
        main_.DatabaseOptionsEnabled(true);
        if (!isSampleEntry() && !core::Session::current().company().exists() && main_.newCompanyStep) {
            hide();
            main_.newCompanyStep(name);
        }
    }
    done(QDialog::Accepted);
}
