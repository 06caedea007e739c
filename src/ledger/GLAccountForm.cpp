/*
 * Builds and runs the editor for one account of table GLAccnt. The constructor lays out a data
 * page and a notes page, binds each box to a field of the header dataset, and hooks that dataset's
 * new-record, type-change, open and cancel events. AccountTypeChange keeps the retained-earnings
 * mark in step with the type on each of those events and whenever the editor is shown. Before a
 * post, headerBeforePost checks that the number, name and type are filled in. After a save,
 * afterSave calls ledger::accountsChanged, even when the base class's own step throws.
 */
#include "ledger/GLAccountForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/FelqUtils.h"
#include "ledger/AccountLists.h"
#include "ledger/AccountTypes.h"
#include "platform/db/Diagnostics.h"
#include "platform/ui/MemoBinder.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroupBinder.h"
#include "platform/ui/ScreenScale.h"

namespace {

// Field names used several times below; kType drives both the radio binder and AccountTypeChange.
const QString kType = QStringLiteral("AccountType");
const QString kRetained = QStringLiteral("RetainedEarnings");
const QString kName = QStringLiteral("AccountName");

}  // namespace

namespace ledger {

// The vertical layout is set on the header panel, so the tab control fills it; the window is
// resized to the designed size first, and the scale step then works from that size.
void finishAccountEditor(ui::RecordEditor& editor, QTabWidget* pages, int width, int height)
{
    auto* layout = new QVBoxLayout(editor.headerPanel());
    layout->addWidget(pages);
    editor.stretchHeader();
    core::InstallEnterAsTab(&editor);
    editor.resize(width, height);
    ui::ScreenScale::instance().scaleClientSize(&editor);
}

CodeRow accountCodeRow(ui::RecordEditor& editor, QWidget* page, const QString& editName, const QString& field)
{
    // The row layout has no parent here; the caller adds it to its form, and Qt gives it to that
    // form.
    CodeRow row{new QLineEdit(page), new QCheckBox(QStringLiteral("Ditangguhkan"), page), new QHBoxLayout};
    row.edit->setObjectName(editName);
    editor.bindEdit(row.edit, field);
    // When the editor finds a duplicate number, the focus goes back to this box.
    editor.setDuplicateFocus(row.edit);
    row.suspended->setObjectName(QStringLiteral("chkSuspended"));
    row.suspended->setToolTip(QStringLiteral("Check here to prevent further transactions from being entered"));
    // Set with the mouse only: Enter after the number goes on to the name, and a name typed
    // into the box would tick it with its first blank.
    row.suspended->setFocusPolicy(Qt::ClickFocus);
    // Bound to "Suspended", which the account editor's new-record hook sets to false.
    editor.bindCheck(row.suspended, QStringLiteral("Suspended"));
    row.layout->addWidget(row.edit, 1);
    row.layout->addWidget(row.suspended);
    return row;
}

}  // namespace ledger

// The settings give the form name, table GLAccnt with key GLAccountID, the list form, and the
// message shown when a number or name is not unique.
TfrmGLAccount::TfrmGLAccount(db::Database& db)
    : ui::RecordEditor(db, ui::tableEditorSettings(QStringLiteral("frmGLAccount"), QStringLiteral("GLAccnt"),
                                                       QStringLiteral("GLAccountID"), QStringLiteral("frmGLAccounts"),
                                                       QStringLiteral("Kode Akun dan Nama Akun harus unik")))
{
    header().setKeyGivenAtWrite(QStringLiteral("GLAccountID"));

    // A new account starts unsuspended and without the mark, so neither field is null.
    header().onNewRecord += [](db::Dataset& ds) {
        ds.setValue(QStringLiteral("Suspended"), false);
        ds.setValue(kRetained, false);
    };
    // A type change, an open or a cancel each re-run AccountTypeChange, so after any of them the
    // mark's panel matches the record on screen.
    header().declareField(kType).onChange += [this](db::Field&) { AccountTypeChange(); };
    header().afterOpen += [this](db::Dataset&) { AccountTypeChange(); };
    header().afterCancel += [this](db::Dataset&) { AccountTypeChange(); };

    PageControl1 = new QTabWidget(headerPanel());
    auto* pageData = new QWidget;
    const ledger::CodeRow numberRow =
        ledger::accountCodeRow(*this, pageData, QStringLiteral("editGLAccount"), QStringLiteral("GLAccount"));
    editGLAccount = numberRow.edit;
    chkSuspended = numberRow.suspended;
    editAccountName = new QLineEdit(pageData);
    editAccountName->setObjectName(QStringLiteral("editAccountName"));
    bindEdit(editAccountName, kName);
    // The window title follows the name as it is typed.
    connect(editAccountName, &QLineEdit::textChanged, this, &TfrmGLAccount::showTitle);

    rgAccountType = new QGroupBox(QStringLiteral("Tipe Perkiraan"), pageData);
    rgAccountType->setObjectName(QStringLiteral("rgAccountType"));
    auto* types = new QVBoxLayout(rgAccountType);
    std::vector<std::pair<QRadioButton*, QVariant>> buttons;
    // Buttons 0 to 4 carry the types 1 to 5 as values, so picking the third button writes 3 to
    // AccountType.
    for (int type = 1; type <= 5; ++type) {
        QRadioButton* b = rbAccountType[type - 1] = new QRadioButton(ledger::AccountTypeName(type), rgAccountType);
        b->setObjectName(QStringLiteral("rbAccountType%1").arg(type));
        types->addWidget(b);
        buttons.emplace_back(b, type);
    }
    new ui::RadioGroupBinder(rgAccountType, header(), kType, std::move(buttons));
    // An error on AccountType is shown at the first button.
    setFieldControl(kType, rbAccountType[0]);

    // The mark sits in its own panel so that AccountTypeChange can disable it through the panel,
    // whatever the binder does.
    panelRetained_ = new QWidget(pageData);
    chkRetainedEarnings = new QCheckBox(QStringLiteral("Laba ditahan"), panelRetained_);
    chkRetainedEarnings->setObjectName(QStringLiteral("chkRetainedEarnings"));
    bindCheck(chkRetainedEarnings, kRetained);
    auto* retained = new QHBoxLayout(panelRetained_);
    retained->setContentsMargins(0, 0, 0, 0);
    retained->addWidget(chkRetainedEarnings);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Kode Akun:"), numberRow.layout);
    form->addRow(QStringLiteral("Nama:"), editAccountName);
    auto* data = new QVBoxLayout(pageData);
    data->addLayout(form);
    data->addWidget(rgAccountType);
    data->addWidget(panelRetained_);
    data->addStretch(1);
    PageControl1->addTab(pageData, QStringLiteral("Data"));

    auto* pageNotes = new QWidget;
    memoNotes = new QPlainTextEdit(pageNotes);
    memoNotes->setObjectName(QStringLiteral("memoNotes"));
    new ui::MemoBinder(memoNotes, header(), QStringLiteral("Notes"));
    setFieldControl(QStringLiteral("Notes"), memoNotes);
    auto* notes = new QVBoxLayout(pageNotes);
    notes->addWidget(memoNotes);
    PageControl1->addTab(pageNotes, QStringLiteral("Catatan"));

    // 330 by 300 is the designed size before screen scaling.
    ledger::finishAccountEditor(*this, PageControl1, 330, 300);
}

void TfrmGLAccount::AccountTypeChange()
{
    // Enabled only while the dataset is open and the type is 5; a closed dataset leaves the mark
    // disabled.
    const bool equity = header().isActive() && header().asInt(kType) == 5;
    panelRetained_->setEnabled(equity);
    // Writes only while editing, and only when the mark is not already false; a null mark counts
    // as set. For example, switching from 5 to 2 with the mark ticked writes false, while a record
    // that is only being browsed is left alone.
    if (!equity && header().isEditing() && (header().isNull(kRetained) || header().asBool(kRetained)))
        header().setValue(kRetained, false);
}

void TfrmGLAccount::showTitle()
{
    setWindowTitle(captionFor(editAccountName->text(), QStringLiteral("Perkiraan Baru")));
}

void TfrmGLAccount::showEvent(QShowEvent* event)
{
    // The base show runs first; after it, every opening starts on the data page with the mark's
    // state and the title refreshed and the focus on the number.
    ui::RecordEditor::showEvent(event);
    PageControl1->setCurrentIndex(0);
    AccountTypeChange();
    showTitle();
    editGLAccount->setFocus();
}

// The checks run in the order number, name, type. Each switches to the data page before pointing
// at the box, so the box is visible even when the notes page was showing. The buttons only carry 1
// to 5, so a type of 0 means none was chosen.
void TfrmGLAccount::headerBeforePost()
{
    if (header().asString(QStringLiteral("GLAccount")).isEmpty()) {
        PageControl1->setCurrentIndex(0);
        ui::refuseAt(editGLAccount, QStringLiteral("Data 'Kode Akun' harus diisi"));
    }
    if (header().asString(kName).isEmpty()) {
        PageControl1->setCurrentIndex(0);
        ui::refuseAt(editAccountName, QStringLiteral("Data 'Nama' harus diisi"));
    }
    if (header().asInt(kType) == 0) {
        PageControl1->setCurrentIndex(0);
        ui::refuseAt(rbAccountType[0], QStringLiteral("Data 'Tipe Akun' harus diisi"));
    }
}

void TfrmGLAccount::afterSave(bool inserted)
{
    try {
        ui::RecordEditor::afterSave(inserted);
    } catch (...) {
        // Repositioning the list is a courtesy; the lookups are re-read all the same.
        ZUVO_LOG_SWALLOWED("repositioning the list after a save");
    }
    ledger::accountsChanged();
}
