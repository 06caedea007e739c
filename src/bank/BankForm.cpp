/*
 * Builds the bank editor: a "Data" tab with the name, the ledger account field and the currency
 * combo, all bound to the Bank table's header record, which the RecordEditor base loads and saves.
 * Around that it adds a key given only at write, a title that follows the typed name, a refusal of
 * blank names before post, and a reload of the shared bank lookup after each save so open combos
 * list the new or renamed bank.
 */
#include "bank/BankForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/AccountNumberField.h"
#include "core/FelqUtils.h"
#include "core/LookUpsData.h"
#include "core/ModuleLinks.h"
#include "ledger/AccountPickers.h"
#include "ledger/CurrenciesForm.h"
#include "ledger/GLAccountsForm.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"

TfrmBank::TfrmBank(db::Database& db)
    : ui::RecordEditor(db, ui::tableEditorSettings(QStringLiteral("frmBank"), QStringLiteral("Bank"),
                                                   QStringLiteral("BankID"), QStringLiteral("frmBanks"),
                                                   QStringLiteral("Nama Bank harus unik.")))
{
    setWindowTitle(QStringLiteral("Bank"));
    // Two users adding a bank at once must not take the same key.
    header().setKeyGivenAtWrite(QStringLiteral("BankID"));

    pageControl = new QTabWidget(headerPanel());
    pageControl->setObjectName(QStringLiteral("pageControl"));
    tabData = new QWidget;
    tabData->setObjectName(QStringLiteral("tabData"));
    pageControl->addTab(tabData, QStringLiteral("Data"));

    editBankName = new QLineEdit(tabData);
    editBankName->setObjectName(QStringLiteral("editBankName"));
    bindEdit(editBankName, QStringLiteral("BankName"));
    setDuplicateFocus(editBankName);
    // The title follows the name as it is typed, not only after a save.
    connect(editBankName, &QLineEdit::textChanged, this, &TfrmBank::showTitle);

    account = new core::AccountNumberField(*this, QStringLiteral("BankGLAccountID"), QStringLiteral("BankGLAccount"),
                                           tabData);
    account->pick = [](QWidget* edit, int current) { return ledger::pickAccountForEdit(edit, current, 0); };
    account->openChart = [](std::optional<qint64> id) { ledger::openAccountsAt(id); };

    cboCurrency = new QComboBox(tabData);
    cboCurrency->setObjectName(QStringLiteral("cboCurrency"));
    bindCombo(cboCurrency, QStringLiteral("CurrencyID"), core::dmLookUps().tblCurrency(), QStringLiteral("CurrencyID"),
              QStringLiteral("CurrencyName"));
    btnCurrency = new QPushButton(QStringLiteral("..."), tabData);
    btnCurrency->setObjectName(QStringLiteral("btnCurrency"));
    // Opens the currency list at the header's CurrencyID; the qint64 key is narrowed to int
    // because openCurrenciesAt takes an optional int.
    connect(btnCurrency, &QPushButton::clicked, this, [this] {
        core::openListAt(this, &header(), QStringLiteral("CurrencyID"), [](std::optional<qint64> id) {
            ledger::openCurrenciesAt(id ? std::optional<int>(static_cast<int>(*id)) : std::nullopt);
        });
    });

    // The name spans columns 1 to 3; the account's edit, lookup and button take one column each;
    // column 2 stretches and the empty row 3 keeps the rows at the top.
    auto* grid = new QGridLayout(tabData);
    grid->addWidget(new QLabel(QStringLiteral("Nama:"), tabData), 0, 0);
    grid->addWidget(editBankName, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Kode Akun:"), tabData), 1, 0);
    grid->addWidget(account->edit, 1, 1);
    grid->addWidget(account->lookup, 1, 2);
    grid->addWidget(account->button, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Mata Uang:"), tabData), 2, 0);
    grid->addWidget(cboCurrency, 2, 1, 1, 2);
    grid->addWidget(btnCurrency, 2, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);

    auto* layout = new QVBoxLayout(headerPanel());
    layout->addWidget(pageControl);
    stretchHeader();

    // Enter moves on to the next control.
    core::InstallEnterAsTab(this);
    // Buttons are not auto-default, leaving Enter to move focus.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    resize(420, 200);
    // The 420 by 200 base size is then adjusted by the screen scale.
    ui::ScreenScale::instance().scaleClientSize(this);
}

void TfrmBank::showTitle() { setWindowTitle(captionFor(editBankName->text(), QStringLiteral("Bank/Kas Baru"))); }

void TfrmBank::showEvent(QShowEvent* event)
{
    ui::RecordEditor::showEvent(event);
    // Shows the window system makes, such as a restore, keep tab and focus as they were.
    if (event->spontaneous()) return;
    showTitle();
    pageControl->setCurrentWidget(tabData);
    editBankName->setFocus(Qt::OtherFocusReason);
}

void TfrmBank::headerBeforePost()
{
    // A name of only spaces counts as blank and is refused at the name edit.
    if (header().asString(QStringLiteral("BankName")).trimmed().isEmpty())
        ui::refuseAt(editBankName, QStringLiteral("Data 'Nama Bank' harus diisi!"));
}

void TfrmBank::afterSave(bool inserted)
{
    // Base save handling first, then the shared bank table is reloaded if open, so bank combos
    // elsewhere catch up.
    ui::RecordEditor::afterSave(inserted);
    core::dmLookUps().refreshIfOpen(QStringLiteral("tblBank"));
}
