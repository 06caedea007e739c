/*
 * Dials a phone number through a modem on a serial port and lets the user pick the port.
 * TfrmDialer shows NameToDial and NumberToDial. On OK it reads the port from the
 * General/DialerPort setting and sends a tone-dial command built from the number's dialling
 * characters. It then waits on an info box while the call goes on and sends a hang-up afterwards.
 * TfrmDialerSetup checks the stored port's radio button and saves the checked one back as "com1"
 * to "com4".
 */
#include "core/DialerForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/FelqUtils.h"
#include "platform/services/AppPaths.h"
#include "platform/services/IniFile.h"
#include "platform/services/SerialPort.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace core {

namespace {

const QString General = QStringLiteral("General");
const QString DialerPort = QStringLiteral("DialerPort");

services::IniFile settingsFile() { return services::IniFile(services::AppPaths::settingsFile()); }

// Single-byte characters, as the modem reads them.
QByteArray modemCommand(const QString& text) { return (text + QStringLiteral("\r\n")).toLatin1(); }

}  // namespace

// Keeps the dialling characters in their order and drops the rest: "(021) 555-1234" gives
// "0215551234". A number with none of them gives an empty string, which btnOKClick refuses.
QString dialString(const QString& number)
{
    // What a Hayes dial command takes: digits, the tone keys, the pause and wait marks.
    static const QString dialling = QStringLiteral("0123456789*#,+ABCDPTW");
    QString out;
    for (const QChar c : number)
        if (dialling.contains(c)) out += c;
    return out;
}

int dialerPortNumber(const QString& setting)
{
    static const char* const names[] = {"com1", "com2", "com3", "com4"};
    // The comparison is case-sensitive, so "COM1" or "com5" gives 0, and the index plus one is the
    // port: "com3" gives 3.
    for (int i = 0; i < 4; ++i)
        if (setting == QLatin1String(names[i])) return i + 1;
    return 0;
}

TfrmDialer::TfrmDialer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDialer"));
    setWindowTitle(QStringLiteral("Panggilan"));
    lblMessage = new QLabel(this);
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setMinimumWidth(260);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Batal"), this);
    btnSetup = new QPushButton(QStringLiteral("Setup..."), this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnSetup);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage, 1);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TfrmDialer::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSetup, &QPushButton::clicked, this, &TfrmDialer::btnSetupClick);
}

// The dialer is found by its object name "frmDialer", so every call after the first returns the
// same dialog, still holding its last NumberToDial, NameToDial and FComPort.
TfrmDialer& TfrmDialer::instance()
{
    auto& registry = ui::WindowRegistry::instance();
    if (auto* w = qobject_cast<TfrmDialer*>(registry.find(QStringLiteral("frmDialer")))) return *w;
    auto* dialer = new TfrmDialer;
    registry.add(dialer, dialer->objectName(), ui::Lifetime::Program);
    return *dialer;
}

void TfrmDialer::showEvent(QShowEvent* event)
{
    // The label is rebuilt on each show, so the caller sets NameToDial and NumberToDial before
    // showing the dialog.
    lblMessage->setText("Call '" + NameToDial + "'" + "\n" + "at " + NumberToDial);
    QDialog::showEvent(event);
}

void TfrmDialer::hideEvent(QHideEvent* event)
{
    btnOK->setFocus();
    QDialog::hideEvent(event);
}

void TfrmDialer::btnOKClick()
{
    if (NumberToDial.isEmpty()) {
        accept();
        return;
    }
    // Only dialling characters reach the modem: the rest of what a phone field holds
    // (blanks, dashes, brackets, notes) would be read as further modem commands.
    const QString dial = dialString(NumberToDial);
    if (dial.isEmpty()) {
        ErrorDlg("Nomor '" + NumberToDial + "' tidak berisi angka yang bisa dipanggil.", true);
        accept();
        return;
    }
    // A setting that is not one of the four names gives 0 and leaves FComPort at the previous
    // dial's port, which is COM1 at first.
    if (const int port = dialerPortNumber(settingsFile().readString(General, DialerPort, QStringLiteral("com1"))))
        FComPort = port;

    services::SerialPort& serial = services::SerialPort::instance();
    const QString device = services::SerialPort::systemDevice(FComPort);
    // If the port cannot be opened, the dialog stays open, so the user can choose another port
    // through Setup and press OK again.
    if (!serial.open(device)) {
        ErrorDlg("Tidak dapat membuka port " + QStringLiteral("COM%1").arg(FComPort) + " (" + device + ")", true);
        return;
    }
    // The dialer is hidden while the modal info box waits. Only after the user closes the box is
    // ATH sent, so the line stays up for the whole conversation.
    if (serial.write(modemCommand("ATDT" + dial))) {
        hide();
        InfoDlg(QStringLiteral("Angkat telp.\nKlik OK setelah panggilan selesai."), true);
        serial.write(modemCommand(QStringLiteral("ATH")));
    } else {
        ErrorDlg(QStringLiteral("Tidak dapat menghubungi."), true);
    }
    // The port is closed and the dialog accepted whether or not the dial command was written.
    serial.close();
    accept();
}

void TfrmDialer::btnSetupClick()
{
    TfrmDialerSetup setup(this);
    setup.exec();
}

TfrmDialerSetup::TfrmDialerSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDialerSetup"));
    setWindowTitle(QStringLiteral("Setup Panggilan"));
    auto* pages = new QTabWidget(this);
    auto* page = new QWidget;
    pages->addTab(page, QStringLiteral("Data"));
    auto* group = new QGroupBox(QStringLiteral("Komunikasi via Port"), page);
    auto* grid = new QGridLayout(group);
    rgPort = new QButtonGroup(this);
    for (int i = 1; i <= 4; ++i) {
        auto* choice = new QRadioButton(QStringLiteral("COM%1").arg(i), group);
        rgPort->addButton(choice, i);
        // Ids 1 to 4 match the port numbers: COM3 (i = 3) goes to row 1, column 0.
        grid->addWidget(choice, (i - 1) / 2, (i - 1) % 2);   // two columns
    }
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(group);
    pageLayout->addStretch();

    const ui::ButtonRow buttons = ui::okCancelRow(this, QStringLiteral("Simpan"));
    btnSave = buttons.ok;
    btnCancel = buttons.cancel;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons.layout);
    connect(btnSave, &QPushButton::clicked, this, &TfrmDialerSetup::btnSaveClick);
}

void TfrmDialerSetup::showEvent(QShowEvent* event)
{
    // A stored value other than the exact texts leaves no port chosen.
    const int port = dialerPortNumber(settingsFile().readString(General, DialerPort, QStringLiteral("com1")));
    // An exclusive group will not let its last checked button be unchecked, so exclusivity is
    // lifted while all four are cleared.
    rgPort->setExclusive(false);
    for (QAbstractButton* b : rgPort->buttons()) b->setChecked(false);
    rgPort->setExclusive(true);
    if (port) rgPort->button(port)->setChecked(true);
    QDialog::showEvent(event);
}

void TfrmDialerSetup::btnSaveClick()
{
    const int port = rgPort->checkedId();
    // checkedId is -1 when nothing is checked, which saves an empty value; choosing COM2 saves
    // "com2".
    settingsFile().writeString(General, DialerPort, port > 0 ? QStringLiteral("com%1").arg(port) : QString());
    accept();
}

}  // namespace core
