/*
 * Runs the cheque print dialog. The constructor fills the bank combo from the lookup table and
 * counts the chosen bank's printable payments through payables::ChequeNumbering, and each bank
 * change counts again. OK loads a fresh numbering run, numbers it from the typed first cheque
 * number, renders one TrptAPCheque over it and prints a single copy. The numbers are written only
 * after the user confirms the print. bankIds_ runs parallel to the combo's items, so the combo
 * index is the only link between a bank's name and its identifier.
 */
#include "payables/APChequesPrintForm.h"

#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/LookUpsData.h"
#include "core/Session.h"
#include "payables/APChequeForm.h"
#include "payables/APChequeReport.h"
#include "payables/ChequeNumbering.h"
#include "platform/db/Query.h"
#include "platform/report/PagePrinter.h"
#include "platform/services/InputBox.h"
#include "platform/services/PrinterService.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

TfrmAPChequesPrint::TfrmAPChequesPrint(db::Database& db, QWidget* parent) : QDialog(parent), db_(db)
{
    setObjectName(QString::fromLatin1(InstanceName));
    setWindowTitle(QStringLiteral("Cetak Pembayaran"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* bankLabel = new QLabel(QStringLiteral("Bank:"), this);
    cboBank = ui::named(new QComboBox(this), "cboBank");
    // Editable so a bank's name can be typed. NoInsert keeps typed text out of the list, so a name
    // that matches no item gives selectedBankId 0, and bankChosen refuses it.
    cboBank->setEditable(true);
    cboBank->setInsertPolicy(QComboBox::NoInsert);
    cboBank->installEventFilter(this);
    bankLabel->setBuddy(cboBank);
    lblRecordCount = ui::named(new QLabel(this), "lblRecordCount");
    btnOK = ui::named(new QPushButton(QStringLiteral("Cetak"), this), "btnOK");
    btnCancel = ui::named(new QPushButton(QStringLiteral("Batal"), this), "btnCancel");
    btnOK->setDefault(true);

    auto* bankLine = new QHBoxLayout;
    bankLine->addWidget(bankLabel);
    bankLine->addWidget(cboBank, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bankLine);
    layout->addWidget(lblRecordCount);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(320, 130);

    connect(btnOK, &QPushButton::clicked, this, &TfrmAPChequesPrint::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    db::Query& banks = core::dmLookUps().tblBank();
    banks.refresh();
    FillBankCombo(banks, cboBank);
    openPayments(selectedBankId());
    lblRecordCount->setText(QString::number(count_) + QStringLiteral(" cek yang akan dicetak"));
    // Connected only after the first fill and count, so the clearing and preselecting in
    // FillBankCombo do not start a second count.
    connect(cboBank, &QComboBox::currentIndexChanged, this, &TfrmAPChequesPrint::cboBankChange);
}

void TfrmAPChequesPrint::FillBankCombo(db::Query& banks, QComboBox* combo)
{
    combo->clear();
    bankIds_.clear();
    // Row 0 unless a bank uses the company's default currency. For example, with banks in
    // currencies 2, 1 and 1 and a default of 1, row 1 is chosen: the first match wins. A default
    // below 1 keeps row 0.
    int preselect = 0;
    const int currency = core::Session::current().company().number(QStringLiteral("DefaultCurrencyID"));
    bool found = false;
    for (int row = 0; row < banks.recordCount(); ++row) {
        const db::Record r = banks.record(row);
        combo->addItem(r.asString(QStringLiteral("BankName")));
        bankIds_ << r.asInt(QStringLiteral("BankID"));
        if (!found && currency >= 1 && r.asInt(QStringLiteral("CurrencyID")) == currency) {
            preselect = row;
            found = true;
        }
    }
    if (combo->count() > 0) combo->setCurrentIndex(preselect);
}

qint64 TfrmAPChequesPrint::selectedBankId() const
{
    const int i = cboBank->currentIndex();
    // The current item counts only while the combo's text is still that item's own. If "BC" has
    // been typed over a current "BCA", the result is 0.
    return i >= 0 && i < bankIds_.size() && cboBank->currentText() == cboBank->itemText(i) ? bankIds_[i] : 0;
}

void TfrmAPChequesPrint::openPayments(qint64 bankId)
{
    // Both counts are reset first, so no bank and a failed load each leave zero.
    count_ = offered_ = 0;
    if (bankId == 0) return;
    try {
        payables::ChequeNumbering run(db_, bankId);
        run.load();
        // The count names what will print; a payment set aside is named when printing starts.
        count_ = run.printableCount();
        offered_ = run.count();
    } catch (const std::exception&) {
        // As with no bank at all: nothing to print.
    }
}

void TfrmAPChequesPrint::cboBankChange()
{
    openPayments(selectedBankId());
    lblRecordCount->setText(QString::number(count_) + QStringLiteral(" Cek yang akan dicetak"));
}

bool TfrmAPChequesPrint::bankChosen()
{
    // An empty combo passes, and OK then closes because nothing is offered.
    if (cboBank->count() == 0 || cboBank->findText(cboBank->currentText(), Qt::MatchExactly) >= 0) return true;
    ui::focusControl(cboBank);
    ui::showError(QStringLiteral("Bank belum dipilih"), this);
    return false;
}

bool TfrmAPChequesPrint::eventFilter(QObject* watched, QEvent* event)
{
    // Checked only while the dialog is visible, so losing focus while it is hidden raises no
    // error.
    if (watched == cboBank && event->type() == QEvent::FocusOut && isVisible()) bankChosen();
    return QDialog::eventFilter(watched, event);
}

void TfrmAPChequesPrint::btnOKClick()
{
    if (!bankChosen()) return;
    // The result stays Rejected on every path except the final accept(). The returns that do not
    // call reject() leave the dialog open.
    setResult(QDialog::Rejected);
    if (offered_ == 0) return reject();
    // An open payment editor is brought forward and the dialog closes without printing.
    if (QWidget* editor =
            ui::WindowRegistry::instance().findInstance(QString::fromLatin1(TfrmAPCheque::InstanceName))) {
        if (editor->isMinimized()) editor->showNormal();
        editor->show();
        editor->raise();
        editor->activateWindow();
        return reject();
    }

    const std::optional<QString> typed = services::InputBox::instance().ask(
        {QGuiApplication::applicationDisplayName(), QStringLiteral("Silahkan masukkan No. Cek pertama..."), {}}, this);
    if (!typed) return;
    bool ok = false;
    // Surrounding spaces are ignored, so " 1001 " gives 1001 and "10a" is refused. Zero is
    // accepted, and only negatives are refused below.
    const qint64 first = typed->trimmed().toLongLong(&ok);
    if (!ok) {
        ui::showError(QStringLiteral("'%1' bukan bilangan bulat yang sah").arg(*typed), this);
        return;
    }
    if (first < 0) {
        ui::showError("'" + *typed + "'" + QStringLiteral(" No. Cek tidak sesuai"), this);
        return;
    }

    try {
        // A fresh run, since the payments may have changed after the count. If none are left, the
        // dialog closes.
        payables::ChequeNumbering run(db_, selectedBankId());
        run.load();
        if (run.count() == 0) return reject();
        TrptAPCheque cheque(run);
        // Every number and every amount is checked before anything prints.
        if (const QString refusal = run.number(first, cheque.stubLinesPerPage()); !refusal.isEmpty()) {
            ui::showError(refusal, this);
            return;
        }
        // A payment whose amount the words cannot write is named and left without a number.
        if (const QString setAside = run.setAsideMessage(); !setAside.isEmpty()) {
            ui::showInformation(setAside, this);
            // When every payment was set aside, nothing prints and the dialog stays open.
            if (run.count() == 0) return;
        }
        // Until a print succeeds, NextChequeNo reports the first number typed.
        nextChequeNo_ = first;

        services::PrintDialogSetup setup;
        setup.documentName = cheque.title;
        setup.copies = 1;
        setup.collate = false;
        std::optional<services::PrintRequest> request = services::PrinterService::instance().printDialog(setup, this);
        if (!request) return;
        // More copies are refused with a message and forced back to one, and collation is always
        // switched off.
        if (request->copies > 1) {
            ui::showInformation(QStringLiteral("Hanya bisa mencetak satu cek saja"), this);
            request->copies = 1;
        }
        request->collate = false;

        const report::Document document = cheque.render();
        // A failed print keeps the dialog open and writes nothing.
        if (!report::PagePrinter::instance().print(document, *request)) return;
        nextChequeNo_ = run.nextChequeNo();
        // The count no longer applies once the run has printed.
        lblRecordCount->clear();

        // Answering no discards the numbers taken in memory, and nothing is written.
        if (!ui::askYesNo(QStringLiteral("Apakah Cek tercetak tanpa masalah?"), this)) return reject();
        if (const QString refusal = run.write(); !refusal.isEmpty()) {
            ui::showError(refusal, this);
            return reject();
        }
        accept();
    } catch (const std::exception& e) {
        ui::reportError(e, this);
        reject();
    }
}

namespace payables {

void registerChequePrintWindow()
{
    // The registry builds the dialog under its instance name as a company window.
    ui::WindowRegistry::instance().registerFactory(QString::fromLatin1(TfrmAPChequesPrint::InstanceName),
                                                   core::companyWindow<TfrmAPChequesPrint>());
}

}  // namespace payables
