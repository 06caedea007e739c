#pragma once
// The logged-in user changes his own password: the old one first, the new one twice. The
// dialog ends with OK only when the password was changed; the caller then logs out.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFUbahPassword : public QDialog {
    Q_OBJECT
public:
    explicit TFUbahPassword(QWidget* parent = nullptr);

    QLabel* lblUser;
    QLineEdit* edtOldPassword;
    QLineEdit* edtNewPassword;
    QLineEdit* edtRetypePassword;
    QPushButton* btnSimpan;
    QPushButton* btnTutup;

public slots:
    void btnSimpanClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refuse(const QString& message, QLineEdit* box);
};
