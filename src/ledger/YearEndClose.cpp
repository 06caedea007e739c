/*
 * Closes a fiscal year by summing each totals row into a closing balance and writing it as the
 * opening balance of the same account and sub-account key in the next year. refusal is the check a
 * caller runs first. carryForward repeats its retained-earnings part and throws when that fails.
 * Rows of types 3 and 4, and every row of the retained-earnings account, get a zero opening. Their
 * sums go together into the retained-earnings row without sub-accounts. rowCount counts the same
 * joined rows carryForward reads, so it can size progress for the step callback.
 */
#include "ledger/YearEndClose.h"

#include <vector>

#include "platform/db/Database.h"
#include "platform/db/Money.h"

namespace ledger {

namespace {

// Documents of the year that still wait for their posting. Deleted ones are left out: the
// postings never take them, so they would block the close for good.
struct UnpostedKind {
    const char* table;
    const char* message;
};
// Checked in this order; the first kind with any live unposted document of the year gives the
// message, so only one kind is reported at a time.
const UnpostedKind Unposted[] = {
    {"JV", "Unable to run year-end...\rUnposted JVs exist for year to be closed"},
    {"APInv", "Unable to run year-end...\rUnposted AP invoices exist for year to be closed"},
    {"APCheq", "Unable to run year-end...\rUnposted AP cheques exist for year to be closed"},
    {"ARInv", "Unable to run year-end...\rUnposted AR invoices exist for year to be closed"},
    {"ARPmt", "Unable to run year-end...\rUnposted AR payments exist for year to be closed"},
};

// Has no DeletedAt condition, so a deleted account that is still marked counts toward the
// one-account rule.
const char* const RetainedEarningsAccounts =
    "SELECT GLAccountID FROM GLAccnt\nWHERE (AccountType = 5) AND (RetainedEarnings = 1)";

// Columns by position: 0 the account, 1 to 3 the sub-accounts, 4 ActualBudget, 5 OpeningBal, 6 to
// 17 the twelve period amounts, 18 and 19 the account's type and flag; carryForward reads them by
// these indexes.
const char* const YearTotals =
    "SELECT A.GLAccountID, A.SubAccount1ID, A.SubAccount2ID, A.SubAccount3ID, A.ActualBudget, A.OpeningBal, "
    "A.Amount1, A.Amount2, A.Amount3, A.Amount4, A.Amount5, A.Amount6, A.Amount7, A.Amount8, A.Amount9, "
    "A.Amount10, A.Amount11, A.Amount12, G.AccountType, G.RetainedEarnings FROM GLActual A\n"
    "INNER JOIN GLAccnt G ON A.GLAccountID = G.GLAccountID\n"
    "WHERE GLYear=:GLYear";

// An empty sub-account and a 0 one are the same key of the totals.
const char* const UpdateOpening =
    "UPDATE GLActual SET OpeningBal = :OpeningBal\n"
    "WHERE GLAccountID = :GLAccountID AND COALESCE(SubAccount1ID,0) = :S1 AND COALESCE(SubAccount2ID,0) = :S2\n"
    "AND COALESCE(SubAccount3ID,0) = :S3 AND GLYear = :GLYear";
const char* const InsertOpening =
    "INSERT INTO GLActual (GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID, GLYear, ActualBudget, OpeningBal)\n"
    "VALUES (:GLAccountID, :S1, :S2, :S3, :GLYear, :ActualBudget, :OpeningBal)";

struct TotalsRow {
    int64_t account = 0;
    int64_t subs[3] = {0, 0, 0};
    QString actualBudget;
    db::Money closing;
    int accountType = 0;
    bool retainedEarnings = false;
};

}  // namespace

std::vector<int64_t> retainedEarningsAccounts(db::Database& db)
{
    std::vector<int64_t> ids;
    auto st = db.prepare(RetainedEarningsAccounts);
    while (st.step()) ids.push_back(st.getInt64(0));
    return ids;
}

bool closesIntoRetainedEarnings(int accountType) { return accountType == 3 || accountType == 4; }

std::optional<QString> YearEndClose::refusal(int glYear) const
{
    for (const UnpostedKind& kind : Unposted) {
        auto st = db_.prepare(std::string("SELECT COUNT(*) FROM ") + kind.table +
                              "\nWHERE (Posted = 0) and (GLYear=:GLYear) AND (DeletedAt IS NULL)");
        st.bind(":GLYear", glYear);
        if (st.step() && st.getInt64(0) > 0) return QString::fromLatin1(kind.message);
    }
    const size_t marked = retainedEarningsAccounts(db_).size();
    if (marked == 0)
        return QStringLiteral("Unable to run year-end...\rNo retained earnings account found.\r\rPlease set up a GL "
                              "Account of type \"Equity\" with \"Retained Earnings\" selected");
    if (marked > 1)
        return QStringLiteral("Unable to run year-end...\rMultiple retained earnings accounts found.\r\rThere must be "
                              "only one GL Account of type \"Equity\" with \"Retained Earnings\" selected");
    return std::nullopt;
}

int YearEndClose::rowCount(int glYear) const
{
    auto st = db_.prepare("SELECT COUNT(*) FROM GLActual A INNER JOIN GLAccnt G ON A.GLAccountID = G.GLAccountID\n"
                          "WHERE GLYear=:GLYear");
    st.bind(":GLYear", glYear);
    return st.step() ? st.getInt(0) : 0;
}

void YearEndClose::carryForward(int glYear, const std::function<void()>& step)
{
    const std::vector<int64_t> retained = retainedEarningsAccounts(db_);
    // Also guards callers that skip refusal: with no marked account or several of them it throws
    // the refusal text.
    if (retained.size() != 1) throw std::runtime_error(refusal(glYear).value_or(QString()).toStdString());
    const int64_t retainedId = retained.front();
    const int nextYear = glYear + 1;

    db::Transaction tx(db_);
    std::vector<TotalsRow> rows;
    {
        auto st = db_.prepare(YearTotals);
        st.bind(":GLYear", glYear);
        while (st.step()) {
            TotalsRow r;
            r.account = st.getInt64(0);
            // A null sub-account becomes 0, the key the update's COALESCE matches, so a next-year
            // row inserted here carries 0 where the year's row had null.
            for (int i = 0; i < 3; ++i) r.subs[i] = st.isNull(1 + i) ? 0 : st.getInt64(1 + i);
            r.actualBudget = st.getText(4);
            // The closing balance is OpeningBal plus Amount1 to Amount12 with null columns
            // skipped; an opening of 100 and amounts of 20 and -5 give 115.
            for (int c = 5; c <= 17; ++c)
                if (!st.isNull(c)) r.closing += st.getMoney(c);
            r.accountType = st.isNull(18) ? 0 : st.getInt(18);
            r.retainedEarnings = !st.isNull(19) && st.getBool(19);
            rows.push_back(r);
        }
    }
    if (rows.empty()) return;   // nothing to carry; the transaction ends unused

    auto update = db_.prepare(UpdateOpening);
    auto insert = db_.prepare(InsertOpening);
    const auto bindKey = [&](db::Statement& st, int64_t account, const int64_t (&subs)[3]) {
        st.bind(":GLAccountID", account).bind(":S1", subs[0]).bind(":S2", subs[1]).bind(":S3", subs[2]);
        st.bind(":GLYear", nextYear);
    };
    const auto setOpening = [&](int64_t account, const int64_t (&subs)[3], const QString& actualBudget,
                                db::Money opening, bool insertZero) {
        update.reset();
        bindKey(update, account, subs);
        update.bind(":OpeningBal", opening);
        // An existing next-year row is always overwritten, zero included, so a second run gives
        // the same openings; a missing row is inserted only for a non-zero opening or when
        // insertZero asks for it.
        if (update.exec() > 0) return;
        if (opening == db::Money() && !insertZero) return;
        insert.reset();
        bindKey(insert, account, subs);
        insert.bind(":ActualBudget", actualBudget).bind(":OpeningBal", opening);
        insert.exec();
    };

    db::Money retainedSum, resultSum;
    QString lastActualBudget = QStringLiteral("A");
    for (const TotalsRow& r : rows) {
        db::Money opening;
        // Revenue closing at -5000 and expense at 3000 add -2000 to resultSum and leave both
        // accounts' next-year openings at 0.
        if (closesIntoRetainedEarnings(r.accountType)) resultSum += r.closing;
        else if (r.account == retainedId) retainedSum += r.closing;
        else opening = r.closing;
        // Rows of the retained-earnings account, whatever their sub-accounts, are set to 0 here as
        // well; its row without sub-accounts is overwritten after the loop.
        setOpening(r.account, r.subs, r.actualBudget, opening, false);
        lastActualBudget = r.actualBudget;
        // Called after the row is written, once per row read, matching the count rowCount gives.
        if (step) step();
    }
    // The retained-earnings row without sub-accounts takes the year's result.
    const int64_t noSubs[3] = {0, 0, 0};
    // insertZero makes this row exist even when the sum is 0; retained rows of 1000 and 200 with a
    // result of -2000 give it -800.
    setOpening(retainedId, noSubs, lastActualBudget, retainedSum + resultSum, true);
    tx.commit();
}

}  // namespace ledger
