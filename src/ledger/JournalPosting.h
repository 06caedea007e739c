#pragma once
// Posting journal vouchers into the ledger, whatever subsystem wrote them: each unposted,
// live voucher is marked posted, its lines go into the history (`GLHist`) and the yearly
// totals (`GLActual`), and a voucher marked for automatic reversal is written once more with
// the opposite sign into the next period. One run is one transaction, worked through in
// steps of counted vouchers, each step set-based, the totals written once at its end; a run
// that fails is rolled back and done again in savepoints, step by step, to name the voucher
// that failed. A voucher that would carry a period total beyond what it can hold is skipped
// like one whose own lines are beyond the accepted range. Claiming a voucher for the ledger (and
// giving it back when unposting) raises its `UpdateNo`, so an editor holding an older read
// can no longer save over it. Unposting takes one posted voucher back out again.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/db/Database.h"

namespace ledger {

// Which vouchers a run takes: every voucher (the journal posting) or the opening balances
// only (the opening-balance posting).
enum class JournalScope { AllVouchers, OpeningBalances };

// A voucher as it was counted; the run skips it when it changed after that.
struct CountedJV {
    int64_t JVID = 0;
    std::optional<int64_t> UpdateNo;
};

enum class SkipReason {
    ChangedOrDeleted,   // changed, deleted or posted by another user since it was counted
    Unbalanced,         // its lines do not add up to 0
    PeriodOutOfRange,   // its period is not 1 … 12, so no total could carry it
    Overflow,           // a line or the sum of one side is beyond the accepted range of amounts, or
                        // a period total it would reach beyond what a total holds
    AccountMissing,     // a line names no account, or one not in the chart of accounts (or deleted)
    SubAccountMissing,  // a line names a sub-account that is not in its list (or deleted)
};

struct SkippedJV {
    int64_t JVID = 0;
    SkipReason reason = SkipReason::ChangedOrDeleted;
    // Known for the vouchers that were read (all but ChangedOrDeleted).
    int64_t JVNumber = 0;
    int GLYear = 0;
    int GLPeriod = 0;
    db::Money difference;   // Unbalanced: debits minus credits
};

struct PostingResult {
    int posted = 0;
    std::vector<SkippedJV> skipped;

    bool skippedFor(SkipReason reason) const;
    // The one message shown at the end of a run; empty when nothing was skipped.
    QString message() const;
};

// A run that failed and was rolled back: nothing of it remains. what() is the failure's own
// text; result() holds the vouchers skipped before it (nothing counts as posted).
class PostingFailed : public std::runtime_error {
public:
    PostingFailed(const std::string& what, PostingResult result)
        : std::runtime_error(what), result_(std::move(result))
    {
    }
    const PostingResult& result() const { return result_; }

private:
    PostingResult result_;
};

class JournalPosting {
public:
    explicit JournalPosting(db::Database& db, JournalScope scope = JournalScope::AllVouchers);

    // The unposted vouchers that are not deleted, in posting order: what the dialog counts.
    std::vector<CountedJV> unposted() const;

    // Counted vouchers taken in one step of the run (one read, one claim, one history insert);
    // `step` is called for each of them when the step is done.
    static constexpr int StepSize = 500;

    // Posts the counted vouchers in one transaction, in their order: history identifiers
    // follow it, each voucher's lines before its reversal. Vouchers changed, deleted or
    // posted by another user since they were counted, and vouchers that cannot be posted,
    // are skipped and reported in the result; any other failure rolls the whole run back
    // and throws PostingFailed, reporting what was skipped before the voucher that failed.
    // `step` is called once per counted voucher.
    PostingResult post(const std::vector<CountedJV>& counted, const std::function<void()>& step = {});

    // Takes one posted voucher out of the ledger in one transaction: it becomes unposted, its
    // history lines (the reversal's too) are removed and their amounts leave the totals.
    // `readUpdateNo` is the voucher's `UpdateNo` as the caller read it (after the posting
    // that claimed it). Throws a DbError
    // (-4 or -6) when another user unposted, changed or deleted it meanwhile; then nothing
    // changes.
    void unpost(int64_t jvid, std::optional<int64_t> readUpdateNo);

private:
    db::Database& db_;
    JournalScope scope_;
};

// "<documents> berikut tidak diposting karena <reason>": how a message names what was left
// unposted for `reason`, for the journal's own vouchers and for the documents whose journal
// voucher the ledger could not take.
QString notPostedBecause(SkipReason reason, const QString& documents);

// The period a reversal goes to: the next one, period 1 of the next year after period 12.
std::pair<int, int> nextPeriod(int glYear, int glPeriod);

}  // namespace ledger
