/*
 * Builds the login dialog: a title band with the program's name above user and password fields and
 * Login/Keluar buttons. Enter moves from the user field to the password field; in the password
 * field, the event filter turns it into Login. Login accepts only when both fields are non-blank.
 * Keluar, Alt+F4 and any close all go through btnKeluarClick, which calls the replaceable
 * endProgram and then rejects. The ended_ flag, reset each time the dialog shows, makes sure the
 * program is ended at most once, and not at all after a successful Login.
 */
#include "core/LoginForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "core/FelqUtils.h"
#include "platform/ui/ScreenScale.h"

TFLogin::TFLogin(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FLogin"));
    setWindowTitle(QStringLiteral("  Login"));

    lblTitle = new QLabel(QApplication::applicationName(), this);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setAutoFillBackground(true);
    QPalette band = lblTitle->palette();
    band.setColor(QPalette::Window, Qt::white);
    band.setColor(QPalette::WindowText, QColor(0x1f, 0x4e, 0x79));
    lblTitle->setPalette(band);
    QFont f = lblTitle->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    lblTitle->setFont(f);
    lblTitle->setMinimumHeight(48);

    edtUser = new QLineEdit(this);
    edtUser->setObjectName(QStringLiteral("edtUser"));
    edtUser->setMaxLength(30);   // as long as a stored user name
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);

    btnLogin = new QPushButton(QStringLiteral("&Login"), this);
    btnKeluar = new QPushButton(QStringLiteral("&Keluar"), this);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("User :"), this), 0, 0);
    fields->addWidget(edtUser, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Password :"), this), 1, 0);
    fields->addWidget(edtPassword, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnLogin);
    buttons->addWidget(btnKeluar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(lblTitle);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 0);
    body->addLayout(fields);
    body->addLayout(buttons);
    layout->addLayout(body);

    // Only the user field gets Enter-as-Tab; Enter in the password field goes to eventFilter
    // instead.
    core::InstallEnterAsTab(edtUser);
    edtPassword->installEventFilter(this);   // Enter presses "&Login"
    connect(btnLogin, &QPushButton::clicked, this, &TFLogin::btnLoginClick);
    connect(btnKeluar, &QPushButton::clicked, this, &TFLogin::btnKeluarClick);
    // Alt+F4 pressed on the dialog runs Keluar directly.
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this, this, &TFLogin::btnKeluarClick);

    resize(330, 190);
    // The size of 330×190 is set before scaling to the screen.
    ui::ScreenScale::instance().scaleClientSize(this);
}

// Hands out the single static function object by reference so tests can assign to it;
// btnKeluarClick calls it only when it is not empty.
std::function<void()>& TFLogin::endProgram()
{
    // Posted, so that a login refused at start-up (before the event loop runs) still ends the
    // program once it starts, and no close handler of the main window is asked.
    static std::function<void()> end = [] { QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); }); };
    return end;
}

void TFLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Reset so each showing can end the program once. Clearing both fields drops any preset user
    // name from ShowLoginForm.
    ended_ = false;
    edtUser->clear();
    edtPassword->clear();
    edtUser->setFocus();
}

bool TFLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtPassword && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Handles both Return and keypad Enter; returning true consumes the key so it goes no
        // further.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnLoginClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFLogin::btnLoginClick()
{
    if (edtUser->text().trimmed().isEmpty()) {
        core::WarningDlg(QStringLiteral("   User harus diisi!   "), true);
        edtUser->setFocus();
        return;
    }
    if (edtPassword->text().trimmed().isEmpty()) {
        core::WarningDlg(QStringLiteral("   Password harus diisi!   "), true);
        edtPassword->setFocus();
        return;
    }
    // Set before accepting, so a close event that arrives afterwards does not run the end-program
    // path.
    ended_ = true;
    accept();
}

void TFLogin::btnKeluarClick()
{
    // Repeated calls after the first do nothing.
    if (ended_) return;
    ended_ = true;
    if (endProgram()) endProgram()();
    // done() ends exec() at once; the exit posted by endProgram takes effect once the event loop
    // runs.
    done(QDialog::Rejected);
}

void TFLogin::closeEvent(QCloseEvent* event)
{
    // Every close, including one from the window manager, acts as Keluar, and the event is always
    // accepted.
    btnKeluarClick();
    event->accept();
}

bool ShowLoginForm(QString& user, QString& password)
{
    TFLogin dlg;
    dlg.edtUser->setText(user);   // emptied again as the dialog shows
    if (dlg.exec() != QDialog::Accepted) return false;
    // Returns the text untrimmed; only the blank checks used trimmed copies, so " a " comes back
    // with its spaces.
    user = dlg.edtUser->text();
    password = dlg.edtPassword->text();
    return true;
}
