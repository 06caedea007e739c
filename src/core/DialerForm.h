#pragma once
// Dialing a phone number through a modem on a serial port: the dialer sends the Hayes dial
// command, waits while the user talks on the handset, and hangs up. One dialer for the whole
// run ("frmDialer"); its setup dialog chooses the port, kept in the settings file.

#include <QDialog>

class QButtonGroup;
class QLabel;
class QPushButton;

namespace core {

class TfrmDialer : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDialer(QWidget* parent = nullptr);
    // The program's dialer: found by its instance name, created on first use.
    static TfrmDialer& instance();

    QString NumberToDial;
    QString NameToDial;
    int FComPort = 1;   // the port of the last dial, COM1 at start

    QLabel* lblMessage;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnSetup;

public slots:
    void btnOKClick();
    void btnSetupClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

class TfrmDialerSetup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDialerSetup(QWidget* parent = nullptr);

    QButtonGroup* rgPort;   // COM1 … COM4 as ids 1 … 4
    QPushButton* btnSave;
    QPushButton* btnCancel;

public slots:
    void btnSaveClick();

protected:
    void showEvent(QShowEvent* event) override;
};

// "com1" … "com4" (exactly so) as 1 … 4; 0 for any other text.
// The characters of a phone number that a dial command takes (digits, "*#,+", "A" to "D",
// "P", "T", "W"); everything else, small letters too, is left out.
QString dialString(const QString& number);

int dialerPortNumber(const QString& setting);

}  // namespace core
