#include <sqlite3.h>

#include <gtest/gtest.h>

#include <limits>

#include "core/CompanyFile.h"
#include "core/DatabaseStructure.h"
#include "ledger/JournalPosting.h"
#include "ledger/LedgerFixture.h"
#include "ledger/VoucherSums.h"
#include "platform/db/RowWriter.h"
#include "support/FreezingProxy.h"
#include "support/PosterRace.h"
#include "support/ServerRole.h"

using db::DbError;
using ledger::CountedJV;
using ledger::JournalPosting;
using ledger::JournalScope;
using ledger::PostingFailed;
using ledger::SkipReason;
using ledger_test::money;

namespace {

const QString ChangedMessage = QStringLiteral(
    "Satu atau lebih JV tidak dapat diposting karena telah mengalami perubahan atau dihapus sejak data terakhir "
    "ditampilkan.");

class JournalPostingTest : public ledger_test::LedgerFile {
protected:
    // The rows of a query, each as its cells joined by '|' ("-" for empty).
    std::vector<std::string> rows(const std::string& sql)
    {
        auto st = db->prepare(sql);
        std::vector<std::string> out;
        while (st.step()) {
            QStringList cells;
            for (int i = 0; i < st.columnCount(); ++i) cells << (st.isNull(i) ? "-" : st.getValue(i).toString());
            out.push_back(cells.join('|').toStdString());
        }
        return out;
    }

    // Every history line without its identifier, in the order written.
    std::vector<std::string> history()
    {
        return rows("SELECT GLAccountID, SubAccount1ID, GLYear, GLPeriod, Source, TransType, JVNumber, TransDate, "
                    "TransDescription, Amount, JVID, Reconciled, Reconciling FROM GLHist ORDER BY GLHistID");
    }

    std::vector<std::string> totals()
    {
        std::string columns;
        for (const std::string& c : db->columnsOf("GLActual")) columns += (columns.empty() ? "" : ", ") + c;
        return rows("SELECT " + columns + " FROM GLActual ORDER BY GLAccountID, GLYear");
    }

    int64_t number(int64_t jvid) { return scalar("SELECT JVNumber FROM JV WHERE JVID = " + std::to_string(jvid)); }

    ledger::PostingResult postAll(JournalScope scope = JournalScope::AllVouchers)
    {
        JournalPosting posting(*db, scope);
        return posting.post(posting.unposted());
    }
};

}  // namespace

// A 2024/12 voucher marked for reversal: history in 2024/12 and, negated, in 2025/1; the
// totals move in opposite directions; unposting takes all of it back out.
TEST_F(JournalPostingTest, PostsWithReversalIntoTheNextYearAndUnpostsExactly)
{
    const int64_t id = voucher(2024, 12, {{101, 500}, {201, -500}}, /*autoReverse=*/true);
    const std::string n = std::to_string(number(id)), j = std::to_string(id);

    const auto result = postAll();
    EXPECT_EQ(result.posted, 1);
    EXPECT_TRUE(result.skipped.empty());
    EXPECT_TRUE(result.message().isEmpty());
    EXPECT_TRUE(posted(id));

    const std::vector<std::string> expectedHistory{
        "101|-|2024|12|GL|JV|" + n + "|2024-12-28|Jurnal 12/2024|5000000|" + j + "|0|0",
        "201|-|2024|12|GL|JV|" + n + "|2024-12-28|Jurnal 12/2024|-5000000|" + j + "|0|0",
        "101|-|2025|1|GL|JVR|" + n + "|2024-12-28|Jurnal 12/2024|-5000000|" + j + "|0|0",
        "201|-|2025|1|GL|JVR|" + n + "|2024-12-28|Jurnal 12/2024|5000000|" + j + "|0|0",
    };
    EXPECT_EQ(history(), expectedHistory);

    // GLAccountID|Sub1|Sub2|Sub3|GLYear|ActualBudget|OpeningBal|Amount1..Amount12|TimeCollected|DeletedAt
    const std::vector<std::string> expectedTotals{
        "101|-|-|-|2024|A|-|-|-|-|-|-|-|-|-|-|-|-|5000000|-|-",
        "101|-|-|-|2025|A|-|-5000000|-|-|-|-|-|-|-|-|-|-|-|-|-",
        "201|-|-|-|2024|A|-|-|-|-|-|-|-|-|-|-|-|-|-5000000|-|-",
        "201|-|-|-|2025|A|-|5000000|-|-|-|-|-|-|-|-|-|-|-|-|-",
    };
    const auto firstTotals = totals();
    EXPECT_EQ(firstTotals, expectedTotals);

    // The posting's claim gave the voucher its first UpdateNo.
    JournalPosting(*db).unpost(id, 1);
    EXPECT_FALSE(posted(id));
    EXPECT_EQ(historyLines(id), 0);
    for (auto [account, year, period] : {std::tuple{101, 2024, 12}, {201, 2024, 12}, {101, 2025, 1}, {201, 2025, 1}})
        EXPECT_EQ(total(account, year, period), db::Money()) << account << " " << year;

    // Posting again gives the same history and totals as the first time.
    EXPECT_EQ(postAll().posted, 1);
    EXPECT_EQ(history(), expectedHistory);
    EXPECT_EQ(totals(), firstTotals);
}

// One totals row per account and year: lines with different sub-accounts share it, and a
// row already there (here one the year-end close wrote with sub-accounts 0) is the one used.
TEST_F(JournalPostingTest, KeepsOneTotalsRowPerAccountAndYear)
{
    exec("INSERT INTO GLActual (GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID, GLYear, ActualBudget, "
         "OpeningBal, Amount3) VALUES (101, 0, 0, 0, 2024, 'A', 70000000, 10000000)");
    voucher(2024, 3, {{101, 200, 1}, {101, 300, 2}, {201, -500}});
    voucher(2024, 4, {{101, 25.5}, {201, -25.5}});

    EXPECT_EQ(postAll().posted, 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GLActual WHERE GLAccountID = 101 AND GLYear = 2024"), 1);
    EXPECT_EQ(total(101, 2024, 3), money(1500));
    EXPECT_EQ(total(101, 2024, 4), money(25.5));
    EXPECT_EQ(scalar("SELECT OpeningBal FROM GLActual WHERE GLAccountID = 101"), 70000000) << "never written";
    EXPECT_EQ(scalar("SELECT SubAccount1ID FROM GLActual WHERE GLAccountID = 101"), 0);
    EXPECT_EQ(total(201, 2024, 3), money(-500));
    EXPECT_EQ(total(201, 2024, 4), money(-25.5));
}

// The totals of a run are taken from the lines the run wrote, whatever the history held
// before: posting one voucher into years of history does about the work it does into an
// empty ledger (counted in SQLite's virtual machine steps, not in time).
TEST_F(JournalPostingTest, PostingWorkDoesNotGrowWithTheHistoryBeforeIt)
{
    if (testing_support::onServer()) GTEST_SKIP() << "counts the file engine's own reads";
    int64_t steps = 0;
    sqlite3_progress_handler(
        db->handle(), 16, [](void* n) { ++*static_cast<int64_t*>(n); return 0; }, &steps);
    const auto stepsToPostOne = [&] {
        voucher(2025, 2, {{101, 75}, {201, -75}});
        steps = 0;
        EXPECT_EQ(postAll().posted, 1);
        return steps;
    };

    const int64_t intoEmptyLedger = stepsToPostOne();
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)\n"
         "INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, JVNumber, TransDate, Amount, Reconciled, "
         "Reconciling)\n"
         "SELECT 101 + i % 2 * 100, 2020 + i % 4, 1 + i % 12, 'GL', i, printf('%04d-%02d-01', 2020 + i % 4, "
         "1 + i % 12), (1 - i % 2 * 2) * 10000, 0, 0 FROM n");
    const int64_t intoLongHistory = stepsToPostOne();
    sqlite3_progress_handler(db->handle(), 0, nullptr, nullptr);

    EXPECT_LT(intoLongHistory, 2 * intoEmptyLedger) << intoEmptyLedger << " steps before the history";
    EXPECT_EQ(total(101, 2025, 2), money(150));
}

// Between the count and the run, another user changes one voucher, deletes one (soft and
// outright) and posts one: each is skipped, the message comes once, and the voucher the
// other user posted is in the ledger once.
TEST_F(JournalPostingTest, SkipsVouchersOthersTouchedSinceTheCount)
{
    std::vector<int64_t> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(voucher(2025, 2, {{101, 10.0 + i}, {201, -10.0 - i}}));
    JournalPosting posting(*db);
    const auto counted = posting.unposted();
    ASSERT_EQ(counted.size(), 5u);

    auto other = testing_support::openCompanyFile(path);
    db::updateRow(*other, "JV", {{"JVID", qint64(ids[1])}}, {{"UpdateNo", QVariant()}},
                  {{"TransDescription", QStringLiteral("Diubah")}});
    db::updateRow(*other, "JV", {{"JVID", qint64(ids[2])}}, {{"UpdateNo", QVariant()}},
                  {{"DeletedAt", QStringLiteral("2025-02-10 09:00:00")}});
    JournalPosting theirs(*other);
    EXPECT_EQ(theirs.post({counted[3]}).posted, 1);
    other->exec("DELETE FROM JV WHERE JVID = " + std::to_string(ids[4]));

    const auto result = posting.post(counted);
    EXPECT_EQ(result.posted, 1);
    ASSERT_EQ(result.skipped.size(), 4u);
    for (const auto& s : result.skipped) EXPECT_EQ(s.reason, SkipReason::ChangedOrDeleted);
    EXPECT_EQ(result.message(), ChangedMessage);

    EXPECT_TRUE(posted(ids[0]));
    EXPECT_FALSE(posted(ids[1]));
    EXPECT_FALSE(posted(ids[2]));
    EXPECT_EQ(historyLines(ids[1]) + historyLines(ids[2]) + historyLines(ids[4]), 0);
    EXPECT_EQ(historyLines(ids[3]), 2);
    EXPECT_EQ(total(101, 2025, 2), money(10 + 13));

    // The changed voucher is posted by the next run, as it now stands.
    EXPECT_EQ(postAll().posted, 1);
    EXPECT_TRUE(posted(ids[1]));
}

TEST_F(JournalPostingTest, DeletedVouchersAreNeitherCountedNorPosted)
{
    const int64_t live = voucher(2025, 1, {{101, 5}, {201, -5}});
    const int64_t gone = voucher(2025, 1, {{101, 7}, {201, -7}});
    db::updateRow(*db, "JV", {{"JVID", qint64(gone)}}, {{"UpdateNo", QVariant()}},
                  {{"DeletedAt", QStringLiteral("2025-01-31 17:00:00")}});

    JournalPosting posting(*db);
    const auto counted = posting.unposted();
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(counted[0].JVID, live);
    // Even when handed over (counted before it was deleted), it stays out of the ledger.
    const auto result = posting.post({counted[0], {gone, 1}});
    EXPECT_EQ(result.posted, 1);
    EXPECT_FALSE(posted(gone));
    EXPECT_EQ(historyLines(gone), 0);
    EXPECT_EQ(total(101, 2025, 1), money(5));
}

// The history refuses the third of five vouchers (a write that fails): the run is rolled back
// whole, and what was skipped before the failure is still reported.
TEST_F(JournalPostingTest, AFailureLeavesNothingPosted)
{
    std::vector<int64_t> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(voucher(2025, 5, {{101, 1.0 + i}, {201, -1.0 - i}}, i == 0));
    exec("UPDATE JVDet SET GLAmount = -25000 WHERE JVID = " + std::to_string(ids[1]) + " AND Seq = 2");
    testing_support::runScript(*db, "CREATE TRIGGER refuse BEFORE INSERT ON GLHist WHEN NEW.JVID = " +
                                          std::to_string(ids[2]) + " BEGIN SELECT RAISE(ABORT, 'ditolak'); END");

    JournalPosting posting(*db);
    const auto counted = posting.unposted();
    int steps = 0;
    try {
        posting.post(counted, [&] { ++steps; });
        FAIL() << "expected the run to fail";
    } catch (const PostingFailed& e) {
        EXPECT_NE(std::string(e.what()).find("ditolak"), std::string::npos) << e.what();
        EXPECT_EQ(e.result().posted, 0);
        ASSERT_EQ(e.result().skipped.size(), 1u);
        EXPECT_EQ(e.result().skipped[0].JVID, ids[1]);
    }
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV WHERE Posted = 1"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GLHist"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GLActual"), 0);
    EXPECT_FALSE(db->inTransaction());
}

// Vouchers the ledger cannot carry stay unposted, exactly as they were, and are named in
// the message; the rest of the run is posted.
TEST_F(JournalPostingTest, SkipsAndNamesVouchersThatCannotBePosted)
{
    struct Case {
        const char* breakIt;   // applied to the voucher (:id)
        SkipReason reason;
        const char* named;
        double difference;
    };
    const Case cases[] = {
        {"UPDATE JVDet SET GLAmount = -999900 WHERE Seq = 2 AND JVID = ", SkipReason::Unbalanced,
         "Debit dan Kredit tidak seimbang", 0.01},
        {"UPDATE JVDet SET GLAmount = -1000100 WHERE Seq = 2 AND JVID = ", SkipReason::Unbalanced,
         "Debit dan Kredit tidak seimbang", -0.01},
        {"UPDATE JV SET GLPeriod = 0 WHERE JVID = ", SkipReason::PeriodOutOfRange, "tidak antara 1 sampai 12", 0},
        {"UPDATE JV SET GLPeriod = 13 WHERE JVID = ", SkipReason::PeriodOutOfRange, "tidak antara 1 sampai 12", 0},
        // A line on an account that is not there, was deleted, or is none at all.
        {"UPDATE JVDet SET GLAccountID = 999 WHERE Seq = 2 AND JVID = ", SkipReason::AccountMissing,
         "akunnya tidak ada atau sudah dihapus", 0},
        {"UPDATE JVDet SET GLAccountID = 301 WHERE Seq = 2 AND JVID = ", SkipReason::AccountMissing,
         "akunnya tidak ada atau sudah dihapus", 0},
        {"UPDATE JVDet SET GLAccountID = NULL WHERE Seq = 2 AND JVID = ", SkipReason::AccountMissing,
         "akunnya tidak ada atau sudah dihapus", 0},
        // A line on a sub-account that is not there or was deleted.
        {"UPDATE JVDet SET SubAccount1ID = 99 WHERE Seq = 2 AND JVID = ", SkipReason::SubAccountMissing,
         "sub-akunnya tidak ada atau sudah dihapus", 0},
        {"UPDATE JVDet SET SubAccount3ID = 9 WHERE Seq = 1 AND JVID = ", SkipReason::SubAccountMissing,
         "sub-akunnya tidak ada atau sudah dihapus", 0},
    };
    exec(
        "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, DeletedAt) VALUES"
        " (301, '301', 'Dihapus', 1, '2024-01-01 00:00:00');"
        "INSERT INTO GLAcSub3 (SubAccountID, SubAccount, SubAccountName, DeletedAt) VALUES"
        " (9, 'D9', 'Dihapus', '2024-01-01 00:00:00')");
    for (const Case& c : cases) {
        exec("DELETE FROM JV; DELETE FROM JVDet; DELETE FROM GLHist; DELETE FROM GLActual");
        const int64_t good = voucher(2024, 3, {{101, 100}, {201, -100}});
        const int64_t bad = voucher(2024, 3, {{101, 100}, {201, -100}});
        exec(c.breakIt + std::to_string(bad));
        exec("UPDATE JV SET UpdateNo = 4 WHERE JVID = " + std::to_string(bad));

        const auto result = postAll();
        EXPECT_EQ(result.posted, 1) << c.breakIt;
        EXPECT_TRUE(posted(good));
        ASSERT_EQ(result.skipped.size(), 1u) << c.breakIt;
        EXPECT_EQ(result.skipped[0].JVID, bad);
        EXPECT_EQ(result.skipped[0].reason, c.reason);
        EXPECT_EQ(result.skipped[0].difference, money(c.difference));
        const QString message = result.message();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.named))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("No. %1 (").arg(number(bad)))) << message.toStdString();
        EXPECT_FALSE(message.contains(ChangedMessage));

        EXPECT_FALSE(posted(bad));
        EXPECT_EQ(scalar("SELECT UpdateNo FROM JV WHERE JVID = " + std::to_string(bad)), 4);
        EXPECT_EQ(historyLines(bad), 0);
        EXPECT_EQ(total(101, 2024, 3), money(100));
    }
}

// A voucher whose lines or sides leave the accepted range of amounts (stored past the
// writer, as an old or damaged file may hold) is never posted: skipped, named and left as it
// was. Amounts at the edge of the range post and total without error.
TEST_F(JournalPostingTest, SkipsAndNamesVouchersWhoseSumsWouldOverflow)
{
    const std::string L = std::to_string(db::Money::LimitRaw);
    const std::string nearMax = std::to_string(922'337'203'685'477 * db::Money::Scale);
    auto setAmounts = [&](int64_t jvid, const std::string& raw) {
        exec("UPDATE JVDet SET GLAmount = IIF(GLAmount > 0, " + raw + ", -" + raw + ") WHERE JVID = " +
             std::to_string(jvid));
    };
    const std::vector<ledger_test::Amount> fourLines{{101, 1}, {102, 1}, {201, -1}, {202, -1}};
    const int64_t edge1 = voucher(2024, 6, {{101, 1}, {201, -1}});
    const int64_t wide = voucher(2024, 6, fourLines);    // four lines of ±922,337,203,685,477
    const int64_t sides = voucher(2024, 6, fourLines);   // every line at the edge, each side twice it
    const int64_t edge2 = voucher(2024, 6, {{101, 1}, {201, -1}});
    for (int64_t id : {edge1, sides, edge2}) setAmounts(id, L);
    setAmounts(wide, nearMax);
    exec("UPDATE JV SET UpdateNo = 4 WHERE JVID IN (" + std::to_string(wide) + ", " + std::to_string(sides) + ")");

    const auto result = postAll();
    EXPECT_EQ(result.posted, 2);
    ASSERT_EQ(result.skipped.size(), 2u);
    EXPECT_EQ(result.skipped[0].JVID, wide);
    EXPECT_EQ(result.skipped[1].JVID, sides);
    const QString message = result.message();
    EXPECT_TRUE(message.startsWith(QStringLiteral("JV berikut tidak diposting karena total Debit atau Kreditnya "
                                                  "melebihi batas")))
        << message.toStdString();
    for (int64_t id : {wide, sides}) {
        EXPECT_EQ(result.skipped[id == wide ? 0 : 1].reason, SkipReason::Overflow);
        EXPECT_TRUE(message.contains(QStringLiteral("No. %1 (6/2024)").arg(number(id)))) << message.toStdString();
        EXPECT_FALSE(posted(id));
        EXPECT_EQ(scalar("SELECT UpdateNo FROM JV WHERE JVID = " + std::to_string(id)), 4);
        EXPECT_EQ(historyLines(id), 0);
    }
    EXPECT_TRUE(posted(edge1) && posted(edge2));
    EXPECT_EQ(total(101, 2024, 6), db::Money::fromRaw(2 * db::Money::LimitRaw));
    EXPECT_EQ(total(201, 2024, 6), db::Money::fromRaw(-2 * db::Money::LimitRaw));
    EXPECT_EQ(total(102, 2024, 6), std::nullopt);
}

// A voucher that would carry an account's period total beyond what a total can hold is skipped
// and named with the overflow reason, judged after the vouchers before it; the others post, and
// the engine never gets to refuse the total.
TEST_F(JournalPostingTest, AVoucherCarryingAPeriodTotalBeyondItsRangeIsSkippedAndNamed)
{
    const int64_t unit = db::Money::Scale, nearMax = std::numeric_limits<int64_t>::max() - 5 * unit;
    exec("INSERT INTO GLActual (GLAccountID, GLYear, ActualBudget, Amount6) VALUES (101, 2024, 'A', " +
         std::to_string(nearMax) + ")");
    const int64_t fits = voucher(2024, 6, {{101, 2}, {201, -2}});
    const int64_t beyond = voucher(2024, 6, {{101, 4}, {201, -4}});                          // 1 past the largest total
    const int64_t reversed = voucher(2024, 5, {{101, 1}, {201, -1}}, /*autoReverse=*/true);  // −1 into period 6
    const int64_t down = voucher(2024, 6, {{201, 3}, {101, -3}});
    const int64_t elsewhere = voucher(2024, 7, {{101, 4}, {201, -4}});

    const auto result = postAll();
    EXPECT_EQ(result.posted, 4);
    ASSERT_EQ(result.skipped.size(), 1u);
    EXPECT_EQ(result.skipped[0].JVID, beyond);
    EXPECT_EQ(result.skipped[0].reason, SkipReason::Overflow);
    EXPECT_EQ(result.message(), QStringLiteral("JV berikut tidak diposting karena total Debit atau Kreditnya melebihi "
                                               "batas yang diizinkan (%1):\rNo. %2 (6/2024)")
                                    .arg(ledger::amountLimitText())
                                    .arg(number(beyond)));
    EXPECT_FALSE(posted(beyond));
    EXPECT_EQ(historyLines(beyond), 0);
    for (int64_t id : {fits, reversed, down, elsewhere}) EXPECT_TRUE(posted(id)) << id;
    EXPECT_EQ(total(101, 2024, 6), db::Money::fromRaw(nearMax + 2 * unit - unit - 3 * unit));
    EXPECT_EQ(total(101, 2024, 7), db::Money::fromUnits(4));
    EXPECT_EQ(total(201, 2024, 6), db::Money::fromUnits(-2 + 1 + 3));

    // Once the total has room again, the voucher posts.
    const auto again = postAll();
    EXPECT_EQ(again.posted, 1);
    EXPECT_EQ(total(101, 2024, 6), db::Money::fromRaw(nearMax + 2 * unit));
}

// Posting claims a voucher by raising its UpdateNo, and unposting gives it back the same
// way: an editor's guarded save from a read taken before either is refused as a change by
// another user, and writes nothing.
TEST_F(JournalPostingTest, ClaimingAndGivingBackRaiseUpdateNoSoStaleSavesAreRefused)
{
    const int64_t fresh = voucher(2025, 4, {{101, 30}, {201, -30}});
    const int64_t saved = voucher(2025, 4, {{101, 40}, {201, -40}});
    exec("UPDATE JV SET UpdateNo = 6 WHERE JVID = " + std::to_string(saved));
    auto updateNo = [&](int64_t id) { return scalar("SELECT UpdateNo FROM JV WHERE JVID = " + std::to_string(id)); };
    auto staleSave = [&](int64_t id, const QVariant& read) {
        try {
            db::updateRow(*db, "JV", {{"JVID", qint64(id)}}, {{"UpdateNo", read}},
                          {{"TransDescription", QStringLiteral("Diubah")}});
            ADD_FAILURE() << "saved over voucher " << id;
        } catch (const DbError& e) {
            EXPECT_EQ(e.nativeCode(), DbError::RowChanged) << e.what();
        }
    };

    auto other = testing_support::openCompanyFile(path);
    JournalPosting theirs(*other);
    ASSERT_EQ(theirs.post(theirs.unposted()).posted, 2);
    EXPECT_EQ(updateNo(fresh), 1);
    EXPECT_EQ(updateNo(saved), 7);
    staleSave(fresh, QVariant());
    staleSave(saved, 6);

    JournalPosting(*other).unpost(saved, 7);
    EXPECT_EQ(updateNo(saved), 8);
    staleSave(saved, 7);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV WHERE TransDescription = 'Diubah'"), 0);
}

// A run killed in the middle, after some of its steps were written, leaves nothing posted
// and a file that opens; the next run posts everything.
TEST_F(JournalPostingTest, AKilledRunLeavesNothingPosted)
{
    const int count = 3 * JournalPosting::StepSize;
    {
        db::Transaction tx(*db);
        for (int i = 0; i < count; ++i) voucher(2025, 1 + i % 12, {{101, 2.5}, {201, -2.5}}, i % 5 == 0);
        tx.commit();
    }
    ASSERT_TRUE(testing_support::killedMidRun(testing_support::testBinDir() + "/journal_poster",
                                              QString::fromStdString(path), count));

    auto after = testing_support::openCompanyFile(path);
    auto afterwards = [&](const char* sql) {
        auto st = after->prepare(sql);
        return st.step() ? st.getInt64(0) : -1;
    };
    EXPECT_EQ(afterwards("SELECT COUNT(*) FROM JV WHERE Posted <> 0"), 0);
    EXPECT_EQ(afterwards("SELECT COUNT(*) FROM JV WHERE UpdateNo IS NOT NULL"), 0);
    EXPECT_EQ(afterwards("SELECT COUNT(*) FROM GLHist"), 0);
    EXPECT_EQ(afterwards("SELECT COUNT(*) FROM GLActual"), 0);
    EXPECT_EQ(postAll().posted, count);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GLHist"), 2 * count + 2 * (count / 5));
}

TEST_F(JournalPostingTest, UnpostingIsGuardedAndTakesOutOnlyTheVouchersOwnLines)
{
    const int64_t id = voucher(2025, 6, {{101, 80}, {201, -80}}, /*autoReverse=*/true);
    exec("UPDATE JV SET UpdateNo = 3 WHERE JVID = " + std::to_string(id));
    ASSERT_EQ(postAll().posted, 1);
    // A bank-in line written straight into the history carries its own voucher's identifier
    // in JVID, which may equal a journal voucher's.
    exec("INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, TransType, JVNumber, TransDate, Amount, JVID) "
         "VALUES (101, 2025, 6, 'AR', 'Chq', 77, '2025-06-02', 1230000, " + std::to_string(id) + ")");

    // A stale read (from before the posting, which raised UpdateNo to 4) is refused.
    try {
        JournalPosting(*db).unpost(id, 3);
        FAIL() << "expected a conflict";
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeCode(), DbError::RowChanged);
    }
    EXPECT_TRUE(posted(id));

    auto other = testing_support::openCompanyFile(path);
    JournalPosting(*other).unpost(id, 4);
    try {
        JournalPosting(*db).unpost(id, 4);
        FAIL() << "expected a conflict";
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeCode(), DbError::RowChanged);
        EXPECT_STREQ(e.what(), "Jurnal telah dibatalkan oleh pengguna lain.");
    }
    EXPECT_FALSE(posted(id));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GLHist"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GLHist WHERE Source = 'AR' AND TransType = 'Chq'"), 1) << "the bank line stays";
    EXPECT_EQ(total(101, 2025, 6), db::Money());
    EXPECT_EQ(total(101, 2025, 7), db::Money());
    EXPECT_EQ(total(201, 2025, 7), db::Money());
}

TEST_F(JournalPostingTest, OpeningBalancePostingTakesOnlyOpeningBalances)
{
    const int64_t journal = voucher(2024, 11, {{101, 9}, {201, -9}});
    const int64_t opening = voucher(2024, 11, {{101, 40}, {301, -40}});
    exec("UPDATE JV SET IsBalance = 1 WHERE JVID = " + std::to_string(opening));

    JournalPosting posting(*db, JournalScope::OpeningBalances);
    const auto counted = posting.unposted();
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(counted[0].JVID, opening);
    EXPECT_EQ(posting.post(counted).posted, 1);
    EXPECT_TRUE(posted(opening));
    EXPECT_FALSE(posted(journal));
    EXPECT_EQ(total(101, 2024, 11), money(40));
}

// Two programs post the same vouchers at once, in small batches and opposite orders: every
// voucher reaches the ledger exactly once.
TEST_F(JournalPostingTest, TwoProgramsPostingAtOnceNeverPostAVoucherTwice)
{
    const int count = 300;
    {
        db::Transaction tx(*db);
        for (int i = 0; i < count; ++i) voucher(2025, 1 + i % 12, {{101, 1.25}, {201, -1.25}});
        tx.commit();
    }
    EXPECT_EQ(testing_support::postWithTwoPrograms(testing_support::testBinDir() + "/journal_poster",
                                                   QString::fromStdString(path), count),
              count);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV WHERE Posted = 1"), count);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GLHist"), 2 * count);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM (SELECT JVID FROM GLHist GROUP BY JVID HAVING COUNT(*) <> 2)"), 0);
    for (int period = 1; period <= 12; ++period) EXPECT_EQ(total(101, 2025, period), money(1.25 * 25)) << period;
}

// Another writer holding the lock past the wait: the posting waits once and gives up, without
// a second wait for a redo that no voucher caused, and nothing is posted.
TEST_F(JournalPostingTest, AnotherWriterHoldingTheLockIsWaitedForOnce)
{
    if (db->isServer()) GTEST_SKIP() << "the file engine's busy wait";
    voucher(2024, 3, {{101, 100}, {201, -100}});
    auto other = testing_support::openCompanyFile(path);
    other->exec("BEGIN IMMEDIATE");
    // Each wait starts its handler at 0; giving up at once keeps the test quick.
    int waits = 0;
    sqlite3_busy_handler(
        db->handle(),
        [](void* counter, int calls) {
            if (calls == 0) ++*static_cast<int*>(counter);
            return 0;
        },
        &waits);
    EXPECT_ANY_THROW(postAll());
    EXPECT_EQ(waits, 1);
    other->exec("ROLLBACK");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GLHist"), 0);
    EXPECT_EQ(postAll().posted, 1);
}

// A desk whose server stops answering mid-posting gives up and says that nothing was written:
// the posting is not done again through the dead link, whose reconnect would only fail in
// other words. Once the network is back, the same posting goes through whole.
TEST_F(JournalPostingTest, APostingWhoseServerStopsAnsweringGivesUpOnceAndSaysNothingWasWritten)
{
    if (!db->isServer()) GTEST_SKIP() << "a server's connection";
    const int64_t id = voucher(2024, 3, {{101, 100}, {201, -100}});
    const db::ServerLocation where = db::ServerLocation::parse(db->path());
    struct ShortTimeouts {
        ShortTimeouts()
        {
            db::ServerTimeouts& t = db::ServerConnection::timeouts();
            t.statementSeconds = 1;   // five minutes in the program
            t.answerGraceSeconds = 1;
            t.idleInTransactionSeconds = 2;
            t.connectSeconds = 1;
        }
        ~ShortTimeouts() { db::ServerConnection::timeouts() = {}; }
    } shortTimeouts;
    testing_support::FreezingProxy proxy = testing_support::relayTo(where, dir.path().toStdString());
    auto desk = db::Database::open(testing_support::throughRelay(where, dir.path().toStdString()).text());
    desk->setSchema(&core::schema());

    JournalPosting posting(*desk);
    const auto counted = posting.unposted();
    proxy.freeze(true);
    try {
        posting.post(counted);
        FAIL() << "expected the run to fail";
    } catch (const PostingFailed& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Server database tidak menjawab; yang sedang disimpan tidak tertulis. "
                  "Program menghubungkan kembali dengan sendirinya: ulangi sebentar lagi.");
        EXPECT_EQ(e.result().posted, 0);
    }
    EXPECT_FALSE(desk->inTransaction());
    EXPECT_FALSE(posted(id));

    proxy.freeze(false);
    EXPECT_EQ(JournalPosting(*desk).post(counted).posted, 1);
    EXPECT_TRUE(posted(id));
    EXPECT_EQ(historyLines(id), 2);
}

// A desk's role that lacks a right the posting needs is told which table in its users' words,
// without the server's SQL, and nothing is posted.
TEST_F(JournalPostingTest, ARoleWithoutARightThePostingNeedsIsToldWhichTable)
{
    if (!db->isServer()) GTEST_SKIP() << "a server's roles";
    const int64_t id = voucher(2024, 3, {{101, 100}, {201, -100}});
    testing_support::ServerRole role(db::ServerLocation::parse(db->path()));
    role.grantAsTheReadmeSays();
    auto desk = db::Database::open(role.location().text(), core::companyFileCheck());
    role.asOwner("REVOKE INSERT ON glhist FROM " + role.name());

    JournalPosting posting(*desk);
    try {
        posting.post(posting.unposted());
        FAIL() << "expected the run to fail";
    } catch (const PostingFailed& e) {
        EXPECT_EQ(std::string(e.what()), db::DbError::withoutRights("GLHist", desk->path()).what());
    }
    EXPECT_FALSE(posted(id));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GLHist"), 0);
}
