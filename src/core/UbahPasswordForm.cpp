/*
 * A dialog for changing the logged-in user's own password. Each time it is shown, it names the
 * current user and clears the fields. Saving checks the inputs in order, stopping at the first
 * failure with a warning and focus on that box. Only a successful change closes it as accepted.
 */
#include "core/UbahPasswordForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/FelqUtils.h"
#include "core/Session.h"
#include "core/UserAccounts.h"
#include "platform/ui/ScreenScale.h"

TFUbahPassword::TFUbahPassword(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FUbahPassword"));
    setWindowTitle(QStringLiteral("Ubah Password"));

    lblUser = new QLabel(this);
    auto passwordBox = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    edtOldPassword = passwordBox("edtOldPassword");
    edtNewPassword = passwordBox("edtNewPassword");
    edtRetypePassword = passwordBox("edtRetypePassword");
    btnSimpan = new QPushButton(QStringLiteral("&Simpan"), this);
    btnTutup = new QPushButton(QStringLiteral("&Tutup"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Password lama :"), edtOldPassword);
    form->addRow(QStringLiteral("Password baru :"), edtNewPassword);
    form->addRow(QStringLiteral("Ketik kembali password baru :"), edtRetypePassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSimpan);
    buttons->addWidget(btnTutup);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblUser);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Enter moves to the next field instead of pressing a button.
    core::InstallEnterAsTab(this);
    connect(btnSimpan, &QPushButton::clicked, this, &TFUbahPassword::btnSimpanClick);
    connect(btnTutup, &QPushButton::clicked, this, &QDialog::reject);

    resize(360, 190);
    // Scaling is applied after the base size is set, so it scales 360 by 190.
    ui::ScreenScale::instance().scaleClientSize(this);
}

void TFUbahPassword::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    lblUser->setText("User Aktif: " + core::UserAccounts::currentUserName());
    // The fields are emptied on every show, so an earlier attempt's text never lingers.
    edtOldPassword->clear();
    edtNewPassword->clear();
    edtRetypePassword->clear();
    edtOldPassword->setFocus();
}

void TFUbahPassword::refuse(const QString& message, QLineEdit* box)
{
    core::WarningDlg(message, true);
    box->setFocus();
}

void TFUbahPassword::btnSimpanClick()
{
    db::Database* db = core::Session::current().database();
    const QString user = core::UserAccounts::currentUserName();
    const QString oldPassword = edtOldPassword->text();
    const QString newPassword = edtNewPassword->text();
    const QString retyped = edtRetypePassword->text();
    // A password of only spaces counts as empty, but verification uses the text as typed.
    if (oldPassword.trimmed().isEmpty()) return refuse(QStringLiteral(" Password lama harus diisi! "), edtOldPassword);
    // With no open database, the old password counts as wrong.
    if (!db || !core::UserAccounts(*db).VerifyPassword(user, oldPassword))
        return refuse(QStringLiteral(" Password lama anda tidak sesuai! "), edtOldPassword);
    if (newPassword.trimmed().isEmpty()) return refuse(QStringLiteral(" Password baru harus diisi! "), edtNewPassword);
    // The length and content rules come from newPasswordRefusal; any message it returns is shown
    // as is.
    if (const QString tooShort = core::newPasswordRefusal(newPassword); !tooShort.isEmpty())
        return refuse(tooShort, edtNewPassword);
    // The retyped text must equal the new one exactly, spaces included.
    if (retyped.trimmed().isEmpty() || retyped != newPassword)
        return refuse(QStringLiteral(" Masukkan kembali password baru anda! "), edtRetypePassword);
    if (!core::UserAccounts(*db).ChangePassword(user, newPassword)) {
        // On failure the dialog stays open with the fields as typed.
        core::ShowUpdateFailed(true);
        return;
    }
    core::ShowUpdateSucceeded(true);
    accept();
}
