/*
 * Shows the company's BackupOnExit setting as three radio buttons and writes a changed choice back
 * to the Company row on OK. The constructor keeps the loaded value in stored_, so btnOKClick can
 * skip the database when nothing changed. After a successful write, the main window reloads the
 * company record so the session sees the new value.
 */
#include "core/BackupOptionsForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/Messages.h"
#include "core/BS1Form.h"
#include "core/Session.h"
#include "platform/ui/WindowParts.h"
#include "platform/db/RowWriter.h"

TfrmBackupOptions::TfrmBackupOptions(TfrmBS1& main, QWidget* parent) : QDialog(parent), main_(main)
{
    setObjectName(QStringLiteral("frmBackupOptions"));
    setFont(QApplication::font());
    setWindowTitle(QStringLiteral("Opsi Backup"));

    rgBackupOnExit = new QGroupBox(QStringLiteral("Backup saat tutup aplikasi"), this);
    rgBackupOnExit->setObjectName(QStringLiteral("rgBackupOnExit"));
    choices = new QButtonGroup(this);
    auto* row = new QHBoxLayout(rgBackupOnExit);
    const std::pair<int, QString> items[] = {
        {1, QStringLiteral("Selalu")}, {2, QStringLiteral("Tidak")}, {3, QStringLiteral("Konfirmasi")}};
    for (const auto& [value, caption] : items) {
        auto* b = new QRadioButton(caption, rgBackupOnExit);
        // The button id is the stored value itself, so checkedId() and button(value) translate
        // directly between buttons and BackupOnExit.
        choices->addButton(b, value);
        row->addWidget(b);
    }

    const ui::ButtonRow buttons = ui::okCancelRow(this, QStringLiteral("OK"));
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;
    connect(btnOK, &QPushButton::clicked, this, &TfrmBackupOptions::btnOKClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgBackupOnExit);
    layout->addLayout(buttons.layout);

    core::CompanyRecord& company = core::Session::current().company();
    stored_ = company.number(QStringLiteral("BackupOnExit"));
    setChoice(stored_);
    // Without a company record there is no row to store into, so the choice is shown but greyed.
    rgBackupOnExit->setEnabled(company.exists());
}

// checkedId() gives -1 when no button is checked, for instance when the stored value is outside 1
// to 3; max turns that into 0.
int TfrmBackupOptions::choice() const { return std::max(choices->checkedId(), 0); }

void TfrmBackupOptions::setChoice(int value)
{
    // A value with no button, such as 0, leaves every button unchecked.
    if (QAbstractButton* b = choices->button(value)) b->setChecked(true);
}

void TfrmBackupOptions::btnOKClick()
{
    core::Session& s = core::Session::current();
    const int chosen = choice();
    // Only a real change, on an open connection with a company record, is written; otherwise OK
    // just closes.
    if (chosen != stored_ && s.connected() && s.company().exists()) {
        try {
            db::updateRow(*s.database(), "Company", {{"CompanyNo", s.company().value(QStringLiteral("CompanyNo"))}},
                          {{"BackupOnExit", s.company().value(QStringLiteral("BackupOnExit"))}}, {{"BackupOnExit", chosen}});
        } catch (const std::exception& e) {
            // On a failed write the dialog stays open and the record is not reloaded.
            ui::showError(QString::fromUtf8(e.what()), this);
            return;
        }
        main_.refreshCompanyRecord();
    }
    accept();
}
