/*
 * Implements BankReconciliation over the ledger history (GLHist) and the yearly totals (GLActual).
 * refresh sets the account and reads the balance, and reloadLines reads the unreconciled lines and
 * sums the unticked ones. Each tick command writes Reconciling on the stored row first, and only
 * then does the in-memory line, and with it the outstanding sum, follow. Every write carries the
 * same unreconciled condition, so a row another user reconciled meanwhile is left alone. The
 * commands over all lines run in one transaction and rebuild the sum from the lines, while a
 * single tick moves the sum by that line's amount.
 */
#include "bank/BankReconciliation.h"

#include "platform/db/Database.h"
#include "platform/ui/Formats.h"

namespace bank {

namespace {

// Lines written without the flags count as not reconciled.
const std::string Unreconciled = "COALESCE(Reconciled, 0) <> 1";

// Column positions must match the SELECT in reloadLines exactly, so a column added or moved there
// must move here too; column 16 is Reconciling, the stored tick.
ReconciliationLine readLine(const db::Statement& st)
{
    ReconciliationLine l;
    l.glHistId = st.getInt64(0);
    l.glYear = st.getInt(1);
    l.glPeriod = st.getInt(2);
    l.source = st.getText(3);
    l.transType = st.getText(4);
    l.jvNumber = st.getInt64(5);
    l.transDate = st.getDate(6);
    l.amount = st.getMoney(7);
    l.transDescription = st.getText(8);
    l.vendorId = st.getInt64(9);
    l.apInvoiceId = st.getInt64(10);
    l.chequeId = st.getInt64(11);
    l.customerId = st.getInt64(12);
    l.arInvoiceId = st.getInt64(13);
    l.paymentId = st.getInt64(14);
    l.jvId = st.getInt64(15);
    l.ticked = st.getBool(16);
    return l;
}

}  // namespace

// QString::mid on a description shorter than eleven characters gives an empty result, and on one
// of fifteen characters gives only its last five; any source other than AP or AR gives an empty
// string.
QString chequeDeposit(const QString& source, const QString& description)
{
    if (source == QLatin1String("AP")) return description.mid(10, 10);
    if (source == QLatin1String("AR")) return QStringLiteral("Deposit");
    return {};
}

BankReconciliation::BankReconciliation(db::Database& db) : db_(db) {}

void BankReconciliation::clear()
{
    account_ = 0;
    lines_.clear();
    balance_ = outstanding_ = db::Money();
}

void BankReconciliation::refresh(qint64 glAccountId)
{
    // A bank without a ledger account has no lines, whatever postings left on account 0.
    if (glAccountId == 0) return clear();
    account_ = glAccountId;
    reloadLines();
    // An account may hold more than one row of totals for a year (one per sub-account):
    // the year's balance is all of them.
    auto st = db_.prepare(
        "SELECT OpeningBal, Amount1, Amount2, Amount3, Amount4, Amount5, Amount6, Amount7, Amount8, Amount9,\n"
        "       Amount10, Amount11, Amount12\n"
        "FROM GLActual WHERE GLAccountID = :account AND ActualBudget = 'A'\n"
        "  AND GLYear = (SELECT MAX(GLYear) FROM GLActual WHERE GLAccountID = :account AND ActualBudget = 'A')");
    st.bind(":account", static_cast<int64_t>(glAccountId));
    db::Money balance;
    // Example: a single row of the latest year with OpeningBal 1,000, Amount1 200 and Amount2 -50,
    // the rest zero, gives a balance of 1,150; earlier years are not read.
    while (st.step())
        for (int c = 0; c < 13; ++c) balance += st.getMoney(c);
    balance_ = balance;
}

void BankReconciliation::reloadLines()
{
    std::vector<ReconciliationLine> lines;
    if (account_ == 0) {
        lines_.clear();
        outstanding_ = db::Money();
        return;
    }
    auto st = db_.prepare(
        "SELECT GLHistID, GLYear, GLPeriod, Source, TransType, JVNumber, TransDate, Amount, TransDescription,\n"
        "       VendorID, APInvoiceID, ChequeID, CustomerID, ARInvoiceID, PaymentID, JVID, Reconciling\n"
        "FROM GLHist WHERE GLAccountID = :account AND " +
        Unreconciled +
        "\n"
        "ORDER BY TransDate, GLHistID");
    st.bind(":account", static_cast<int64_t>(account_));
    while (st.step()) lines.push_back(readLine(st));
    lines_ = std::move(lines);
    recomputeOutstanding();
}

// Example: unticked lines of -300 and 200 beside a ticked one of 75 give an outstanding sum of
// -100.
void BankReconciliation::recomputeOutstanding()
{
    db::Money sum;
    for (const ReconciliationLine& l : lines_)
        if (!l.ticked) sum += l.amount;
    outstanding_ = sum;
}

QString BankReconciliation::statusText() const
{
    return QStringLiteral("Saldo: ") + ui::formatMoney(balance_, ui::MoneyFormat) +
           QStringLiteral("       Outstanding: ") + ui::formatMoney(outstanding_, ui::MoneyFormat) +
           QStringLiteral("       Saldo Akhir: ") + ui::formatMoney(adjustedBalance(), ui::MoneyFormat);
}

bool BankReconciliation::setTicked(int row, bool ticked)
{
    ReconciliationLine& line = lines_.at(static_cast<size_t>(row));
    // A tick already as asked returns false without any write.
    if (line.ticked == ticked) return false;
    const bool before = line.ticked;
    // Whatever happens, the line shows what is stored and the sum follows it.
    auto showStored = [&] {
        auto st = db_.prepare("SELECT Reconciling FROM GLHist WHERE GLHistID = :id");
        st.bind(":id", static_cast<int64_t>(line.glHistId));
        if (st.step()) line.ticked = st.getBool(0);
    };
    try {
        auto st = db_.prepare("UPDATE GLHist SET Reconciling = :t WHERE GLHistID = :id AND " + Unreconciled);
        st.bind(":t", ticked).bind(":id", static_cast<int64_t>(line.glHistId));
        // One row changed means the line was still unreconciled. Zero means it no longer matches
        // the condition, and the stored value is read back instead; if the row is gone, the tick
        // stays as it was.
        if (st.exec() == 1)
            line.ticked = ticked;
        else
            showStored();
    } catch (...) {
        try {
            showStored();
        } catch (...) {
            // The first failure is the one to report.
        }
        // The sum is rebuilt from all lines, because the line's tick may or may not have changed
        // before the failure.
        recomputeOutstanding();
        throw;
    }
    // Example: with an outstanding sum of 500, ticking a line of 200 gives 300, and unticking it
    // again gives 500.
    if (line.ticked != before) outstanding_ = line.ticked ? outstanding_ - line.amount : outstanding_ + line.amount;
    return line.ticked != before;
}

int BankReconciliation::tickAll() { return setAll(true); }
int BankReconciliation::untickAll() { return setAll(false); }

int BankReconciliation::setAll(bool ticked)
{
    std::vector<size_t> changed;
    {
        db::Transaction tx(db_);
        auto st = db_.prepare("UPDATE GLHist SET Reconciling = :t WHERE GLHistID = :id AND " + Unreconciled);
        for (size_t i = 0; i < lines_.size(); ++i) {
            if (lines_[i].ticked == ticked) continue;
            // reset lets the one prepared statement run again with the next line's values bound.
            st.reset();
            st.bind(":t", ticked).bind(":id", static_cast<int64_t>(lines_[i].glHistId));
            if (st.exec() == 1) changed.push_back(i);
        }
        tx.commit();
    }
    // Only what was written shows: nothing when the transaction failed.
    for (size_t i : changed) lines_[i].ticked = ticked;
    recomputeOutstanding();
    return static_cast<int>(changed.size());
}

int BankReconciliation::reconcile()
{
    int count = 0;
    {
        db::Transaction tx(db_);
        // Reconciling = 1 lets the stored tick decide, so a line unticked elsewhere since the read
        // is neither reconciled nor counted.
        auto st = db_.prepare("UPDATE GLHist SET Reconciled = 1 WHERE GLHistID = :id AND Reconciling = 1 AND " +
                              Unreconciled);
        for (const ReconciliationLine& l : lines_) {
            if (!l.ticked) continue;
            st.reset();
            st.bind(":id", static_cast<int64_t>(l.glHistId));
            count += st.exec();
        }
        tx.commit();
    }
    // Reading the lines again drops the reconciled ones from the list and recomputes the
    // outstanding sum.
    reloadLines();
    return count;
}

int BankReconciliation::unreconcileAll()
{
    int count = 0;
    {
        db::Transaction tx(db_);
        auto st = db_.prepare("UPDATE GLHist SET Reconciled = 0 WHERE GLAccountID = :account AND Reconciled = 1");
        st.bind(":account", static_cast<int64_t>(account_));
        count = st.exec();
        tx.commit();
    }
    reloadLines();
    return count;
}

}  // namespace bank
