#pragma once
// The reconciliation of one bank's ledger account: its ledger lines not yet reconciled, each
// ticked when the bank's statement shows it, the ledger balance of the account's latest year,
// and the sum of the unticked lines that the statement does not show yet. A tick is written
// into its ledger row at once, so another user sees it after a refresh; the commands over
// many lines write them in one transaction each. Amounts are exact Money; a sum beyond the
// money range throws rather than wrap.
//
// The balance comes from the yearly totals (`GLActual`), which only see what the journal
// posting carried there: lines that bank vouchers and receivables payments write straight
// into the history count in the outstanding sum but not in the balance.

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <vector>

#include "platform/db/Money.h"

namespace db {
class Database;
}

namespace bank {

struct ReconciliationLine {
    qint64 glHistId = 0;
    int glYear = 0;
    int glPeriod = 0;
    QString source;
    QString transType;
    qint64 jvNumber = 0;  // 0 when the line has none
    QDate transDate;
    db::Money amount;
    QString transDescription;
    qint64 vendorId = 0;
    qint64 apInvoiceId = 0;
    qint64 chequeId = 0;
    qint64 customerId = 0;
    qint64 arInvoiceId = 0;
    qint64 paymentId = 0;
    qint64 jvId = 0;
    bool ticked = false;  // `Reconciling`
};

// "Bayar/Deposit": the cheque number a payables line carries in characters 11 to 20 of its
// description, "Deposit" for a receivables line, else nothing.
QString chequeDeposit(const QString& source, const QString& description);

class BankReconciliation {
public:
    explicit BankReconciliation(db::Database& db);

    // Reads the account's unreconciled lines (also those stored without the flag) in date
    // order and its balance; account 0 lists nothing and has a zero balance.
    void refresh(qint64 glAccountId);
    // Reads the lines again, keeping the balance.
    void reloadLines();
    // Lists nothing (no bank chosen).
    void clear();

    db::Database& database() const { return db_; }
    qint64 glAccountId() const { return account_; }
    const std::vector<ReconciliationLine>& lines() const { return lines_; }

    // The opening balance and the twelve periods of the account's latest year of totals,
    // every row of that year added up; zero without totals.
    db::Money balance() const { return balance_; }
    // The sum of the listed lines not ticked.
    db::Money outstanding() const { return outstanding_; }
    // What the bank's statement should show: the balance less the outstanding sum.
    db::Money adjustedBalance() const { return balance_ - outstanding_; }
    // "Saldo: …       Outstanding: …       Saldo Akhir: …"
    QString statusText() const;

    // Ticks or unticks the listed line `row`, written at once. A line that another user
    // reconciled meanwhile is not changed: it shows its stored tick. True when the line changed.
    bool setTicked(int row, bool ticked);
    // Every listed line ticked ("Pilih Semua") or unticked ("Tidak dipilih"), in one
    // transaction; the number of lines changed.
    int tickAll();
    int untickAll();
    // "Rekonsil": the lines ticked here are marked reconciled, in one transaction, as far as
    // their stored tick is still set (another user may have unticked one since the list was
    // read); then the lines are read again. The number of lines reconciled.
    int reconcile();
    // Every reconciled line of the account becomes unreconciled again (its tick stays), in
    // one transaction; then the lines are read again. The number of lines changed.
    int unreconcileAll();

private:
    int setAll(bool ticked);
    void recomputeOutstanding();

    db::Database& db_;
    qint64 account_ = 0;
    std::vector<ReconciliationLine> lines_;
    db::Money balance_;
    db::Money outstanding_;
};

}  // namespace bank
