/*
 * Edits one code of a sub-account list, in the table chosen by the list number given at
 * construction. The constructor builds a one-page form whose code row and name box are bound to
 * the record's fields. headerBeforePost refuses an empty code or name before the record is
 * written. afterSave then moves the open chart window to the saved code and announces the change
 * for that list.
 */
#include "ledger/GLAccountSubForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ledger/AccountLists.h"
#include "ledger/GLAccountForm.h"
#include "ledger/GLAccountsForm.h"
#include "platform/db/Diagnostics.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowRegistry.h"

TfrmGLAccountSub::TfrmGLAccountSub(db::Database& db, int list)
    : ui::RecordEditor(db, ui::tableEditorSettings(QStringLiteral("frmGLAccountSub"), ledger::subAccountTable(list),
                                                       QStringLiteral("SubAccountID"), QStringLiteral("frmGLAccounts"),
                                                       QStringLiteral("No. Subakun dan Nama harus unik"))),
      list_(list)
{
    setWindowTitle(QStringLiteral("Subakun"));
    // The key is given when the row is written, so afterSave reads SubAccountID from the header
    // only after the save.
    header().setKeyGivenAtWrite(QStringLiteral("SubAccountID"));
    // A new code starts out not suspended, so the check box never starts empty.
    header().onNewRecord += [](db::Dataset& ds) { ds.setValue(QStringLiteral("Suspended"), false); };

    auto* pages = new QTabWidget(headerPanel());
    auto* pageData = new QWidget;
    const ledger::CodeRow codeRow =
        ledger::accountCodeRow(*this, pageData, QStringLiteral("editSubAccount"), QStringLiteral("SubAccount"));
    editSubAccount = codeRow.edit;
    chkSuspended = codeRow.suspended;
    editSubAccountName = new QLineEdit(pageData);
    editSubAccountName->setObjectName(QStringLiteral("editSubAccountName"));
    bindEdit(editSubAccountName, QStringLiteral("SubAccountName"));
    // The caption follows the name box while the user types.
    connect(editSubAccountName, &QLineEdit::textChanged, this, &TfrmGLAccountSub::showTitle);

    auto* form = new QFormLayout(pageData);
    form->addRow(QStringLiteral("No. Subakun"), codeRow.layout);
    form->addRow(QStringLiteral("Nama:"), editSubAccountName);
    pages->addTab(pageData, QStringLiteral("Data"));
    ledger::finishAccountEditor(*this, pages, 260, 130);
}

void TfrmGLAccountSub::showTitle()
{
    setWindowTitle(captionFor(editSubAccountName->text(), QStringLiteral("Subakun Baru")));
}

void TfrmGLAccountSub::showEvent(QShowEvent* event)
{
    // The base class shows the record first, so the title and focus below apply to the loaded
    // values.
    ui::RecordEditor::showEvent(event);
    showTitle();
    editSubAccount->setFocus();
}

void TfrmGLAccountSub::headerBeforePost()
{
    // Both checks read the header's values rather than the boxes, and the code is checked before
    // the name.
    if (header().asString(QStringLiteral("SubAccount")).isEmpty())
        ui::refuseAt(editSubAccount, QStringLiteral("Data 'No. Subakun' harus diisi"));
    if (header().asString(QStringLiteral("SubAccountName")).isEmpty())
        ui::refuseAt(editSubAccountName, QStringLiteral("Data 'Nama Subakun' harus diisi"));
}

void TfrmGLAccountSub::afterSave(bool /*inserted*/)
{
    // The list is moved to the code only while it shows this editor's list.
    if (auto* list = ui::WindowRegistry::instance().find<TfrmGLAccounts>(settings().listWindow)) {
        try {
            // showSubAccount does nothing unless the chart is showing this same list.
            list->showSubAccount(list_, header().value(QStringLiteral("SubAccountID")));
        } catch (...) {
            // Repositioning the list is a courtesy; the lookups are re-read all the same.
            ZUVO_LOG_SWALLOWED("repositioning the list after a save");
        }
    }
    // This runs whether or not the list could be moved.
    ledger::subAccountsChanged(list_);
}
