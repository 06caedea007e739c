#pragma once
// Bank vouchers: money received into a bank or cash account ("Bank/Kas Masuk", `BankIn`) or
// paid out of one ("Bank/Kas Keluar", `BankOut`). Both kinds are one implementation driven by
// a kind descriptor; this file holds what writes data: the counters that number new
// vouchers and the posting that marks a stored voucher posted and writes its one ledger
// line on the bank's account.

#include <QString>
#include <QVariant>

#include <cstdint>

#include "ledger/JVWriter.h"
#include "platform/db/Money.h"

namespace db {
class Database;
}

namespace bank {

// The one-row counter tables bank documents are numbered from.
enum class CounterTable { BankIn, BankOut, BankTransfer };

struct VoucherIdentity {
    int64_t id = 0;
    QString number;  // decimal digits, 1001 to 10000000
};

// Takes the next identifier and number from its counter and advances it at once, in a short
// transaction of its own: two users never get the same identifier, and a voucher abandoned
// before its save still uses both up. An empty counter starts at identifier 0; a number of
// 1000 or less, or above 10,000,000, starts again at 1001.
class VoucherCounter {
public:
    VoucherCounter(db::Database& db, CounterTable table);
    VoucherIdentity take();

private:
    db::Database& db_;
    CounterTable table_;
};

// What tells a receipt from a payment and from a transfer between two banks.
struct VoucherKind {
    QString table;        // "BankIn"
    QString idField;      // "BankInID"
    QString numberField;  // "BankInNo"
    QString dateField;    // "BankInDate"
    QString amountField;  // "BankInAmount"
    CounterTable counter;
    QString source;               // of the ledger line: "AR" / "AP" / "TR"
    QString transType;            // "Chq" / "Pmt" / "Trx"
    int sign;                     // the line carries the amount times this (a transfer: both signs)
    QString instanceName;         // "frmBankIn"
    QString listWindow;           // "frmBankIns"
    QString name;                 // "Bank/Kas Masuk"
    bool numberFirst;             // the number leads the tab order (receipt, transfer), else the period does
    QString detailTable;          // "BankInDet": the lines an outside program may have given a voucher
    QString journalSource;        // of the journal voucher its posting writes: "BR" / "BP"
    QString listNumberCaption;    // the list's number column: "No. Pemasukan"
    QString reportNumberCaption;  // the list report's: "No. Pemasukkan"
    QString deleteNoun;           // the delete question's: "Pemasukkan"

    QString newCaption() const { return name + QStringLiteral(" Baru"); }
    QString postedMessage() const;
    QString duplicateMessage() const;
    QString changedMessage() const;
    QString failurePrefix() const;
};

const VoucherKind& receiptKind();
const VoucherKind& paymentKind();
const VoucherKind& transferKind();

// Refusals of a voucher's bank (none chosen, deleted, without a live ledger account): the
// money would land on no account that any bank view shows. `caption` names the bank's field.
QString noBankMessage(const QString& caption = QStringLiteral("Bank/Kas"));
QString deletedBankMessage(const QString& bankName);
QString bankWithoutAccountMessage(const QString& bankName);

// Refusals and notes of a voucher's save: no amount (empty or zero); lines that do not add up
// to the amount, by `difference` (the amount less the lines); a voucher with lines saved and
// waiting for the list's posting. Every voucher's save asks here.
QString amountRequiredMessage();
QString unbalancedLinesMessage(db::Money difference);
QString waitsForPostingMessage(const VoucherKind& kind, const QString& number);
// The one line an entry window shows while its voucher has no lines.
QString withoutLinesHint();
// The entry window's totals line: the lines, the amount and the difference.
QString voucherLinesTotalsText(db::Money lines, db::Money amount);

// The ledger account a bank document's line goes to: the bank's live `BankGLAccountID`. Throws
// ui::InputError with the refusal above when there is none (no bank chosen or no such bank,
// no live account, and with `refuseDeleted` a deleted bank). Every bank document's save and
// posting asks here.
int64_t postingAccountOf(db::Database& db, const QVariant& bankId, const QString& caption = QStringLiteral("Bank/Kas"),
                         bool refuseDeleted = true);
// The same through `read`, a statement from bankAccountRead() that a posting run prepares once.
db::Statement bankAccountRead(db::Database& db);
int64_t postingAccountOf(db::Statement& read, const QVariant& bankId, const QString& caption, bool refuseDeleted);
// The same as an SQL condition on the bank key in `bankColumn` (a fixed, qualified column such
// as "BankIn.BankID"): the bank exists and has a live ledger account.
QString bankHasAccountCondition(const QString& bankColumn);

// Posts one stored voucher inside the caller's transaction: marks it posted only when it is
// still unposted and not deleted (else -4: another window or user got there first), then
// writes its ledger line through ledger::LedgerLineWriter. A bank refusal throws
// ui::InputError with its message; nothing is written then.
class VoucherPosting {
public:
    VoucherPosting(db::Database& db, const VoucherKind& kind);
    ledger::WrittenJV post(int64_t voucherId);

private:
    db::Database& db_;
    const VoucherKind& kind_;
};

}  // namespace bank
