/*
 * Builds and runs the budget editor over one GLBudget row: an account picker, three sub-account
 * combos, a two-digit year, and thirteen amount boxes, each paired with a slider. Field change
 * handlers and the slider signal keep each amount and its slider in step, and two flags stop them
 * from feeding back into each other. On every non-spontaneous show the slider scale is set, and
 * all conversions between amounts and positions go through ledger/BudgetScale. Before posting, the
 * account is required, empty sub-accounts become 0, and amounts on the wrong side for the account
 * are confirmed. Writing a new row first removes a deleted row with the same key.
 */
#include "ledger/GLBudgetAccountForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QVBoxLayout>

#include "core/AccountNumberField.h"
#include "core/FelqUtils.h"
#include "core/LookUpsData.h"
#include "core/TwoDigitYearBinder.h"
#include "ledger/AccountPickers.h"
#include "ledger/BudgetScale.h"
#include "ledger/GLAccountsForm.h"
#include "platform/ui/Binders.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WindowParts.h"

namespace {

const QString Title = QStringLiteral("Anggaran");
// A credit shows as its absolute value followed by "CR".
const QString AmountFormat = QStringLiteral("#,###,##0.00#;#,###,##0.00#CR");

ui::EditorSettings budgetEditorSettings()
{
    // The five fields listed are the budget's key, and the last argument is the refusal text shown
    // when that key already exists.
    ui::EditorSettings s = ui::tableEditorSettings(
        QStringLiteral("frmGLBudgetAccount"), QStringLiteral("GLBudget"),
        QStringLiteral("GLAccountID;SubAccount1ID;SubAccount2ID;SubAccount3ID;GLYear"), QStringLiteral("frmGLBudget"),
        QStringLiteral("Anggaran untuk akun dan tahun ini sudah ada"));
    return s;
}

bool isEnter(const QKeyEvent* key)
{
    // Return or keypad Enter counts only when no modifier other than the keypad flag is held, so
    // Shift+Enter or Ctrl+Enter is left alone.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

TfrmGLBudgetAccount::TfrmGLBudgetAccount(db::Database& db, std::optional<int64_t> listAccount)
    : ui::RecordEditor(db, budgetEditorSettings())
{
    setWindowTitle(Title);
    core::TdmLookUps& lookups = core::dmLookUps();
    db::Dataset& h = header();

    QWidget* panel = headerPanel();
    auto* grid = new QGridLayout(panel);

    account = new core::AccountNumberField(*this, QStringLiteral("GLAccountID"), QStringLiteral("GLAccount"), panel);
    account->pick = [](QWidget* edit, int current) { return ledger::pickAccountForEdit(edit, current, 0); };
    // The chart button opens the chart of accounts positioned on the account id currently entered,
    // or without positioning when there is none.
    account->openChart = [](std::optional<qint64> id) { ledger::openAccountsAt(id); };
    editGLAccount = account->edit;
    editGLAccount->setObjectName(QStringLiteral("editGLAccount"));
    cboGLAccount = account->lookup;
    btnGLAccount = account->button;
    setDuplicateFocus(editGLAccount);
    grid->addWidget(new QLabel(QStringLiteral("Kode Akun:"), panel), 0, 0);
    auto* accountRow = new QHBoxLayout;
    accountRow->addWidget(editGLAccount);
    accountRow->addWidget(cboGLAccount, 1);
    accountRow->addWidget(btnGLAccount);
    grid->addLayout(accountRow, 0, 1, 1, 2);

    for (int i = 0; i < 3; ++i) {
        const int list = i + 1;
        cboSubAccount[size_t(i)] = new QComboBox(panel);
        cboSubAccount[size_t(i)]->setObjectName(QStringLiteral("cboSubAccount%1").arg(list));
        // List N's combo stores SubAccountID from code list N into SubAccountNID, shows
        // SubAccountName, and adds the code as an extra column in its drop-down.
        ui::ComboBinder* binder =
            bindCombo(cboSubAccount[size_t(i)], QStringLiteral("SubAccount%1ID").arg(list), lookups.tblGLAcSub(list),
                      QStringLiteral("SubAccountID"), QStringLiteral("SubAccountName"));
        binder->addListColumn(QStringLiteral("SubAccount"));
        grid->addWidget(new QLabel(QStringLiteral("Subaccount %1:").arg(list), panel), 1 + i, 0);
        grid->addWidget(cboSubAccount[size_t(i)], 1 + i, 1, 1, 2);
    }

    editGLYear = new QLineEdit(panel);
    editGLYear->setObjectName(QStringLiteral("editGLYear"));
    ui::fitTextWidth(editGLYear, QStringLiteral("00000"));
    h.declareField(QStringLiteral("GLYear")).setDisplayLabel(QStringLiteral("Year"));
    // The year is typed as two digits. The binder is given its own refusal text for a year it
    // rejects.
    new core::TwoDigitYearBinder(editGLYear, h, QStringLiteral("GLYear"),
                                 QStringLiteral("Tahun tidak sesuai...\rMasukkan 2 digit tahun"));
    setFieldControl(QStringLiteral("GLYear"), editGLYear);
    grid->addWidget(new QLabel(QStringLiteral("Tahun:"), panel), 4, 0);
    grid->addWidget(editGLYear, 4, 1, Qt::AlignLeft);

    auto* amounts = new QGroupBox(QStringLiteral("Jumlah"), panel);
    amounts->setObjectName(QStringLiteral("GroupBox1"));
    auto* amountGrid = new QGridLayout(amounts);
    // Bar 0 is the opening balance and bars 1 to 12 are the periods, in the same numbering
    // amountField uses.
    for (int bar = 0; bar < 13; ++bar) {
        const QString field = amountField(bar);
        h.declareField(field).setDisplayFormat(AmountFormat).setEditFormat(QStringLiteral("0.00#"));
        auto* edit = new QLineEdit(amounts);
        edit->setObjectName(bar == 0 ? QStringLiteral("editOpeningBal") : QStringLiteral("editAmount%1").arg(bar));
        edit->setAlignment(Qt::AlignRight);
        ui::fitTextWidth(edit, QStringLiteral("000,000,000,000.00CR"));
        bindEdit(edit, field);
        editAmount[size_t(bar)] = edit;

        auto* slider = new QSlider(Qt::Horizontal, amounts);
        slider->setObjectName(QStringLiteral("TrackBar%1").arg(bar));
        // The slider spans 0 to kTrackBarMax. An arrow key moves it 1% of that range and Page Up
        // or Page Down moves it 10%.
        slider->setRange(0, ledger::kTrackBarMax);
        slider->setTickPosition(QSlider::NoTicks);
        slider->setSingleStep(ledger::kTrackBarMax / 100);
        slider->setPageStep(ledger::kTrackBarMax / 10);
        slider->setFocusPolicy(Qt::ClickFocus);  // Tab goes from amount to amount
        slider->setMinimumWidth(200);
        TrackBar[size_t(bar)] = slider;
        // valueChanged fires both for user moves and for setValue calls from positionBar. barMoved
        // tells the two apart through positioning_.
        connect(slider, &QSlider::valueChanged, this, [this, bar](int position) { barMoved(bar, position); });

        amountGrid->addWidget(
            new QLabel(bar == 0 ? QStringLiteral("Saldo Awal:") : QStringLiteral("Periode %1:").arg(bar), amounts), bar,
            0);
        amountGrid->addWidget(edit, bar, 1);
        amountGrid->addWidget(slider, bar, 2);

        // A typed amount moves its bar; an amount set from the bar leaves it where the user put it.
        h.declareField(field).onChange += [this, bar](db::Field&) {
            if (!dragging_) positionBar(bar);
        };
    }
    editOpeningBal = editAmount[0];
    amountGrid->setColumnStretch(2, 1);
    grid->addWidget(amounts, 5, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(6, 1);
    stretchHeader();

    auto* btnHelp = new QPushButton(QStringLiteral("&Panduan"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->hide();
    addBottomControl(btnHelp);

    // A new budget is a budget ("B") of the window's current account.
    h.onNewRecord += [listAccount](db::Dataset& ds) {
        ds.setValue(QStringLiteral("ActualBudget"), QStringLiteral("B"));
        if (listAccount) ds.setValue(QStringLiteral("GLAccountID"), qint64(*listAccount));
    };
    h.declareField(QStringLiteral("GLAccountID")).onChange += [this](db::Field&) {
        showCaption();
        // Before the first show the scale is still 0 and nothing is drawn. After that, an account
        // change redraws every bar, because the direction of a bar depends on the account type.
        if (curTrackBarMaxAmount.raw() > 0) positionBars();  // the normal side follows the type
    };
    h.declareField(QStringLiteral("GLYear")).onChange += [this](db::Field&) { showCaption(); };

    // Keys go down the form: account, sub-accounts, year, then the amounts.
    QWidget* order[] = {editGLAccount,    cboGLAccount,     btnGLAccount, cboSubAccount[0],
                        cboSubAccount[1], cboSubAccount[2], editGLYear};
    // Tab goes through the account controls, the three sub-accounts and the year, then on to the
    // opening balance and periods 1 to 12.
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    setTabOrder(editGLYear, editAmount[0]);
    for (size_t i = 0; i + 1 < editAmount.size(); ++i) setTabOrder(editAmount[i], editAmount[i + 1]);

    // Enter moves on to the next control; in the number box with a number straight to the year.
    editGLAccount->installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        if (!w->isWindow() && w != editGLAccount && (w->focusPolicy() & Qt::TabFocus)) core::InstallEnterAsTab(w);
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    resize(560, 560);
    ui::ScreenScale::instance().scaleClientSize(this);
}

QString TfrmGLBudgetAccount::amountField(int bar)
{
    return bar == 0 ? QStringLiteral("OpeningBal") : QStringLiteral("Amount%1").arg(bar);
}

int TfrmGLBudgetAccount::accountType() const
{
    const QVariant id = header().isActive() ? header().value(QStringLiteral("GLAccountID")) : QVariant();
    // With no active row or no account, the type is 0, and 0 is what the scale and sign helpers
    // then receive.
    if (id.isNull()) return 0;
    return core::dmLookUps()
        .tblGLAccnt()
        .lookup(QStringLiteral("GLAccountID"), id, QStringLiteral("AccountType"))
        .toInt();
}

int TfrmGLBudgetAccount::TrackBarPosition(db::Money amount) const
{
    return ledger::trackBarPosition(amount, curTrackBarMaxAmount, accountType());
}

db::Money TfrmGLBudgetAccount::AmountViaTrackBar(int position)
{
    // The row is put in edit state before the amount is computed, so the setValue in barMoved does
    // not meet a browsing row.
    if (!header().isEditing()) header().edit();
    return ledger::amountViaTrackBar(position, curTrackBarMaxAmount, accountType());
}

void TfrmGLBudgetAccount::showCaption()
{
    const db::Dataset& h = header();
    if (!h.isActive()) return;
    // A row with year Y and account name N gets the caption "Y Anggaran: N". Without a year it is
    // "Anggaran: N", and without an account only the year part remains.
    QString caption = h.isNull(QStringLiteral("GLYear")) ? Title : h.asString(QStringLiteral("GLYear")) + " " + Title;
    const QVariant id = h.value(QStringLiteral("GLAccountID"));
    if (!id.isNull()) {
        const QString name = core::dmLookUps()
                                 .tblGLAccnt()
                                 .lookup(QStringLiteral("GLAccountID"), id, QStringLiteral("AccountName"))
                                 .toString();
        caption += QStringLiteral(": ") + name;
    }
    setWindowTitle(caption);
}

void TfrmGLBudgetAccount::positionBar(int bar)
{
    if (!header().isActive()) return;
    // The flag stays set across setValue so that the valueChanged signal it raises is not taken
    // for a user drag.
    positioning_ = true;
    TrackBar[size_t(bar)]->setValue(TrackBarPosition(header().asMoney(amountField(bar))));
    positioning_ = false;
}

void TfrmGLBudgetAccount::positionBars()
{
    for (int bar = 0; bar < 13; ++bar) positionBar(bar);
}

void TfrmGLBudgetAccount::barMoved(int bar, int position)
{
    if (positioning_) return;  // set from its amount, not by the user
    // Failures from entering edit state or setting the value go to ui::reportFailures with this
    // editor as parent.
    ui::reportFailures(this, [&] {
        const db::Money amount = AmountViaTrackBar(position);
        // dragging_ keeps the GLAccount-independent onChange handler from repositioning this same
        // bar. It is cleared before a rethrow, so later typed amounts still move their bars.
        dragging_ = true;
        try {
            header().setValue(amountField(bar), amount);
        } catch (...) {
            dragging_ = false;
            throw;
        }
        dragging_ = false;
    });
}

void TfrmGLBudgetAccount::showEvent(QShowEvent* event)
{
    ui::RecordEditor::showEvent(event);
    // Shows that come from the window system, such as restoring a minimized window, skip this
    // block, so the scale is never recomputed after the first show.
    if (event->spontaneous()) return;
    // The full scale: 10,000 for a new budget, else from the stored amounts; fixed from here on.
    if (isNewDocument()) {
        // For a new budget the bars are not positioned here; each one moves as its amount is
        // typed.
        curTrackBarMaxAmount = ledger::newBudgetFullScale();
    } else {
        std::array<std::optional<db::Money>, 13> amounts;
        for (int bar = 0; bar < 13; ++bar)
            if (!header().isNull(amountField(bar))) amounts[size_t(bar)] = header().asMoney(amountField(bar));
        curTrackBarMaxAmount = ledger::budgetFullScale(accountType(), amounts);
        positionBars();
    }
    showCaption();
    editGLAccount->setFocus(Qt::OtherFocusReason);
}

bool TfrmGLBudgetAccount::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editGLAccount && event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
        // Leaving the box checks the number; an unknown one takes the focus back.
        if (editGLAccount->text().trimmed().isEmpty())
            core::EnterAsTab(Qt::Key_Return, this);
        else
            editGLYear->setFocus(Qt::TabFocusReason);
        // The key is consumed so that the base editor does not also act on it.
        return true;
    }
    return ui::RecordEditor::eventFilter(watched, event);
}

void TfrmGLBudgetAccount::headerBeforePost()
{
    db::Dataset& h = header();
    if (h.isNull(QStringLiteral("GLAccountID"))) ui::refuseAt(editGLAccount, QStringLiteral("Data 'Akun' harus diisi"));
    for (int list = 1; list <= 3; ++list) {
        const QString field = QStringLiteral("SubAccount%1ID").arg(list);
        // SQL's `=` never matches NULL, so the key check and the equality match in
        // takeOverDeletedBudget both depend on these zeros.
        if (h.isNull(field)) h.setValue(field, 0);
    }
    // The sign check runs last, after the account check and the sub-account zeros.
    warnAboutSigns();
}

void TfrmGLBudgetAccount::documentWriting()
{
    // Only a new row needs this; an edited row keeps its own key.
    if (isNewDocument()) takeOverDeletedBudget();
}

void TfrmGLBudgetAccount::warnAboutSigns()
{
    // Amounts on the account's other side are asked about, not refused.
    const db::Dataset& h = header();
    const bool debit = ledger::debitNormal(accountType());
    for (int bar = 0; bar < 13; ++bar) {
        const db::Money a = h.asMoney(amountField(bar));
        // Zero passes on both sides. A debit-normal account asks about a negative amount, and a
        // credit-normal account asks about a positive one; an asset budget of -500 in period 3
        // prompts on that period.
        if (debit ? a.raw() >= 0 : a.raw() <= 0) continue;
        const QString text =
            debit ? QStringLiteral("Aktiva dan Biaya normalnya sebagai debit...\rAnda memasukkan sebagai kredit.")
                  : QStringLiteral(
                        "Pendapatan, pasiva, dan modal normalnya sebagai kredit (bernilai minus)...\r"
                        "Anda memasukkan sebagai debit.");
        // OK accepts the rest without asking again, because the return leaves the loop. Cancel
        // puts the focus on that amount and stops the post with db::Abort.
        if (ui::confirmOkCancel(QStringLiteral("Warning"), text, this)) return;
        ui::focusControl(editAmount[size_t(bar)]);
        throw db::Abort();
    }
}

void TfrmGLBudgetAccount::takeOverDeletedBudget()
{
    // A deleted budget keeps its key in the table; a new budget for the same account,
    // sub-accounts and year takes its place instead of meeting the duplicate refusal. A live
    // budget with that key still gives the refusal.
    const db::Dataset& h = header();
    // Only rows with DeletedAt set are removed. If a live row has the same key it stays, and the
    // duplicate refusal follows.
    auto st = h.database().prepare(
        "DELETE FROM GLBudget WHERE GLAccountID = :account AND SubAccount1ID = :sub1 AND SubAccount2ID = :sub2"
        " AND SubAccount3ID = :sub3 AND GLYear = :year AND DeletedAt IS NOT NULL");
    st.bind(":account", h.value(QStringLiteral("GLAccountID")))
        .bind(":sub1", h.value(QStringLiteral("SubAccount1ID")))
        .bind(":sub2", h.value(QStringLiteral("SubAccount2ID")))
        .bind(":sub3", h.value(QStringLiteral("SubAccount3ID")))
        .bind(":year", h.value(QStringLiteral("GLYear")));
    st.exec();
}
