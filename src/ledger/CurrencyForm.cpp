/*
 * Builds and checks the currency editor, a window with two pages: the first binds the name and
 * exchange rate, and the second holds one account field per entry of accountRows. The constructor
 * creates each control and binds it to its Currency column. showEvent resets the page, title and
 * focus whenever the program shows the window. headerBeforePost refuses a save that lacks the name
 * or a required account, or that repeats a name, and first switches to the page of the control
 * concerned. afterSave asks the lookups data module to refresh its currency table if it is open.
 */
#include "ledger/CurrencyForm.h"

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
#include "ledger/AccountPickers.h"
#include "ledger/GLAccountsForm.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"

namespace {

// One row of the accounts page. The constructor's loop is driven by this table, so each entry
// becomes a labelled edit, lookup and button bound to that column.
struct AccountRow {
    const char* field;
    const char* caption;
    const char* name;   // of the controls: edAP, cboAP, btnAP, …
    const char* hint;
};

// The order here is the row order on the page. The field texts are the same ones headerBeforePost
// later passes to account(), which matches them without regard to case.
const AccountRow accountRows[] = {
    {"APGLAccountID", "Akun Pembayaran (AP):", "AP", nullptr},
    {"GainLossExchangeGLAccntID", "Laba/Rugi Nila Tukar:", "GainLoss", "Gain/Loss on Foreign Exchange"},
    {"ARGLAccountID", "Akun Penerimaan (AR):", "AR", nullptr},
    {"APDiscGLAccountID", "Diskon AP:", "APDisc", nullptr},
    {"ARDiscGLAccountID", "Diskon AR:", "ARDisc", nullptr},
    {"DfltWriteOffGLAccountID", "Default Penghapusan AR:", "WriteOff", nullptr},
};

QLineEdit* namedEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

}  // namespace

TfrmCurrency::TfrmCurrency(db::Database& db)
    : ui::RecordEditor(db, ui::tableEditorSettings(QStringLiteral("frmCurrency"), QStringLiteral("Currency"),
                                                       QStringLiteral("CurrencyID"), QStringLiteral("frmCurrencies"),
                                                       QStringLiteral("Nama mata uang harus unik.")))
{
    setWindowTitle(QStringLiteral("Mata Uang"));
    header().setKeyGivenAtWrite(QStringLiteral("CurrencyID"));

    pageControl = new QTabWidget(headerPanel());
    pageControl->setObjectName(QStringLiteral("pageControl"));
    tabData = new QWidget;
    tabData->setObjectName(QStringLiteral("tabData"));
    tabAccounts = new QWidget;
    tabAccounts->setObjectName(QStringLiteral("tabAccounts"));
    pageControl->addTab(tabData, QStringLiteral("Data"));
    pageControl->addTab(tabAccounts, QStringLiteral("Kode Akun"));

    edCurrencyName = namedEdit(tabData, "edCurrencyName");
    bindEdit(edCurrencyName, QStringLiteral("CurrencyName"));
    setDuplicateFocus(edCurrencyName);
    edExchangeRate = namedEdit(tabData, "edExchangeRate");
    edExchangeRate->setToolTip(QStringLiteral("Factor by which to multiply foreign amount"));
    bindEdit(edExchangeRate, QStringLiteral("ExchangeRate"));
    auto* data = new QGridLayout(tabData);
    data->addWidget(new QLabel(QStringLiteral("Nama:"), tabData), 0, 0);
    data->addWidget(edCurrencyName, 0, 1);
    data->addWidget(new QLabel(QStringLiteral("Nilai Tukar:"), tabData), 1, 0);
    data->addWidget(edExchangeRate, 1, 1);
    data->setRowStretch(2, 1);
    // Each keystroke in the name retitles the window, so the caption follows the name as it is
    // typed.
    connect(edCurrencyName, &QLineEdit::textChanged, this, &TfrmCurrency::showTitle);

    auto* grid = new QGridLayout(tabAccounts);
    int row = 0;
    for (const AccountRow& r : accountRows) {
        // Each field is bound to column r.field and takes r.name for its controls. Its button
        // picks an account through pickAccountForEdit, starting from the current one, and
        // openChart opens the chart of accounts at the chosen id.
        auto* field = new core::AccountNumberField(*this, QString::fromLatin1(r.field), QString::fromLatin1(r.name),
                                                   tabAccounts);
        field->pick = [](QWidget* edit, int current) { return ledger::pickAccountForEdit(edit, current, 0); };
        field->openChart = [](std::optional<qint64> id) { ledger::openAccountsAt(id); };
        if (r.hint) field->edit->setToolTip(QString::fromLatin1(r.hint));
        grid->addWidget(new QLabel(QString::fromUtf8(r.caption), tabAccounts), row, 0);
        grid->addWidget(field->edit, row, 1);
        grid->addWidget(field->lookup, row, 2);
        grid->addWidget(field->button, row, 3);
        accounts_.push_back(field);
        ++row;
    }
    // Column 2 holds the lookup control, so it takes the spare width. The stretch on the row after
    // the last one keeps the rows packed at the top.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);

    auto* layout = new QVBoxLayout(headerPanel());
    layout->addWidget(pageControl);
    stretchHeader();

    // Enter moves on to the next control.
    for (QWidget* w : findChildren<QWidget*>())
        if (!w->isWindow() && (w->focusPolicy() & Qt::TabFocus)) core::InstallEnterAsTab(w);
    // With auto-default off, a focused push button does not become the default button that Enter
    // presses, so Enter keeps moving between controls.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    resize(420, 260);
    // Runs after resize, so it is the 420×260 base size that gets scaled.
    ui::ScreenScale::instance().scaleClientSize(this);
}

// A linear search over the six fields, ignoring case. The names headerBeforePost passes must be
// ones in accountRows, because it uses the edit of the result directly.
core::AccountNumberField* TfrmCurrency::account(const QString& field) const
{
    for (core::AccountNumberField* f : accounts_)
        if (f->field().compare(field, Qt::CaseInsensitive) == 0) return f;
    return nullptr;
}

void TfrmCurrency::showTitle()
{
    setWindowTitle(captionFor(edCurrencyName->text(), QStringLiteral("Mata Uang Baru")));
}

void TfrmCurrency::showEvent(QShowEvent* event)
{
    ui::RecordEditor::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only a show the program asks for resets the page, title and focus, so the user
    // keeps their place after a restore.
    if (event->spontaneous()) return;
    showTitle();
    pageControl->setCurrentWidget(tabData);
    edCurrencyName->setFocus(Qt::OtherFocusReason);
}

// Shows the page first so that the control ui::refuseAt points to is visible. Because it is
// noreturn, it ends the save check at the first refusal.
void TfrmCurrency::refuse(QWidget* page, QWidget* control, const QString& message)
{
    pageControl->setCurrentWidget(page);
    ui::refuseAt(control, message);
}

// The checks run in a fixed order and the first failure ends the save, so the user sees one
// problem per attempt, with the name checked before any account.
void TfrmCurrency::headerBeforePost()
{
    db::Dataset& h = header();
    // An account id of 0 counts as no account chosen.
    const auto noAccount = [&](const char* field) { return h.asInt(QString::fromLatin1(field)) == 0; };
    if (h.asString(QStringLiteral("CurrencyName")).trimmed().isEmpty())
        refuse(tabData, edCurrencyName, QStringLiteral("Data 'Mata Uang' harus diisi."));
    if (noAccount("APGLAccountID"))
        refuse(tabAccounts, account("APGLAccountID")->edit, QStringLiteral("Data 'Kode Akun Pembayaran (AP)' harus diisi."));
    // The gain/loss account is required only when a non-zero exchange rate is entered; a rate of 0
    // passes without it.
    if (h.asDouble(QStringLiteral("ExchangeRate")) != 0 && noAccount("GainLossExchangeGLAccntID"))
        refuse(tabAccounts, account("GainLossExchangeGLAccntID")->edit,
               QStringLiteral("Data 'Kode Akun Laba/Rugi Nilai Tukar' harus diisi jika nilai tukar diisi."));
    if (noAccount("ARGLAccountID"))
        refuse(tabAccounts, account("ARGLAccountID")->edit, QStringLiteral("Data 'Kode Akun Penerimaan (AR)' harus diisi."));
    if (noAccount("APDiscGLAccountID"))
        refuse(tabAccounts, account("APDiscGLAccountID")->edit,
               QStringLiteral("Data 'Kode Akun Diskon Akun Pembayaran (AP)' harus diisi."));
    if (noAccount("ARDiscGLAccountID"))
        refuse(tabAccounts, account("ARDiscGLAccountID")->edit,
               QStringLiteral("Data 'Kode Akun Diskon Akun Penerimaan (AR)' harus diisi."));

    // Names are unique among all currencies, deleted ones included (the table's index says so).
    const QVariant id = h.value(QStringLiteral("CurrencyID"));
    // COLLATE NOCASE makes "USD" and "usd" the same name. IS NOT is also true when the id is null,
    // so a currency not yet written is compared with every stored row, and an existing one with
    // every row but itself.
    auto same = h.database().prepare(
        "SELECT COUNT(*) FROM Currency WHERE CurrencyName = :n COLLATE NOCASE AND CurrencyID IS NOT :id");
    same.bind(":n", h.asString(QStringLiteral("CurrencyName"))).bind(":id", id);
    // A step that yields no row counts as no duplicate.
    if (same.step() && same.getInt64(0) > 0) refuse(tabData, edCurrencyName, settings().messages.duplicate);

}

void TfrmCurrency::afterSave(bool inserted)
{
    // The base class's save handling runs first. Then the lookups module refreshes tblCurrency,
    // but only if it is open.
    ui::RecordEditor::afterSave(inserted);
    core::dmLookUps().refreshIfOpen(QStringLiteral("tblCurrency"));
}
