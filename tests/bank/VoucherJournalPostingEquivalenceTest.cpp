// The bank vouchers' and transfers' postings as one run over every counted document against one
// run per document: on two company files seeded alike (two banks, lines with sub-accounts, two
// periods, a voucher counter that wraps and runs into journal vouchers already there, documents
// refused for their period or amounts, documents changed, deleted, removed and posted by another
// user after the count, a document counted twice) both leave the same rows in every table the
// posting writes and report the same.
#include <gtest/gtest.h>

#include "bank/BankTransfer.h"
#include "bank/VoucherJournalPosting.h"
#include "support/TestSupport.h"

namespace {

using core::CountedDocument;
using Result = core::DocumentPosting::Result;

const int64_t BeyondRange = db::Money::LimitRaw + db::Money::Scale;

// The accounts and banks (the third without an account), and the journal's counter: its numbers
// wrap to 1001 after the third voucher; where `taken`, JVID 44 and number 1002 of period 3 are
// taken already (the run then writes its vouchers one by one, stepping past them).
void seedBanks(db::Database& db, bool taken)
{
    db.exec("INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES (2, '1100', 'BCA', 1),"
            " (3, '1110', 'Kas', 1), (10, '4100', 'Penjualan', 3), (11, '4200', 'Lain', 3), (12, '6100', 'Biaya', 4)");
    testing_support::addSubAccounts(db, 1, {7});
    testing_support::addSubAccounts(db, 2, {3});
    db.exec("INSERT INTO Bank (BankID, BankName, CurrencyID, BankGLAccountID) VALUES (1, 'BCA', 1, 2),"
            " (2, 'Kas', 1, 3), (3, 'Tanpa Akun', 1, NULL)");
    db.exec("INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (40, 9999998)");
    if (taken)
        db.exec("INSERT INTO JV (JVID, JVNumber, GLYear, GLPeriod, Source, Posted) VALUES (44, 5000, 2024, 5, 'GL', 0),"
                " (100, 1002, 2024, 3, 'GL', 0)");
}

// After the count: one counted twice, then changed, deleted, removed and posted by another user.
void disturb(db::Database& db, std::vector<CountedDocument>& counted, const std::string& table, const std::string& id,
             std::initializer_list<int> ids)
{
    std::vector<CountedDocument> twice(counted.begin(), counted.begin() + 6);
    twice.push_back(counted[2]);
    twice.insert(twice.end(), counted.begin() + 6, counted.end());
    counted = std::move(twice);
    const auto where = [&](int n) { return " WHERE " + id + " = " + std::to_string(*(ids.begin() + n)); };
    db.exec("UPDATE " + table + " SET Description = 'Diubah', UpdateNo = COALESCE(UpdateNo, 0) + 1" + where(0));
    db.exec("UPDATE " + table + " SET DeletedAt = '2024-03-21 08:00:00'" + where(1));
    db.exec("DELETE FROM " + table + where(2));
    db.exec("UPDATE " + table + " SET Posted = 1" + where(3));
}

// Writes the vouchers of `k`, counts them, then disturbs what was counted as other users
// would. Deterministic: two files seeded alike are alike.
std::vector<CountedDocument> seed(db::Database& db, const bank::VoucherKind& k, bool taken)
{
    const std::string t = k.table.toStdString(), id = k.idField.toStdString();
    db::Transaction tx(db);
    seedBanks(db, taken);
    for (int i = 1; i <= 26; ++i) {
        const int lines = 1 + i % 3;
        int64_t amount = 0;
        for (int l = 1; l <= lines; ++l) {
            const int64_t raw =
                (i == 7 && l == 1) ? BeyondRange : (1 + (i * 37 + l * 101) % 997) * 1000 * (l == 3 ? -1 : 1);
            amount += raw;
            db.prepare("INSERT INTO " + t + "Det (" + id +
                       ", Seq, GLAccountID, SubAccount1ID, SubAccount2ID, GLAmount) VALUES (:id, :seq, :a, :s1, :s2, :m)")
                .bind(":id", i)
                .bind(":seq", l)
                .bind(":a", 10 + (i + l) % 3)
                .bind(":s1", (i + l) % 4 == 1 ? QVariant(7) : QVariant())
                .bind(":s2", (i + l) % 5 == 2 ? QVariant(3) : QVariant())
                .bind(":m", db::Money::fromRaw(raw))
                .exec();
        }
        if (i == 13) amount += 100;  // unbalanced: never counted
        db.prepare("INSERT INTO " + t + " (" + id + ", " + t + "No, GLYear, GLPeriod, " + t + "Date, Description, " +
                   t + "Amount, BankID, Posted, UpdateNo, DeletedAt) VALUES (:id, :no, 2024, :p, :d, 'Setoran', :m, "
                       ":bank, 0, :u, :deleted)")
            .bind(":id", i)
            .bind(":no", QString::number(1000 + i))
            .bind(":p", i == 9 ? 13 : i % 4 == 0 ? 4 : 3)  // 9: a period no total carries
            .bind(":d", QDate(2024, 3, 1 + i))
            .bind(":m", db::Money::fromRaw(amount))
            .bind(":bank", i == 11 ? 3 : i % 5 == 0 ? 2 : 1)  // 11: a bank without an account
            .bind(":u", i % 6 == 0 ? QVariant() : QVariant(i % 3))
            .bind(":deleted", i == 15 ? QVariant(QStringLiteral("2024-03-20 08:00:00")) : QVariant())
            .exec();
    }
    std::vector<CountedDocument> counted = bank::VoucherJournalPosting(db, k).unposted();
    disturb(db, counted, t, id, {5, 17, 19, 21});
    tx.commit();
    return counted;
}

// Transfers between the two banks with accounts, and the same disturbances.
std::vector<CountedDocument> seedTransfers(db::Database& db, bool taken)
{
    db::Transaction tx(db);
    seedBanks(db, taken);
    for (int i = 1; i <= 14; ++i)
        db.prepare("INSERT INTO BankTransfer (TransferID, TransferNo, GLYear, GLPeriod, TransferDate, Description, "
                   "TransferAmount, FromBankID, ToBankID, Posted, UpdateNo, DeletedAt) VALUES (:id, :no, 2024, :p, :d, "
                   "'Pindah', :m, :from, :to, 0, :u, :deleted)")
            .bind(":id", i)
            .bind(":no", QString::number(2000 + i))
            .bind(":p", i == 6 ? 13 : i % 4 == 0 ? 4 : 3)  // 6: a period no total carries
            .bind(":d", QDate(2024, 3, 1 + i))
            .bind(":m", db::Money::fromRaw(i == 8 ? BeyondRange : (1 + i * 37 % 97) * 10000))
            .bind(":from", 1 + i % 2)
            .bind(":to", i == 4 ? 3 : 2 - i % 2)  // 4: to a bank without an account, never counted
            .bind(":u", i % 6 == 0 ? QVariant() : QVariant(i % 3))
            .bind(":deleted", i == 10 ? QVariant(QStringLiteral("2024-03-20 08:00:00")) : QVariant())
            .exec();
    std::vector<CountedDocument> counted = bank::TransferPosting(db).unposted();
    disturb(db, counted, "BankTransfer", "TransferID", {3, 5, 7, 9});
    tx.commit();
    return counted;
}

std::vector<std::vector<std::string>> written(db::Database& db, const bank::VoucherKind& k)
{
    return {testing_support::tableRows(db, "JV", "JVID"), testing_support::tableRows(db, "JVDet", "JVID, Seq"),
            testing_support::tableRows(db, "JVCtl", "rowid"),
            testing_support::tableRows(db, k.table.toStdString(), k.idField.toStdString())};
}

// The counted documents posted one run each, the results added up.
Result onePerRun(const std::vector<CountedDocument>& counted,
                 const std::function<Result(const std::vector<CountedDocument>&)>& post)
{
    Result sum;
    for (const CountedDocument& d : counted) {
        const Result r = post({d});
        sum.posted += r.posted;
        sum.skipped += r.skipped;
        sum.refused.insert(sum.refused.end(), r.refused.begin(), r.refused.end());
    }
    return sum;
}

std::vector<std::string> namesOf(const std::vector<core::RefusedDocument>& refused)
{
    std::vector<std::string> out;
    for (const auto& r : refused) out.push_back((r.key.toString() + ' ' + r.name + ' ' + r.reason).toStdString());
    return out;
}

class VoucherJournalPostingEquivalenceTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
};

}  // namespace

TEST_F(VoucherJournalPostingEquivalenceTest, OneRunLeavesWhatOneRunPerVoucherLeaves)
{
    for (const auto& [kind, taken, lastId] : {std::tuple{&bank::receiptKind(), false, "56"},
                                              std::tuple{&bank::receiptKind(), true, "57"},
                                              std::tuple{&bank::paymentKind(), false, "56"},
                                              std::tuple{&bank::paymentKind(), true, "57"}}) {
        SCOPED_TRACE(kind->name.toStdString() + (taken ? ", numbers taken" : ""));
        const std::string name = kind->table.toStdString() + (taken ? "-taken" : "");
        auto once = testing_support::newCompanyFile(dir.file(name + "-once.abs"));
        auto each = testing_support::newCompanyFile(dir.file(name + "-each.abs"));
        const auto counted = seed(*once, *kind, taken);
        const auto countedThere = seed(*each, *kind, taken);
        ASSERT_EQ(counted.size(), 24u);
        ASSERT_EQ(written(*once, *kind), written(*each, *kind)) << "seeded alike";

        int steps = 0;
        const auto all = bank::VoucherJournalPosting(*once, *kind).post(counted, [&] { ++steps; });
        const Result one = onePerRun(
            countedThere, [&](const auto& d) { return bank::VoucherJournalPosting(*each, *kind).post(d); });

        EXPECT_EQ(steps, int(counted.size()));
        EXPECT_EQ(all.posted, 17);
        EXPECT_EQ(std::tuple(all.posted, all.skipped), std::tuple(one.posted, one.skipped));
        EXPECT_EQ(all.skipped, 5);
        EXPECT_EQ(namesOf(all.refused), namesOf(one.refused));
        EXPECT_EQ(all.refused.size(), 2u);
        EXPECT_EQ(all.message(QStringLiteral("Dilewati.")), one.message(QStringLiteral("Dilewati.")));

        const auto got = written(*once, *kind), want = written(*each, *kind);
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "table " << i;
        // The counter wrapped, and the numbers and identifiers already there were stepped past.
        EXPECT_EQ(testing_support::rowsAsText(*once, {"SELECT COUNT(*), COUNT(DISTINCT JVID), MAX(JVID) FROM JV "
                                                       "WHERE Source <> 'GL'"}),
                  QStringList{QStringLiteral("17|17|") + lastId});
    }
}

TEST_F(VoucherJournalPostingEquivalenceTest, TransfersInOneRunLeaveWhatOneRunPerTransferLeaves)
{
    for (const auto& [taken, lastId] : {std::pair{false, "45"}, std::pair{true, "46"}}) {
        SCOPED_TRACE(taken ? "numbers taken" : "");
        const std::string name = std::string("transfers") + (taken ? "-taken" : "");
        auto once = testing_support::newCompanyFile(dir.file(name + "-once.abs"));
        auto each = testing_support::newCompanyFile(dir.file(name + "-each.abs"));
        const auto counted = seedTransfers(*once, taken);
        const auto countedThere = seedTransfers(*each, taken);
        ASSERT_EQ(counted.size(), 13u);
        ASSERT_EQ(written(*once, bank::transferKind()), written(*each, bank::transferKind())) << "seeded alike";

        const Result all = bank::TransferPosting(*once).post(counted);
        const Result one = onePerRun(countedThere, [&](const auto& d) { return bank::TransferPosting(*each).post(d); });
        EXPECT_EQ(std::tuple(all.posted, all.skipped, all.refused.size()), std::tuple(6, 5, size_t(2)));
        EXPECT_EQ(std::tuple(all.posted, all.skipped), std::tuple(one.posted, one.skipped));
        EXPECT_EQ(namesOf(all.refused), namesOf(one.refused));

        const auto got = written(*once, bank::transferKind()), want = written(*each, bank::transferKind());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "table " << i;
        EXPECT_EQ(testing_support::rowsAsText(*once, {"SELECT COUNT(*), MAX(JVID) FROM JV WHERE Source = 'TR'"}),
                  QStringList{QStringLiteral("6|") + lastId});
    }
}

// Each chunk of claimed vouchers is read from its staged keys: the planner drives both reads
// from them, finding every voucher and its lines by its key.
TEST_F(VoucherJournalPostingEquivalenceTest, TheChunkReadsAreDrivenFromTheStagedKeys)
{
    if (testing_support::onServer()) GTEST_SKIP() << "the file engine's own plans and catalog";
    auto db = testing_support::newCompanyFile(dir.file("plan.abs"));
    for (const bank::VoucherKind* kind : {&bank::receiptKind(), &bank::paymentKind()})
        for (const QString& sql : bank::VoucherJournalPosting::chunkReads(*kind)) {
            auto plan = db->prepare("EXPLAIN QUERY PLAN " + sql.toStdString());
            QStringList steps;
            while (plan.step()) steps << plan.getText(3);
            SCOPED_TRACE(steps.join(QStringLiteral(" / ")).toStdString());
            ASSERT_GE(steps.size(), 2);
            EXPECT_TRUE(steps[0].startsWith(QStringLiteral("SCAN s VIRTUAL TABLE")));
            for (qsizetype i = 1; i < steps.size(); ++i)
                EXPECT_FALSE(steps[i].startsWith(QStringLiteral("SCAN"))) << steps[i].toStdString();
        }
}
