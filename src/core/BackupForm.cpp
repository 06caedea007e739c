/*
 * Backs up the open company database into a folder the user chooses. The dialog proposes a
 * "Backup" folder beside the company file, or under the program's data folder for a company on a
 * server, and lets the user browse for another. On OK it checks the folder, stops while any other
 * window is visible and releases hidden company windows. It then writes the backup under a file
 * name built from the clock's current time and refreshes the main window's company record whether
 * the backup succeeds or fails. The written path is kept in backupPath_ before the dialog is
 * accepted.
 */
#include "core/BackupForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/BS1Form.h"
#include "core/DialogParts.h"
#include "core/CompanyFile.h"
#include "core/DatabaseBackup.h"
#include "core/Session.h"
#include "platform/db/Clock.h"
#include "platform/services/AppPaths.h"
#include "platform/services/Prompter.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/Messages.h"

namespace {

QString databaseFolder()
{
    // With no company open this returns empty, so proposedFolder() becomes just "/Backup".
    const QString path = core::Session::current().currentDatabasePath;
    if (path.isEmpty()) return {};
    // A company on a server has no folder here: its backups go under the program's data folder.
    if (core::isServerLocation(path)) return services::AppPaths::dataFolder();
    return QDir::cleanPath(QFileInfo(path).absolutePath());
}

// The folder the dialog proposes: "Backup" beside the company file.
QString proposedFolder() { return databaseFolder() + QStringLiteral("/Backup"); }

bool sameFolder(const QString& a, const QString& b)
{
    // Only `a` is made absolute; `b` is only cleaned. Case is ignored, so "D:/Data" and "d:/data"
    // count as the same folder.
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

TfrmBackup::TfrmBackup(TfrmBS1& main, QWidget* parent) : QDialog(parent), main_(main)
{
    setObjectName(QStringLiteral("frmBackup"));
    setFont(QApplication::font());
    setWindowTitle(QStringLiteral("Backup"));

    editFolder = new QLineEdit(this);
    editFolder->setObjectName(QStringLiteral("editFolder"));
    btnBrowse = core::namedButton(this, "btnBrowse", QStringLiteral("&Cari..."));
    const ui::ButtonRow buttons = ui::okCancelRow(this, QStringLiteral("Backup"));
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;
    connect(btnBrowse, &QPushButton::clicked, this, &TfrmBackup::btnBrowseClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmBackup::btnOKClick);

    auto* row = new QHBoxLayout;
    row->addWidget(editFolder, 1);
    row->addWidget(btnBrowse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Direktori backup:"), this));
    layout->addLayout(row);
    layout->addLayout(buttons.layout);
    setMinimumWidth(420);

    // The field starts with the proposed folder, so accepting it unchanged lets btnOKClick create
    // that folder.
    editFolder->setText(proposedFolder());
}

void TfrmBackup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    editFolder->setFocus();
}

void TfrmBackup::refuse(const QString& message)
{
    // btnOKClick returns through this call, so every refusal leaves the dialog open with the
    // cursor back in the folder field.
    ui::showInformation(message, this);
    editFolder->setFocus();
}

void TfrmBackup::btnBrowseClick()
{
    services::FileRequest r;
    r.title = QStringLiteral("Pilih direktori atau folder untuk backup");
    r.folder = editFolder->text();
    const QString chosen = services::Prompter::instance().folder(r, this);
    if (!chosen.isEmpty()) editFolder->setText(chosen);
    editFolder->setFocus();
}

// Refused while any window but the main window and this dialog is open; hidden module
// windows are released so that nothing holds company data across the backup.
bool TfrmBackup::releaseModuleWindows()
{
    // The loop stops at the first visible top-level window of type Window, Dialog or Tool. Hidden
    // windows and other window types are passed over here.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == &main_ || w == this || !w->isVisible()) continue;
        const Qt::WindowType type = w->windowType();
        if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) continue;
        refuse(QStringLiteral("Semua form harus ditutup sebelum melakukan backup."));
        return false;
    }
    try {
        // A throw from releasing the windows is treated like an open window, with the same
        // message.
        ui::WindowRegistry::instance().releaseCompanyWindows();
    } catch (const std::exception&) {
        refuse(QStringLiteral("Semua form harus ditutup sebelum melakukan backup."));
        return false;
    }
    return true;
}

void TfrmBackup::btnOKClick()
{
    QString folder = editFolder->text().trimmed();
    if (folder.isEmpty()) return refuse(QStringLiteral("Lokasi direktori backup harus diisi"));
    // Anything shorter than four characters is refused, e.g. "C:\" with three.
    if (folder.size() < 4) return refuse(QStringLiteral("Direktori backup invalid"));
    // Only one trailing separator is dropped, e.g. "D:\Backup\" becomes "D:\Backup". The field
    // shows the trimmed text.
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) {
        folder.chop(1);
        editFolder->setText(folder);
    }
    if (sameFolder(folder, databaseFolder()))
        return refuse(QStringLiteral("Direktori backup tidak boleh sama dengan direktori database"));

    // The database is checked only after the folder checks, so a bad folder is reported first.
    db::Database* db = core::Session::current().database();
    if (!db) return refuse(QStringLiteral("Tidak ada database perusahaan yang terbuka."));
    if (!releaseModuleWindows()) return;

    // The proposed folder is made on first use; a folder the user typed must exist.
    if (sameFolder(folder, proposedFolder())) QDir().mkpath(folder);
    const QString target =
        folder + QLatin1Char('/') + core::backupFileName(db::Clock::instance().now());
    try {
        // On a BackupError the error text is shown and the dialog stays open. The company record
        // is refreshed on this path as well as after success.
        core::backupDatabase(*db, target);
    } catch (const core::BackupError& e) {
        ui::showError(e.text(), this);
        main_.refreshCompanyRecord();
        return;
    }
    backupPath_ = target;
    main_.refreshCompanyRecord();
    ui::showInformation(QStringLiteral("Backup selesai, tersimpan di:\n") + QDir::toNativeSeparators(target), this);
    accept();
}
