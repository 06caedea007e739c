#include "ledger/JournalPosting.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "core/DatabaseStructure.h"
#include "core/DocumentPosting.h"
#include "ledger/LedgerTotals.h"
#include "ledger/LiveAccounts.h"
#include "ledger/PeriodTest.h"
#include "ledger/VoucherSums.h"
#include "platform/db/Schema.h"
#include "platform/db/StagedRows.h"

namespace ledger {

namespace {

// The voucher's UpdateNo as read; vouchers written by postings carry none.
QVariant updateNoValue(const std::optional<int64_t>& v) { return v ? QVariant(qint64(*v)) : QVariant(); }

// The history columns a posting writes, as the run stages them.
const char* const HistoryColumns =
    "GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID, GLYear, GLPeriod, Source, TransType, JVNumber, "
    "TransDate, Amount, TransDescription, VendorID, APInvoiceID, ChequeID, CustomerID, ARInvoiceID, PaymentID, JVID, "
    "Reconciled, Reconciling";

// The history lines a voucher's posting wrote: its own and its reversal's. Other writers put
// their own document identifiers into GLHist.JVID, so the identifier alone does not tell.
const char* const OwnHistory =
    "JVID = :JVID AND Source IS :Source AND JVNumber IS :JVNumber AND (TransType IS :TransType OR TransType = 'JVR')";

QString numbersOf(const std::vector<SkippedJV>& skipped, SkipReason reason)
{
    QStringList out;
    for (const SkippedJV& s : skipped)
        if (s.reason == reason)
            out << QStringLiteral("No. %1 (%2/%3)").arg(s.JVNumber).arg(s.GLPeriod).arg(s.GLYear);
    return out.join(QStringLiteral(", "));
}

// One posting run over the counted vouchers, held in a temporary table by their position.
// Each step stages the history rows of its vouchers in memory (temp.PostingStaged: lines, then
// reversal, voucher by voucher), reads their headers and staged rows once, decides in C++ which
// vouchers are posted and which skipped (the totals they would leave included), and claims the
// postable ones with one guarded update. At the end the staged history goes into GLHist with one
// insert, which costs what a bare INSERT … SELECT of those rows costs, and the totals are
// written once from what the steps gathered.
//
// A run goes through its steps without savepoints, and writes its history with one statement:
// a savepoint or a statement per step journals the same hot index pages again each time. Only
// the redo after a failed run (Narrowing) holds each step in a savepoint with its own history
// insert and, when one fails, posts its vouchers one by one, so that the failure is raised at
// the voucher that caused it with only the vouchers before it reported.
class Run {
public:
    enum class Mode { OneStep, Narrowing };

    Run(db::Database& db, const std::vector<CountedJV>& counted, Mode mode)
        : db_(db),
          counted_(counted),
          mode_(mode),
          tables_(createTables(db)),
          totals_(db),
          read_(db,
                "SELECT c.Pos, j.JVID IS NOT NULL, j.JVNumber, j.GLYear, j.GLPeriod\n"
                "FROM temp.PostingCounted c\n"
                // The guard: still unposted, live and as it was counted.
                "LEFT JOIN main.JV j ON j.JVID = c.JVID AND j.Posted = 0 AND j.DeletedAt IS NULL "
                "AND j.UpdateNo IS c.UpdateNo\n"
                "WHERE c.Pos >= :From AND c.Pos < :To\n"
                "ORDER BY c.Pos"),
          lastStaged_(db, "SELECT IFNULL(MAX(rowid), 0) FROM temp.PostingStaged"),
          readStaged_(db,
                      "SELECT Pos, Reversal, GLAccountID, Amount, GLYear, GLPeriod, SubAccount1ID, SubAccount2ID,"
                      " SubAccount3ID FROM temp.PostingStaged "
                      "WHERE rowid > :Last ORDER BY rowid"),
          allPostable_(db, "UPDATE temp.PostingCounted SET Postable = 1 WHERE Pos >= :From AND Pos < :To"),
          notPostable_(db, "UPDATE temp.PostingCounted SET Postable = 0 WHERE Pos = :Pos"),
          // Claiming a voucher raises its UpdateNo in the same statement, so an editor's read
          // from before the posting no longer matches.
          claim_(db,
                 "UPDATE main.JV SET Posted = 1, UpdateNo = COALESCE(JV.UpdateNo, 0) + 1\n"
                 "FROM temp.PostingCounted c\n"
                 // Each by its key, never through the index on Posted: "+" keeps the planner off it.
                 "WHERE c.Pos >= :From AND c.Pos < :To AND c.Postable = 1 AND JV.JVID = c.JVID AND +JV.Posted = 0 "
                 "AND JV.DeletedAt IS NULL AND JV.UpdateNo IS c.UpdateNo"),
          // The step's history rows as they will be written, in memory: the header's empty texts
          // stored as NULL, as everywhere else.
          stage_(db,
                 "INSERT INTO temp.PostingStaged\n"
                 "SELECT c.Pos, r.Reversal, d.GLAccountID, d.SubAccount1ID, d.SubAccount2ID, d.SubAccount3ID, "
                 "IFNULL(j.GLYear, 0) + IIF(r.Reversal = 1 AND j.GLPeriod > 11, 1, 0), "
                 "IIF(r.Reversal, IIF(j.GLPeriod > 11, 1, j.GLPeriod + 1), j.GLPeriod), NULLIF(j.Source, ''), "
                 "IIF(r.Reversal, 'JVR', NULLIF(j.TransType, '')), j.JVNumber, NULLIF(j.TransDate, ''), "
                 "IIF(r.Reversal, -d.GLAmount, d.GLAmount), NULLIF(j.TransDescription, ''), j.VendorID, "
                 "j.APInvoiceID, j.ChequeID, j.CustomerID, j.ARInvoiceID, j.PaymentID, d.JVID, 0, 0\n"
                 // The cross joins fix the loop order (position, voucher, pass, line index), which
                 // already is the order asked for: nothing is sorted.
                 "FROM temp.PostingCounted c CROSS JOIN main.JV j CROSS JOIN temp.PostingPass r "
                 "CROSS JOIN main.JVDet d\n"
                 "WHERE c.Pos >= :From AND c.Pos < :To AND j.JVID = c.JVID AND +j.Posted = 0 AND j.DeletedAt IS NULL "
                 "AND j.UpdateNo IS c.UpdateNo AND (r.Reversal = 0 OR j.AutoReverse = 1) AND d.JVID = c.JVID\n"
                 // A voucher's lines in the order of its line index, as they are read back.
                 "ORDER BY c.Pos, r.Reversal, IFNULL(d.Seq, 0)"),
          dropSkipped_(db,
                       "DELETE FROM temp.PostingStaged WHERE rowid > :Last AND Pos IN (SELECT Pos FROM "
                       "temp.PostingCounted WHERE Pos >= :From AND Pos < :To AND Postable = 0)"),
          // Nothing but the rows: the run's one big write costs what the bare insert does.
          history_(db, std::string("INSERT INTO main.GLHist (") + HistoryColumns + ")\nSELECT " + HistoryColumns +
                           " FROM temp.PostingStaged ORDER BY rowid"),
          clearStaged_(db, "DELETE FROM temp.PostingStaged")
    {
        // In one statement: on a server each statement is a round trip.
        db::StagedRows rows(3);
        rows.reserve(counted.size());
        for (size_t i = 0; i < counted.size(); ++i)
            rows.add(static_cast<int64_t>(i)).add(counted[i].JVID).add(counted[i].UpdateNo);
        rows.writeWith(db, "INSERT INTO temp.PostingCounted (Pos, JVID, UpdateNo) SELECT c0, c1, c2 "
                           "FROM staged_rows(:rows) ORDER BY rowid");
        // The server plans by statistics that its own vacuuming brings up to date only a while
        // after vouchers were written. A run of several steps has them read afresh first, or it
        // is planned as if hardly any voucher were unposted, and each step reads them all.
        if (db.isServer() && counted.size() > size_t(JournalPosting::StepSize))
            db.exec("ANALYZE main.JV, temp.PostingCounted");
    }

    ~Run()
    {
        try {
            if (db_.inTransaction()) db_.exec("DELETE FROM temp.PostingCounted");
        } catch (...) {
            // Rolled back with the run anyway.
        }
    }

    // Posts the counted positions [from, to): judges and claims them and stages their history.
    // In one step, the history of the whole run is written by finish(); narrowing writes each
    // step's own in its savepoint, so that the voucher whose history fails can be found.
    void post(size_t from, size_t to, PostingResult& result, const std::function<void()>& step)
    {
        if (mode_ == Mode::OneStep) {
            const int postable = postStep(from, to, result);
            // The skipped ones are done; the posted ones count as their history is written.
            if (step)
                for (size_t i = postable; i < to - from; ++i) step();
            return;
        }
        const size_t skippedBefore = result.skipped.size();
        const int postedBefore = result.posted;
        TotalsChange::Gathered totalsBefore = totals_.gathered();
        try {
            db::Transaction part(db_);
            if (postStep(from, to, result) > 0) history_.exec();
            clearStaged_.exec();
            part.commit();
        } catch (const std::exception&) {
            // A failure that ended the whole transaction (a full disk) cannot be narrowed.
            if (to - from == 1 || !db_.inTransaction()) throw;
            result.skipped.resize(skippedBefore);
            result.posted = postedBefore;
            totals_.restore(std::move(totalsBefore));
            pendingRows_.clear();
            for (size_t i = from; i < to; ++i) post(i, i + 1, result, step);
            return;
        }
        if (step)
            for (size_t i = from; i < to; ++i) step();
    }

    // Writes what the steps staged: the history, in one insert (its progress told voucher by
    // voucher as their rows go in), then the totals.
    void finish(const std::function<void()>& step)
    {
        if (mode_ == Mode::OneStep && !pendingRows_.empty()) {
            // The identifiers the insert will give: after the history's last one, or after the
            // last one ever given when rows were taken out since.
            const int64_t before = db_.lastKeyGiven("GLHist", "GLHistID");
            const int64_t stale = db_.lastInsertId();   // until the insert's first row
            size_t told = 0;
            int64_t rows = 0;
            auto tell = [&](int64_t written) {
                while (told < pendingRows_.size() && rows + pendingRows_[told] <= written) {
                    rows += pendingRows_[told++];
                    if (step) step();
                }
            };
            db_.setProgressHandler(10000, [&] {
                const int64_t id = db_.lastInsertId();
                if (id != stale && id > before) tell(id - before);
            });
            try {
                history_.exec();
            } catch (...) {
                db_.setProgressHandler(0, {});
                throw;
            }
            db_.setProgressHandler(0, {});
            tell(std::numeric_limits<int64_t>::max());
            clearStaged_.exec();
        }
        totals_.apply();
    }

private:
    static bool createTables(db::Database& db)
    {
        db.exec("CREATE TEMP TABLE IF NOT EXISTS PostingCounted (Pos INTEGER PRIMARY KEY, JVID INTEGER, "
                "UpdateNo INTEGER, Postable INTEGER NOT NULL DEFAULT 0)");
        db.exec("DELETE FROM temp.PostingCounted");
        // The two passes over a voucher's lines: as written (0), then reversed (1).
        db.exec("CREATE TEMP TABLE IF NOT EXISTS PostingPass (Reversal INTEGER PRIMARY KEY)");
        static const std::string staged = [] {
            std::vector<std::string> names;
            for (const QString& n : QString::fromLatin1(HistoryColumns).split(QStringLiteral(", ")))
                names.push_back(n.toStdString());
            return "CREATE TEMP TABLE IF NOT EXISTS PostingStaged (Pos INTEGER, Reversal INTEGER, " +
                   db::Schema::scratchColumns(*core::schema().table("GLHist"), names) + ")";
        }();
        db.exec(staged);
        db.exec("DELETE FROM temp.PostingStaged");
        db.exec("INSERT INTO temp.PostingPass VALUES (0), (1) ON CONFLICT DO NOTHING");
        return true;
    }

    // Returns how many of the positions were claimed.
    int postStep(size_t from, size_t to, PostingResult& result)
    {
        struct Read {
            size_t pos = 0;
            bool claimable = false;
            int64_t number = 0;
            int year = 0, period = 0;
            VoucherSums sums;
            std::vector<TotalsChange::Line> lines;  // as the history receives them, reversal too
            bool subAccountMissing = false;
        };
        lastStaged_.step();
        const int64_t lastStaged = lastStaged_.getInt64(0);
        lastStaged_.reset();
        stage_.bind(":From", static_cast<int64_t>(from)).bind(":To", static_cast<int64_t>(to)).exec();
        std::vector<Read> read;
        read_.bind(":From", static_cast<int64_t>(from)).bind(":To", static_cast<int64_t>(to));
        while (read_.step()) {
            Read& r = read.emplace_back();
            r.pos = static_cast<size_t>(read_.getInt64(0));
            r.claimable = read_.getBool(1);
            r.number = read_.getInt64(2);
            r.year = read_.getInt(3);
            r.period = read_.getInt(4);
        }
        read_.reset();
        // The staged rows come in the order of the positions, so one walk pairs them up.
        auto at = read.begin();
        const LiveAccounts& accounts = LiveAccounts::of(db_);
        readStaged_.bind(":Last", lastStaged);
        while (readStaged_.step()) {
            const auto pos = static_cast<size_t>(readStaged_.getInt64(0));
            while (at != read.end() && at->pos != pos) ++at;
            if (at == read.end()) throw std::logic_error("PostingStaged out of order");
            const db::Money amount = readStaged_.isNull(3) ? db::Money() : readStaged_.getMoney(3);
            if (!readStaged_.getBool(1) && !readStaged_.isNull(3)) at->sums.add(amount);
            // A line without an amount still marks its period, as its history line does.
            at->lines.push_back({readStaged_.getInt64(2), readStaged_.getInt(4), readStaged_.getInt(5), amount});
            for (int list = 1; list <= 3; ++list)
                if (const std::optional<int64_t> sub = core::optionalId(readStaged_, 5 + list))
                    if (!accounts.containsSub(list, *sub)) at->subAccountMissing = true;
        }
        readStaged_.reset();

        std::unordered_set<int64_t> claimed;   // a voucher counted twice is claimed once
        std::vector<size_t> skippedHere;
        int postable = 0;
        for (Read& r : read) {
            const int64_t jvid = counted_[r.pos].JVID;
            if (!r.claimable || claimed.count(jvid)) {
                result.skipped.emplace_back().JVID = jvid;   // ChangedOrDeleted
                skippedHere.push_back(r.pos);
                continue;
            }
            // A voucher the ledger cannot carry stays unposted, as it was, and is named.
            std::optional<SkipReason> reason;
            if (!isLedgerPeriod(r.period)) reason = SkipReason::PeriodOutOfRange;
            else if (r.sums.overflow()) reason = SkipReason::Overflow;
            else if (!r.sums.balance().isZero()) reason = SkipReason::Unbalanced;
            else if (std::any_of(r.lines.begin(), r.lines.end(),
                                 [&](const TotalsChange::Line& l) { return !accounts.contains(l.GLAccountID); }))
                reason = SkipReason::AccountMissing;
            else if (r.subAccountMissing)
                reason = SkipReason::SubAccountMissing;
            else if (!totals_.tryAdd(r.lines))
                reason = SkipReason::Overflow;
            if (reason) {
                result.skipped.push_back({jvid, *reason, r.number, r.year, r.period,
                                          *reason == SkipReason::Overflow ? db::Money() : r.sums.balance()});
                skippedHere.push_back(r.pos);
                continue;
            }
            claimed.insert(jvid);
            pendingRows_.push_back(static_cast<int64_t>(r.lines.size()));
            ++postable;
        }

        allPostable_.bind(":From", static_cast<int64_t>(from)).bind(":To", static_cast<int64_t>(to)).exec();
        for (size_t pos : skippedHere) notPostable_.bind(":Pos", static_cast<int64_t>(pos)).exec();
        if (postable > 0) {
            // Within the run's write lock nothing can change between the read and the claim.
            if (claim_.bind(":From", static_cast<int64_t>(from)).bind(":To", static_cast<int64_t>(to)).exec() !=
                postable)
                throw std::logic_error("JV berubah selama posting.");
            result.posted += postable;
        }
        if (!skippedHere.empty())
            dropSkipped_.bind(":Last", lastStaged)
                .bind(":From", static_cast<int64_t>(from))
                .bind(":To", static_cast<int64_t>(to))
                .exec();
        return postable;
    }

    db::Database& db_;
    const std::vector<CountedJV>& counted_;
    Mode mode_;
    bool tables_;
    TotalsChange totals_;
    std::vector<int64_t> pendingRows_;  // the staged history rows of each claimed voucher, in order
    db::Statement read_, lastStaged_, readStaged_, allPostable_, notPostable_, claim_, stage_, dropSkipped_, history_,
        clearStaged_;
};

}  // namespace

std::pair<int, int> nextPeriod(int glYear, int glPeriod)
{
    return glPeriod > 11 ? std::pair{glYear + 1, 1} : std::pair{glYear, glPeriod + 1};
}

QString notPostedBecause(SkipReason reason, const QString& documents)
{
    const QString lead = documents + QStringLiteral(" berikut tidak diposting karena ");
    switch (reason) {
        case SkipReason::ChangedOrDeleted:
            return lead + QStringLiteral("telah mengalami perubahan atau dihapus sejak data terakhir ditampilkan");
        case SkipReason::Unbalanced:
            return lead + QStringLiteral("Debit dan Kredit tidak seimbang");
        case SkipReason::PeriodOutOfRange:
            return lead + QStringLiteral("periodenya tidak antara 1 sampai 12");
        case SkipReason::Overflow:
            return lead + QStringLiteral("total Debit atau Kreditnya melebihi batas yang diizinkan (%1)")
                              .arg(amountLimitText());
        case SkipReason::AccountMissing:
            return lead + missingAccountReason();
        case SkipReason::SubAccountMissing:
            return lead + missingSubAccountReason();
    }
    return lead;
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
    for (SkipReason reason : {SkipReason::Unbalanced, SkipReason::PeriodOutOfRange, SkipReason::Overflow,
                              SkipReason::AccountMissing, SkipReason::SubAccountMissing})
        if (skippedFor(reason))
            parts << notPostedBecause(reason, QStringLiteral("JV")) + QStringLiteral(":\r") +
                         numbersOf(skipped, reason);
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
    db::CheckpointAfterRun checkpoint(db_);
    const bool inCallersTransaction = db_.inTransaction();
    // The progress a failed run already showed is not shown twice by its redo.
    size_t shown = 0, stepped = 0;
    const std::function<void()> progress = [&] {
        if (++stepped > shown) {
            shown = stepped;
            if (step) step();
        }
    };
    // A failure that no voucher caused is not narrowed: another writer holding the lock past the
    // busy timeout (its redo would only wait as long again), a connection lost or given up
    // waiting (its redo would only tell the failed reconnect instead), a right the desk's role
    // lacks.
    bool noVoucherCaused = false;
    auto run = [&](Run::Mode mode) {
        PostingResult result;
        stepped = 0;
        try {
            db::Transaction tx(db_);
            Run run(db_, counted, mode);
            for (size_t from = 0; from < counted.size(); from += StepSize)
                run.post(from, std::min(counted.size(), from + StepSize), result, progress);
            run.finish(progress);
            tx.commit();
        } catch (const std::exception& e) {
            const auto* dbError = dynamic_cast<const db::DbError*>(&e);
            noVoucherCaused = dbError && (dbError->kind() == db::DbErrorKind::Busy || dbError->kind() == db::DbErrorKind::Lost ||
                                          dbError->kind() == db::DbErrorKind::ReadOnly);
            result.posted = 0;
            throw PostingFailed(e.what(), std::move(result));
        }
        return result;
    };
    try {
        return run(Run::Mode::OneStep);
    } catch (const PostingFailed&) {
        // Rolled back whole; the redo finds the voucher that fails and reports what it skipped
        // before it, exactly as a run in savepoints would.
        if (noVoucherCaused || db_.inTransaction() != inCallersTransaction) throw;
        return run(Run::Mode::Narrowing);
    }
}

void JournalPosting::unpost(int64_t jvid, std::optional<int64_t> readUpdateNo)
{
    db::Transaction tx(db_);
    db::Statement mark(db_,
                       "UPDATE JV SET Posted=0, UpdateNo=COALESCE(UpdateNo,0)+1\n"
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
    auto bindOwn = [&](db::Statement& st) {
        st.bind(":JVID", jvid).bind(":Source", source).bind(":JVNumber", number).bind(":TransType", transType);
    };
    moveTotalsByHistory(db_, OwnHistory, TotalsDirection::TakeOut, bindOwn);
    db::Statement remove(db_, std::string("DELETE FROM GLHist WHERE ") + OwnHistory);
    bindOwn(remove);
    remove.exec();
    tx.commit();
}

}  // namespace ledger
