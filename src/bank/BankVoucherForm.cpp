#include "bank/BankVoucherForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "ledger/AccountLineColumns.h"
#include "ledger/VoucherSums.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"

namespace {

// The lines' amounts added up; MoneyOverflow beyond what money holds.
db::Money linesTotal(const db::Query* lines)
{
    db::Money total;
    if (!lines || !lines->isActive()) return total;
    for (int row = 0; row < lines->recordCount(); ++row)
        total += lines->record(row).asMoney(QStringLiteral("GLAmount"));
    return total;
}

}  // namespace

TfrmBankVoucher::TfrmBankVoucher(db::Database& db, const bank::VoucherKind& kind, QWidget* parent)
    : bank::BankDocumentEditor(db, kind, parent)
{
    bank_ = addBankChoice(QStringLiteral("Bank/Kas:"), "cboBank", "btnBank", QStringLiteral("BankID"));
    cboBank = bank_.combo;
    btnBank = bank_.button;
    buildLines();

    // The receipt is typed from its number down; the payment from its period, the number
    // after the date and the description before the bank. The amount and the lines follow.
    QWidget* date = editTransDate->lineEdit();
    if (kind.numberFirst)
        layoutHeader({bank_}, {editJVNumber, editGLPeriod, editGLYear, date, cboBank, editTransDescription,
                               editChequeAmount, linesGrid()});
    else
        layoutHeader({bank_}, {editGLPeriod, editGLYear, date, editJVNumber, editTransDescription, cboBank,
                               editChequeAmount, linesGrid()});
    setLastHeaderEdit(editChequeAmount);

    header().addListener(this);
    lines()->addListener(this);
    widenToLines();
    showTotals();
}

TfrmBankVoucher::~TfrmBankVoucher()
{
    header().removeListener(this);
    lines()->removeListener(this);
}

void TfrmBankVoucher::buildLines()
{
    const bank::VoucherKind& k = kind();
    db::Query& l = addLines({QStringLiteral("SELECT *"), QStringLiteral("FROM ") + k.detailTable,
                             QStringLiteral("WHERE %1 =:%1").arg(k.idField), QStringLiteral("ORDER BY Seq")},
                            k.idField, QStringLiteral("Seq"));
    l.declareField(QStringLiteral("GLAmount")).setDisplayFormat(ui::MoneyFormat).setEditFormat(QStringLiteral("0.00#"));

    accounts_ = new ledger::AccountLineColumns(l, this);
    accounts_->beforePick = [this] {
        // A posted voucher says why before any picker opens (the refused edit throws).
        if (!isPosted()) return;
        header().edit();
        throw db::Abort();
    };
    accounts_->addColumns(*linesModel());
    linesModel()->addColumn(QStringLiteral("GLAmount"), QStringLiteral("Jumlah"), 100);
    linesModel()->addColumn(QStringLiteral("LineDescription"), QStringLiteral("Keterangan"), 200);
    linesModel()->attachView(linesGrid());
    accounts_->attach(linesGrid());

    lblTotals = new QLabel(this);
    lblTotals->setObjectName(QStringLiteral("lblTotals"));
    addBottomControl(lblTotals);
    lblNoLines = new QLabel(bank::withoutLinesHint(), this);
    lblNoLines->setObjectName(QStringLiteral("lblNoLines"));
    addBottomControl(lblNoLines);
}

bool TfrmBankVoucher::hasLines() const
{
    const db::Query* l = lines();
    return l && l->isActive() && l->recordCount() > 0;
}

void TfrmBankVoucher::showTotals()
{
    const bool withLines = hasLines();
    lblNoLines->setVisible(!withLines);
    lblTotals->setVisible(withLines);
    if (!withLines) return;
    try {
        const db::Money amount =
            header().isActive() && header().currentRow() >= 0 ? header().asMoney(kind().amountField) : db::Money();
        lblTotals->setText(bank::voucherLinesTotalsText(linesTotal(lines()), amount));
        lblTotals->setToolTip({});
    } catch (const db::MoneyOverflow&) {
        // Short, for the totals line; the save says it in full.
        lblTotals->setText(QStringLiteral("Total melebihi batas"));
        lblTotals->setToolTip(ledger::voucherOverflowMessage());
    }
}

void TfrmBankVoucher::headerBeforePost()
{
    bank::BankDocumentEditor::headerBeforePost();
    // Money posted without a bank, or on a bank without a ledger account, would sit on no
    // account that any bank view shows; a voucher with lines would wait for a posting that
    // can never take it.
    requireBankAccount(bank_, QStringLiteral("BankID"), true);
    const db::Money amount = header().asMoney(kind().amountField);
    if (amount.isZero()) ui::refuseAt(editChequeAmount, bank::amountRequiredMessage());
    if (!hasLines()) return;

    // The lines are the voucher's other side: they carry the whole amount.
    db::Money total;
    try {
        total = linesTotal(lines());
    } catch (const db::MoneyOverflow&) {
        total = db::Money::fromRaw(db::Money::LimitRaw + 1);
    }
    if (!total.withinLimit()) ui::refuseAt(linesGrid(), ledger::voucherOverflowMessage());
    if (total != amount) ui::refuseAt(linesGrid(), bank::unbalancedLinesMessage(amount - total));
}

void TfrmBankVoucher::lineBeforePost(db::Dataset& ds) { accounts_->requireAccount(ds); }

void TfrmBankVoucher::documentWritten()
{
    // A voucher posted before this save gets no second line; one with lines waits for the
    // list's posting into its journal voucher.
    if (isPosted() || hasLines()) return;
    try {
        bank::VoucherPosting(header().database(), kind()).post(header().asInt(kind().idField));
    } catch (const ui::InputError& e) {
        ui::refuseAt(cboBank, e.text());
    }
}

void TfrmBankVoucher::afterSave(bool inserted)
{
    // Show the voucher as the file now holds it while the window stays.
    openRecord(header().value(kind().idField));
    bank::BankDocumentEditor::afterSave(inserted);
    if (!isPosted())
        ui::showInformation(bank::waitsForPostingMessage(kind(), header().asString(kind().numberField)), this);
}

void TfrmBankVoucher::lineDeleteKey(int column) { accounts_->deleteKey(column); }

bool TfrmBankVoucher::lineKeyTyped(int column, QChar key) { return accounts_->keyTyped(column, key); }

bool TfrmBankVoucher::lineDoubleClick(int column) { return accounts_->doubleClick(column); }

bool TfrmBankVoucher::lineClicked(const QModelIndex& cell) { return accounts_->clicked(cell); }

TfrmBankIn::TfrmBankIn(db::Database& db, QWidget* parent) : TfrmBankVoucher(db, bank::receiptKind(), parent) {}

TfrmBankOut::TfrmBankOut(db::Database& db, QWidget* parent) : TfrmBankVoucher(db, bank::paymentKind(), parent) {}
