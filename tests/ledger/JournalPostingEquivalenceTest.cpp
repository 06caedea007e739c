// The set-based journal posting against the per-voucher posting it replaced: on the same
// seeded company file (several years, sub-accounts, automatic reversals, totals rows already
// there, vouchers changed, deleted, posted by another user, unbalanced or of a bad period
// after the count, vouchers counted twice) both leave the same history, totals, counter and
// Posted flags, byte for byte, and report the same skips.
#include <QStringList>

#include <gtest/gtest.h>

#include "ledger/JournalPosting.h"
#include "ledger/LedgerFixture.h"
#include "ledger/PerVoucherPosting.h"
#include "support/TestSupport.h"

using ledger::CountedJV;
using ledger::JournalPosting;

namespace {

std::vector<std::string> dump(db::Database& db, const std::string& table, const std::string& order)
{
    return testing_support::tableRows(db, table, order);
}

struct Snapshot {
    std::vector<std::string> history, totals, sequence, flags;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(db::Database& db)
{
    return {dump(db, "GLHist", "GLHistID"), dump(db, "GLActual", "rowid"), dump(db, "sqlite_sequence", "name"),
            [&] {
                std::vector<std::string> flags;
                auto st = db.prepare("SELECT JVID || ':' || COALESCE(CAST(Posted AS TEXT), 'NULL') FROM JV ORDER BY JVID");
                while (st.step()) flags.push_back(st.getText(0).toStdString());
                return flags;
            }()};
}

// Writes the vouchers and the ledger's earlier state, counts, then disturbs what was counted
// as other users would. Deterministic: two files seeded alike are alike.
std::vector<CountedJV> seed(db::Database& db)
{
    db::Transaction tx(db);
    testing_support::addAccounts(db, {101, 102, 103, 104, 105, 106, 107, 108, 109});
    testing_support::addSubAccounts(db, 1, {7});
    testing_support::addSubAccounts(db, 2, {3});
    testing_support::addSubAccounts(db, 3, {2});
    // Totals and history already there: a closing row with sub-accounts 0, a row with a
    // sub-account, a budget-like row of another year, and history the run must follow.
    db.exec("INSERT INTO GLActual (GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID, GLYear, ActualBudget, "
            "OpeningBal, Amount1, Amount5) VALUES (101, 0, 0, 0, 2024, 'A', 5000000, 10000, NULL)");
    db.exec("INSERT INTO GLActual (GLAccountID, SubAccount1ID, GLYear, ActualBudget, Amount12) "
            "VALUES (104, 7, 2023, 'A', -2500)");
    db.exec("INSERT INTO GLActual (GLAccountID, GLYear, ActualBudget, Amount3) VALUES (203, 2025, 'A', 0)");
    for (int i = 0; i < 5; ++i)
        db.exec("INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, TransType, JVNumber, TransDate, Amount, "
                "JVID) VALUES (101, 2023, 4, 'AR', 'Chq', 9, '2023-04-02', 1230000, 1)");
    db.exec("DELETE FROM GLHist WHERE GLHistID > 3");   // the counter stays ahead of the rows

    ledger::JVWriter writer(db);
    const QString sources[] = {QStringLiteral("GL"), QStringLiteral("AP"), QStringLiteral("AR")};
    const int vouchers = 3 * JournalPosting::StepSize + 137;
    for (int i = 0; i < vouchers; ++i) {
        ledger::JVDocument jv;
        jv.GLYear = 2023 + i % 3;
        jv.GLPeriod = 1 + (i * 5) % 12;
        jv.Source = sources[i % 3];
        jv.TransType = i % 3 == 0 ? QStringLiteral("JV") : QStringLiteral("Inv");
        jv.TransDate = QDate(jv.GLYear, jv.GLPeriod, 1 + i % 28);
        jv.TransDescription = i % 11 == 0 ? QString() : QStringLiteral("Transaksi %1").arg(i);
        if (i % 3 == 1) jv.links.VendorID = 500 + i % 17, jv.links.APInvoiceID = i;
        if (i % 3 == 2) jv.links.CustomerID = 700 + i % 13, jv.links.ARInvoiceID = i, jv.links.PaymentID = i / 2;
        const int lines = 2 + i % 4;
        int64_t rest = 0;
        for (int l = 0; l < lines; ++l) {
            ledger::JVLine line;
            line.GLAccountID = 101 + (i + l * 7) % 9;
            if ((i + l) % 4 == 1) line.SubAccount1ID = 7;
            if ((i + l) % 6 == 2) line.SubAccount2ID = 3;
            if ((i + l) % 9 == 4) line.SubAccount3ID = 2;
            const int64_t raw = l + 1 < lines ? (1 + (i * 37 + l * 101) % 9973) * 100 * ((l % 2) ? -1 : 1) : -rest;
            rest += raw;
            line.GLAmount = db::Money::fromRaw(raw);
            // Some vouchers keep their lines in an order other than the one they were written in.
            if (i % 5 == 3) line.Seq = lines - l;
            jv.lines.push_back(line);
        }
        const int64_t id = writer.write(jv).JVID;
        if (i % 7 == 0 || jv.GLPeriod == 12)
            db.exec("UPDATE JV SET AutoReverse = 1 WHERE JVID = " + std::to_string(id));
        if (i % 13 == 0) db.exec("UPDATE JV SET UpdateNo = " + std::to_string(i % 4) + " WHERE JVID = " + std::to_string(id));
    }
    // Unbalanced and period-less vouchers are counted like any other.
    db.exec("UPDATE JVDet SET GLAmount = GLAmount + 100 WHERE Seq = 1 AND JVID IN (SELECT JVID FROM JV WHERE JVID % 97 = 5)");
    db.exec("UPDATE JV SET GLPeriod = 13 WHERE JVID % 211 = 17");
    db.exec("UPDATE JV SET GLPeriod = 0 WHERE JVID = 3");
    db.exec("UPDATE JV SET DeletedAt = '2025-01-01 10:00:00' WHERE JVID % 101 = 50");   // not counted

    std::vector<CountedJV> counted;
    auto st = db.prepare("SELECT JVID, UpdateNo FROM JV WHERE Posted = 0 AND DeletedAt IS NULL ORDER BY JVID");
    while (st.step())
        counted.push_back({st.getInt64(0), st.isNull(1) ? std::nullopt : std::optional<int64_t>(st.getInt64(1))});

    // Handed over twice: within one step, in a later step, and an unbalanced one.
    counted.insert(counted.begin() + 20, counted[10]);
    counted.insert(counted.begin() + 700, counted[30]);
    counted.insert(counted.begin() + 40, counted[5]);
    // Since the count: changed, deleted (soft and outright), posted by another user.
    db.exec("UPDATE JV SET TransDescription = 'Diubah', UpdateNo = COALESCE(UpdateNo, 0) + 1 WHERE JVID % 89 = 11");
    db.exec("UPDATE JV SET DeletedAt = '2025-02-01 10:00:00' WHERE JVID % 83 = 21");
    db.exec("DELETE FROM JV WHERE JVID % 79 = 33");
    db.exec("UPDATE JV SET Posted = 1 WHERE JVID % 73 = 44");
    tx.commit();
    return counted;
}

class JournalPostingEquivalenceTest : public ledger_test::LedgerFile {};

}  // namespace

TEST_F(JournalPostingEquivalenceTest, LeavesTheLedgerAsThePerVoucherPostingDid)
{
    auto reference = testing_support::newCompanyFile(dir.file("reference.abs"));
    const auto countedThere = seed(*reference);
    const auto counted = seed(*db);
    ASSERT_EQ(counted.size(), countedThere.size());
    ASSERT_EQ(snapshot(*db), snapshot(*reference)) << "seeded alike";

    const ledger::PostingResult expected = ledger_test::per_voucher::postPerVoucher(*reference, countedThere);
    int steps = 0;
    const ledger::PostingResult result = JournalPosting(*db).post(counted, [&] { ++steps; });

    EXPECT_EQ(steps, int(counted.size()));
    EXPECT_GT(result.posted, 1000);
    EXPECT_EQ(result.posted, expected.posted);
    for (auto reason : {ledger::SkipReason::ChangedOrDeleted, ledger::SkipReason::Unbalanced,
                        ledger::SkipReason::PeriodOutOfRange})
        EXPECT_TRUE(result.skippedFor(reason)) << int(reason);
    ASSERT_EQ(result.skipped.size(), expected.skipped.size());
    for (size_t i = 0; i < result.skipped.size(); ++i) {
        const auto &got = result.skipped[i], &want = expected.skipped[i];
        EXPECT_EQ(std::tuple(got.JVID, got.reason, got.JVNumber, got.GLYear, got.GLPeriod, got.difference),
                  std::tuple(want.JVID, want.reason, want.JVNumber, want.GLYear, want.GLPeriod, want.difference))
            << i;
    }
    EXPECT_EQ(result.message(), expected.message());

    const Snapshot got = snapshot(*db), want = snapshot(*reference);
    EXPECT_EQ(got.history.size(), want.history.size());
    EXPECT_EQ(got.history, want.history);
    EXPECT_EQ(got.totals, want.totals);
    EXPECT_EQ(got.sequence, want.sequence);
    EXPECT_EQ(got.flags, want.flags);
}
