#pragma once
// The login dialog: a user name and a password, asked after a company file with users is
// opened, after a company switch and at logout.

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class TFLogin : public QDialog {
    Q_OBJECT
public:
    explicit TFLogin(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QLineEdit* edtUser;
    QLineEdit* edtPassword;
    QPushButton* btnLogin;
    QPushButton* btnKeluar;

    // How "&Keluar" ends the program: by default the program's event loop is left once control
    // returns to it, without the main window's close questions. Tests replace it.
    static std::function<void()>& endProgram();

public slots:
    // Blank boxes keep the dialog open with a warning; otherwise the dialog ends with OK.
    void btnLoginClick();
    // Ends the program; the dialog closes without OK.
    void btnKeluarClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;   // Alt+F4 acts as "&Keluar"
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ended_ = false;
};

// Shows the login dialog modally. True when "&Login" was pressed with a user name and a
// password that are not blank; `user` and `password` then hold exactly what was typed.
bool ShowLoginForm(QString& user, QString& password);
