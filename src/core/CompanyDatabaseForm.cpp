/*
 * One dialog in four modes maintains the company register. New and Sample create or open a
 * database and register it, Edit rewrites an entry, and Move copies a company to the other kind of
 * storage. btnOKClick checks the name, then routes by mode and the server box: Edit of a file
 * entry goes to changeEntry, Edit of a server entry to changeServerEntry, Move to moveEntry, and
 * everything else, including Edit of the sample entry, to openDatabase through typedDatabase. Edit
 * and Move rely on setEntry for editedName_, and each route sets registered_ only after the
 * register write succeeds.
 */
#include "core/CompanyDatabaseForm.h"

#include <QApplication>
#include <QCheckBox>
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
#include "core/ServerLocationFields.h"
#include "core/Session.h"
#include "platform/services/AppPaths.h"
#include "platform/services/IniFile.h"
#include "platform/services/Prompter.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/Messages.h"

using core::CompanyRegister;

namespace {

// Sample is the default branch, so any mode other than the three named gets the sample caption.
QString captionOf(TfrmCompanyDatabase::Mode mode)
{
    switch (mode) {
    case TfrmCompanyDatabase::Mode::New: return QStringLiteral("Data Perusahaan Baru");
    case TfrmCompanyDatabase::Mode::Edit: return QStringLiteral("Ubah Data Perusahaan");
    case TfrmCompanyDatabase::Mode::Move: return QStringLiteral("Pindahkan Data Perusahaan");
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
    chkServer = new QCheckBox(QStringLiteral("Simpan di server PostgreSQL"), this);
    chkServer->setObjectName(QStringLiteral("chkServer"));
    // The server fields start from the General/ServerName setting.
    serverFields = new core::ServerLocationFields(
        main_.settings().readString(QStringLiteral("General"), QStringLiteral("ServerName")), this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Nama Perusahaan:"), this), 0, 0);
    grid->addWidget(editCompanyName, 0, 1, 1, 2);
    grid->addWidget(lblDatabase, 1, 0);
    grid->addWidget(editDatabase, 1, 1);
    grid->addWidget(btnBrowse, 1, 2);
    grid->addWidget(chkServer, 2, 1, 1, 2);
    grid->addWidget(serverFields, 3, 0, 1, 3);
    grid->setColumnMinimumWidth(1, 280);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addLayout(buttons.layout);

    QObject::connect(btnOK, &QPushButton::clicked, this, &TfrmCompanyDatabase::btnOKClick);
    QObject::connect(btnBrowse, &QPushButton::clicked, this, &TfrmCompanyDatabase::btnBrowseClick);
    QObject::connect(chkServer, &QCheckBox::toggled, this, &TfrmCompanyDatabase::showServerFields);

    // The sample company is a file.
    chkServer->setVisible(mode_ != Mode::Sample);
    // The box starts unchecked, so no toggled signal fires; the file layout is set directly.
    showServerFields(false);
    if (mode_ == Mode::Sample) {
        // Sample mode fixes the name and locks it, so the first focus goes to the folder field.
        editCompanyName->setText(core::SampleDataName);
        lockName();
    }
}

void TfrmCompanyDatabase::showServerFields(bool server)
{
    lblDatabase->setVisible(!server);
    editDatabase->setVisible(!server);
    btnBrowse->setVisible(!server);
    serverFields->setVisible(server);
    // A server database name is proposed from the company name only while the field is empty, so a
    // typed name is never overwritten.
    if (server && serverFields->editServerDatabase->text().isEmpty())
        serverFields->editServerDatabase->setText(
            core::ServerLocationFields::proposedDatabase(editCompanyName->text().trimmed()));
    // Resizes to the fields now visible.
    adjustSize();
}

void TfrmCompanyDatabase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    (nameLocked_ ? editDatabase : editCompanyName)->setFocus();
}

void TfrmCompanyDatabase::lockName()
{
    // nameLocked_ is what reaches nameRefusal and decides the first focus; the rest only makes the
    // field read-only, unreachable by Tab, and painted in the window's inactive colour.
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
    // The kind of entry is judged from the path stored in the register.
    const QString stored = CompanyRegister(main_.settings()).path(name);
    // An entry stays on its kind of database when edited; a move takes it to the other kind.
    const bool server = core::isServerLocation(stored);
    // The box is fixed in both modes: Move sets it to the other kind below, Edit to the entry's
    // own kind.
    chkServer->setEnabled(false);
    if (mode_ == Mode::Move) {
        lockName();
        // A server entry moving to a file is offered the data folder; a file entry moving to a
        // server gets an empty folder, which is hidden.
        setFolder(server ? services::AppPaths::dataFolder() : QString());
        // Checking the box fires toggled, which switches to the server fields.
        chkServer->setChecked(!server);
        return;
    }
    if (server) {
        serverFields->setLocation(db::ServerLocation::parse(stored.toStdString()));
        chkServer->setChecked(true);
    } else {
        // A file entry shows only its folder; changeEntry recovers the file name from the
        // register.
        setFolder(CompanyRegister::folderOf(stored));
    }
    // The sample entry keeps its name even when edited.
    if (CompanyRegister::isSample(name)) lockName();
}

void TfrmCompanyDatabase::setFolder(const QString& folder) { editDatabase->setText(folder); }

bool TfrmCompanyDatabase::isSampleEntry() const
{
    // An edited sample entry counts as a sample, so OK sends it to openDatabase instead of
    // changeEntry.
    return mode_ == Mode::Sample || (mode_ == Mode::Edit && CompanyRegister::isSample(editedName_));
}

void TfrmCompanyDatabase::refuse(QLineEdit* field, const QString& message)
{
    ui::showInformation(message, this);
    // A locked field cannot take focus, so focus stays where it is.
    if (field->focusPolicy() != Qt::NoFocus) field->setFocus();
}

void TfrmCompanyDatabase::btnBrowseClick()
{
    services::FileRequest r;
    r.title = QStringLiteral("Pilih direktori");
    r.folder = editDatabase->text();
    const QString chosen = services::Prompter::instance().folder(r, this);
    // A cancelled prompt returns an empty string and leaves the field as it was.
    if (!chosen.isEmpty()) editDatabase->setText(QDir::cleanPath(chosen));
    editDatabase->setFocus();
}

bool TfrmCompanyDatabase::prepareFolder(QString& folder)
{
    // A relative name such as "sub" becomes the data folder plus "/sub"; cleanPath then drops
    // doubled separators and dot segments.
    if (QDir::isRelativePath(folder)) folder = services::AppPaths::dataFolder() + QLatin1Char('/') + folder;
    folder = QDir::cleanPath(folder);
    // mkpath also succeeds for a folder that is already there, so only a folder that cannot be
    // made, or a path that is not a folder, is refused.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        refuse(editDatabase, "Direktori '" + folder + "' tidak bisa dibuat.");
        return false;
    }
    // The field is rewritten with the full path, so it shows where the database goes.
    editDatabase->setText(folder);
    return true;
}

QString TfrmCompanyDatabase::typedDatabase(const QString& name)
{
    if (chkServer->isChecked()) {
        QLineEdit* field = nullptr;
        // refusal also reports the field to focus through `field`.
        if (const QString m = serverFields->refusal(&field); !m.isEmpty()) {
            refuse(field, m);
            return {};
        }
        // The text form of the server location is what gets opened and registered.
        return QString::fromStdString(serverFields->location().text());
    }
    QString folder = editDatabase->text().trimmed();
    if (folder.isEmpty()) {
        refuse(editDatabase, QStringLiteral("Nama database harus diisi!"));
        return {};
    }
    if (!prepareFolder(folder)) return {};
    // The file path comes from the folder and the company name.
    return CompanyRegister::databasePath(folder, name);
}

void TfrmCompanyDatabase::btnOKClick()
{
    const QString name = editCompanyName->text().trimmed();
    // An empty form with the server box off counts as Cancel.
    if (name.isEmpty() && editDatabase->text().trimmed().isEmpty() && !chkServer->isChecked()) {
        reject();
        return;
    }
    if (const QString m = CompanyRegister::nameRefusal(name, nameLocked_); !m.isEmpty()) return refuse(editCompanyName, m);
    // Only New checks for a duplicate here; the Edit routes check it themselves, allowing the
    // entry's own name.
    if (mode_ == Mode::New && CompanyRegister(main_.settings()).contains(name))
        return refuse(editCompanyName, "Nama perusahaan '" + name + "'" + " sudah ada.");
    // Edit of a file entry builds no path from the name: changeEntry keeps the existing file name.
    if (mode_ == Mode::Edit && !isSampleEntry() && !chkServer->isChecked()) {
        QString folder = editDatabase->text().trimmed();
        if (folder.isEmpty()) return refuse(editDatabase, QStringLiteral("Nama database harus diisi!"));
        if (!prepareFolder(folder)) return;
        return changeEntry(name, folder);
    }
    const QString path = typedDatabase(name);
    if (path.isEmpty()) return;
    // An Edit reaching this point has the box checked, so path is a server location.
    if (mode_ == Mode::Edit && !isSampleEntry()) return changeServerEntry(name, path);
    if (mode_ == Mode::Move) return moveEntry(path);
    openDatabase(name, path);
}

// An entry that is renamed keeps pointing at its own file; one that would point at no file,
// or take another entry's name, is refused.
void TfrmCompanyDatabase::changeEntry(const QString& name, const QString& folder)
{
    CompanyRegister reg(main_.settings());
    const QString other = reg.registeredName(name);
    // A registered name is refused unless it is the edited entry itself, compared without case, so
    // a rename that changes only the case passes.
    if (!other.isEmpty() && other.compare(editedName_, Qt::CaseInsensitive) != 0)
        return refuse(editCompanyName, "Nama perusahaan '" + name + "'" + " sudah ada.");
    const QString stored = reg.path(editedName_);
    // The stored file name is kept when the stored path ends in the database extension; otherwise
    // it becomes the name plus the extension. A renamed company therefore keeps its old file name
    // in the new folder.
    const QString fileName = stored.endsWith(core::DatabaseExtension, Qt::CaseInsensitive)
                                 ? QFileInfo(stored).fileName()
                                 : name + core::DatabaseExtension;
    const QString path = folder + QLatin1Char('/') + fileName;
    // The file must already be in the chosen folder; Edit never creates or moves a file.
    if (!QFileInfo(path).isFile()) return refuse(editDatabase, "Database '" + path + "' tidak ditemukan.");
    try {
        // The old entry is removed before the new one is written, so a rename leaves only one
        // entry.
        reg.remove(editedName_);
        reg.write(name, path);
    } catch (const services::IniError& e) {
        ui::showError(e.text(), this);
        return;
    }
    registered_ = name;
    accept();
}

// A server entry keeps pointing at a database that is there.
void TfrmCompanyDatabase::changeServerEntry(const QString& name, const QString& location)
{
    CompanyRegister reg(main_.settings());
    const QString other = reg.registeredName(name);
    if (!other.isEmpty() && other.compare(editedName_, Qt::CaseInsensitive) != 0)
        return refuse(editCompanyName, "Nama perusahaan '" + name + "'" + " sudah ada.");
    try {
        // The server is asked before the register is touched; a connection failure lands in the
        // std::exception handler below.
        if (!core::companyDatabaseExists(location))
            return refuse(serverFields->editServerDatabase,
                          "Database '" + serverFields->editServerDatabase->text().trimmed() + "' tidak ditemukan di server.");
        reg.remove(editedName_);
        reg.write(name, location);
    } catch (const services::IniError& e) {
        ui::showError(e.text(), this);
        return;
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()), this);
        return;
    }
    registered_ = name;
    accept();
}

// The copy is made from the company as it is now; the entry then names the copy, and the
// database it came from stays as it was.
void TfrmCompanyDatabase::moveEntry(const QString& target)
{
    CompanyRegister reg(main_.settings());
    const QString source = reg.path(editedName_);
    core::Session& s = core::Session::current();
    // Nobody in this program may write to the old one while, or after, it is copied.
    if (s.connected() && s.currentDatabasePath == source) {
        // Closing also drops the session's connection to the source before the copy is read.
        main_.CloseCurrentDatabase();
        main_.DatabaseOptionsEnabled(false);
    }
    // The buttons and the wait cursor come back on both outcomes, because the copy's exception is
    // caught into failure instead of leaving the method.
    btnOK->setEnabled(false);
    btnCancel->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString failure;
    try {
        // The source is opened on its own, apart from the session's connection.
        auto from = core::openCompany(source);
        core::copyCompany(*from, target);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    QApplication::restoreOverrideCursor();
    btnOK->setEnabled(true);
    btnCancel->setEnabled(true);
    // After a failed copy the register still names the source.
    if (!failure.isEmpty()) return ui::showError(failure, this);
    try {
        // Writing the same name replaces the entry's path with the target.
        reg.write(editedName_, target);
        const QString general = QStringLiteral("General"), startup = QStringLiteral("Database");
        // The startup database setting follows the move only when it named the source.
        if (main_.settings().readString(general, startup) == source) main_.settings().writeString(general, startup, target);
    } catch (const services::IniError& e) {
        ui::showError(e.text(), this);
        return;
    }
    registered_ = editedName_;
    ui::showInformation("Data perusahaan '" + editedName_ + "' sudah dipindahkan ke:\n" + target +
                            "\nData semula tetap tersimpan di:\n" + source,
                        this);
    accept();
}

bool TfrmCompanyDatabase::createAndConnect(const QString& name, const QString& path)
{
    core::Session& s = core::Session::current();
    // existed records whether the database was there before this call; it decides the record check
    // below.
    bool existed = false;
    try {
        // The current database is closed and currentDatabasePath set before any check, so a
        // failure below leaves the session disconnected.
        if (s.connected()) main_.CloseCurrentDatabase();
        s.currentDatabasePath = path;
        existed = core::companyDatabaseExists(path);
        if (!existed) core::createCompanyDatabase(path);
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()), this);
        return false;
    }
    // The file check runs for both new and existing databases.
    if (const QString problem = core::companyFileProblem(path); !problem.isEmpty()) {
        ui::showError(problem, this);
        return false;
    }
    // Another desk's company is registered as it is; a database that was never made whole
    // (no company record) is not a company to offer.
    try {
        // Only a server database that was already there is checked; one created by this call is
        // not.
        if (existed && core::isServerLocation(path) && !core::hasCompanyRecord(path)) {
            ui::showError("Database '" + path + "' tidak memuat data perusahaan: pembuatan atau pemindahannya "
                          "belum selesai.", this);
            return false;
        }
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()), this);
        return false;
    }
    // A file of another version has been refused with its own message.
    return main_.ConnectToDatabase(name, path);
}

void TfrmCompanyDatabase::openDatabase(const QString& name, const QString& path)
{
    // The buttons stay disabled while the database is created and connected.
    btnOK->setEnabled(false);
    btnCancel->setEnabled(false);
    const bool opened = createAndConnect(name, path);
    btnOK->setEnabled(true);
    btnCancel->setEnabled(true);
    if (!opened) {
        // On failure the database options stay off and the dialog stays open with nothing
        // registered.
        main_.DatabaseOptionsEnabled(false);
        return;
    }
    try {
        // The entry is registered only after the connection succeeded.
        CompanyRegister(main_.settings()).write(name, path);
    } catch (const services::IniError& e) {
        ui::showError(e.text(), this);
        return;
    }
    registered_ = name;
    // The result is already Accepted while the login and the new-company step run.
    setResult(QDialog::Accepted);

    // A file that already had users asks for a login, the sample's too.
    if (!main_.SecurityLogin()) {
        // A failed or cancelled login keeps the registration and still closes as accepted, but
        // with the database options off.
        main_.DatabaseOptionsEnabled(false);
    } else {
        main_.DatabaseOptionsEnabled(true);
        // The new-company step runs only for a non-sample database without a company record, and
        // only when the hook is set; the dialog is hidden first.
        if (!isSampleEntry() && !core::Session::current().company().exists() && main_.newCompanyStep) {
            hide();
            main_.newCompanyStep(name);
        }
    }
    // Closes as accepted whatever the login gave.
    done(QDialog::Accepted);
}
