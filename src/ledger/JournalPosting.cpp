#include "ledger/JournalPosting.h"

#include <QStringList>

#include "ledger/LedgerTotals.h"
#include "ledger/PeriodTest.h"

namespace ledger {

namespace {

// The voucher's UpdateNo as read; vouchers written by postings carry none.
QVariant updateNoValue(const std::optional<int64_t>& v) { return v ? QVariant(qint64(*v)) : QVariant(); }

// The history insert: the voucher's lines with its header values; for the reversal the
// amount line is negated.
std::string historyInsert(const char* amountLine)
{
    std::string sql =
        "INSERT INTO GLHist\n"
        "(GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID, GLYear, GLPeriod, Source, TransType, JVNumber, "
        "TransDate, Amount, TransDescription, VendorID, APInvoiceID, ChequeID, CustomerID, ARInvoiceID, PaymentID, "
        "JVID, Reconciled, Reconciling)\n"
        "SELECT GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID, :GLYear1, :GLPeriod1, :Source, :TransType1, "
        ":JVNumber, :TransDate, \n";
    sql += amountLine;
    sql += "\n:TransDescription, :VendorID, :APInvoiceID, :ChequeID, :CustomerID, :ARInvoiceID, :PaymentID, JVID, "
           ":Reconciled, :Reconciling\n"
           "FROM JVDet WHERE JVID =:JVID";
    return sql;
}

// Columns of the header that the history copies, in the order the guarded update returns them.
const char* const CopiedColumns[] = {":Source", ":JVNumber", ":TransDate", ":TransDescription", ":VendorID",
                                     ":APInvoiceID", ":ChequeID", ":CustomerID", ":ARInvoiceID", ":PaymentID"};

// The history lines a voucher's posting wrote: its own and its reversal's. Other writers put
// their own document identifiers into GLHist.JVID, so the identifier alone does not tell.
std::string ownHistory(const char* statement)
{
    std::string sql = statement;
    sql += "\nWHERE JVID = :JVID AND Source IS :Source AND JVNumber IS :JVNumber AND "
           "(TransType IS :TransType OR TransType = 'JVR')";
    return sql;
}

QString numbersOf(const std::vector<SkippedJV>& skipped, SkipReason reason)
{
    QStringList out;
    for (const SkippedJV& s : skipped)
        if (s.reason == reason)
            out << QStringLiteral("No. %1 (%2/%3)").arg(s.JVNumber).arg(s.GLPeriod).arg(s.GLYear);
    return out.join(QStringLiteral(", "));
}

}  // namespace

std::pair<int, int> nextPeriod(int glYear, int glPeriod)
{
    return glPeriod > 11 ? std::pair{glYear + 1, 1} : std::pair{glYear, glPeriod + 1};
}

bool PostingResult::skippedFor(SkipReason reason) const
{
    for (const SkippedJV& s : skipped)
        if (s.reason == reason) return true;
    return false;
}

QString PostingResult::message() const
{
    QStringList parts;
    if (skippedFor(SkipReason::ChangedOrDeleted))
        parts << QStringLiteral("Satu atau lebih JV tidak dapat diposting karena telah mengalami perubahan atau "
                                "dihapus sejak data terakhir ditampilkan.");
    if (skippedFor(SkipReason::Unbalanced))
        parts << QStringLiteral("JV berikut tidak diposting karena Debit dan Kredit tidak seimbang:\r") +
                     numbersOf(skipped, SkipReason::Unbalanced);
    if (skippedFor(SkipReason::PeriodOutOfRange))
        parts << QStringLiteral("JV berikut tidak diposting karena periodenya tidak antara 1 sampai 12:\r") +
                     numbersOf(skipped, SkipReason::PeriodOutOfRange);
    return parts.join(QStringLiteral("\r\r"));
}

JournalPosting::JournalPosting(db::Database& db, JournalScope scope) : db_(db), scope_(scope) {}

std::vector<CountedJV> JournalPosting::unposted() const
{
    db::Statement st(db_, scope_ == JournalScope::OpeningBalances
                              ? "SELECT JVID, UpdateNo FROM JV\nWHERE Posted = 0 AND DeletedAt IS NULL AND IsBalance=1\n"
                                "ORDER BY JVID"
                              : "SELECT JVID, UpdateNo FROM JV\nWHERE Posted = 0 AND DeletedAt IS NULL\nORDER BY JVID");
    std::vector<CountedJV> out;
    while (st.step())
        out.push_back({st.getInt64(0), st.isNull(1) ? std::nullopt : std::optional<int64_t>(st.getInt64(1))});
    return out;
}

PostingResult JournalPosting::post(const std::vector<CountedJV>& counted, const std::function<void()>& step)
{
    PostingResult result;
    try {
        db::Transaction tx(db_);
        // Marking it posted is what claims a voucher: the row must still be unposted, live and
        // as it was counted, so two users can never both post it.
        db::Statement mark(db_,
                           "UPDATE JV SET Posted=1\n"
                           "WHERE JVID=:JVID AND Posted=0 AND DeletedAt IS NULL AND UpdateNo IS :UpdateNo\n"
                           "RETURNING Source, JVNumber, TransDate, TransDescription, VendorID, APInvoiceID, ChequeID, "
                           "CustomerID, ARInvoiceID, PaymentID, GLYear, GLPeriod, TransType, AutoReverse");
        db::Statement release(db_, "UPDATE JV SET Posted=0 WHERE JVID=:JVID");
        db::Statement lines(db_, "SELECT GLAccountID, GLAmount FROM JVDet WHERE JVID = :JVID ORDER BY Seq");
        db::Statement history(db_, historyInsert("GLAmount,"));
        db::Statement reversal(db_, historyInsert("-GLAmount,"));
        LedgerTotals totals;
        struct Line {
            int64_t account;
            db::Money amount;
        };
        std::vector<Line> voucherLines;

        for (const CountedJV& c : counted) {
            mark.bind(":JVID", c.JVID).bind(":UpdateNo", updateNoValue(c.UpdateNo));
            if (!mark.step()) {
                mark.reset();
                SkippedJV& s = result.skipped.emplace_back();
                s.JVID = c.JVID;
                if (step) step();
                continue;
            }
            for (db::Statement* h : {&history, &reversal})
                for (int i = 0; i < 10; ++i) h->bind(CopiedColumns[i], mark.getValue(i));
            const int year = mark.getInt(10);
            const int period = mark.getInt(11);
            const QString transType = mark.getText(12);
            const bool autoReverse = mark.getBool(13);
            const int64_t number = mark.getInt64(1);
            mark.reset();

            voucherLines.clear();
            db::Money balance;
            lines.bind(":JVID", c.JVID);
            while (lines.step()) {
                voucherLines.push_back({lines.getInt64(0), lines.getMoney(1)});
                balance += lines.getMoney(1);
            }
            lines.reset();

            // A voucher the ledger cannot carry stays unposted and is named at the end.
            const bool periodOk = isLedgerPeriod(period);
            if (!periodOk || !balance.isZero()) {
                release.bind(":JVID", c.JVID).exec();
                result.skipped.push_back({c.JVID, periodOk ? SkipReason::Unbalanced : SkipReason::PeriodOutOfRange,
                                          number, year, period, balance});
                if (step) step();
                continue;
            }

            history.bind(":JVID", c.JVID)
                .bind(":GLYear1", year)
                .bind(":GLPeriod1", period)
                .bind(":TransType1", transType)
                .bind(":Reconciled", false)
                .bind(":Reconciling", false)
                .exec();
            for (const Line& l : voucherLines) totals.add(l.account, year, period, l.amount);

            if (autoReverse) {
                const auto [nextYear, nextPer] = nextPeriod(year, period);
                reversal.bind(":JVID", c.JVID)
                    .bind(":GLYear1", nextYear)
                    .bind(":GLPeriod1", nextPer)
                    .bind(":TransType1", "JVR")
                    .bind(":Reconciled", false)
                    .bind(":Reconciling", false)
                    .exec();
                for (const Line& l : voucherLines) totals.add(l.account, nextYear, nextPer, -l.amount);
            }
            ++result.posted;
            if (step) step();
        }
        totals.apply(db_);
        tx.commit();
    } catch (const std::exception& e) {
        result.posted = 0;
        throw PostingFailed(e.what(), std::move(result));
    }
    return result;
}

void JournalPosting::unpost(int64_t jvid, std::optional<int64_t> readUpdateNo)
{
    db::Transaction tx(db_);
    db::Statement mark(db_,
                       "UPDATE JV SET Posted=0\n"
                       "WHERE JVID=:JVID AND Posted=1 AND DeletedAt IS NULL AND UpdateNo IS :UpdateNo\n"
                       "RETURNING Source, JVNumber, TransType");
    mark.bind(":JVID", jvid).bind(":UpdateNo", updateNoValue(readUpdateNo));
    if (!mark.step()) {
        mark.reset();
        db::Statement state(db_, "SELECT Posted, DeletedAt FROM JV WHERE JVID = :JVID");
        state.bind(":JVID", jvid);
        if (!state.step() || !state.isNull(1))
            throw db::DbError(db::DbErrorKind::Deleted, "Jurnal telah dihapus oleh pengguna lain.");
        if (!state.getBool(0))
            throw db::DbError(db::DbErrorKind::Changed, "Jurnal telah dibatalkan oleh pengguna lain.");
        throw db::DbError(db::DbErrorKind::Changed,
                          "Jurnal telah diubah oleh pengguna lain sejak terakhir data ditampilkan.");
    }
    const QVariant source = mark.getValue(0), number = mark.getValue(1), transType = mark.getValue(2);
    mark.reset();

    // The totals lose exactly what the voucher's history lines brought into them.
    db::Statement own(db_, ownHistory("SELECT GLAccountID, GLYear, GLPeriod, Amount FROM GLHist"));
    db::Statement remove(db_, ownHistory("DELETE FROM GLHist"));
    LedgerTotals totals;
    for (db::Statement* st : {&own, &remove})
        st->bind(":JVID", jvid).bind(":Source", source).bind(":JVNumber", number).bind(":TransType", transType);
    while (own.step()) totals.add(own.getInt64(0), own.getInt(1), own.getInt(2), -own.getMoney(3));
    own.reset();
    remove.exec();
    totals.apply(db_);
    tx.commit();
}

}  // namespace ledger
