/*
 * Tests of JVWriter, which stores a journal voucher as one JV header row and one JVDet row per
 * line, taking its identifier and number from the single JVCtl counter row. The fixture adds
 * accounts 140, 210 and 610 and the level-2 sub-account 7, and builds a three-line voucher. Its
 * helpers set or read the counter and seed rows that collide with the next write. The tests trace
 * numbering and its restart, stepping over taken keys up to a limit, rollback, and refusal of bad
 * periods and overflowing sums. They also check that staging followed by writeStaged stores
 * exactly what writing one by one stores.
 */
#include <gtest/gtest.h>

#include "ledger/JVWriter.h"
#include "ledger/LedgerFixture.h"
#include "ledger/VoucherSums.h"

using db::DbError;
using db::DbErrorKind;
using ledger::JVDocument;
using ledger::JVLine;
using ledger::JVWriter;
using ledger_test::money;

namespace {

class JVWriterTest : public ledger_test::LedgerFile {
protected:
    void SetUp() override
    {
        LedgerFile::SetUp();
        // The accounts and the level-2 sub-account 7 that invoiceVoucher's lines name are added
        // before any test writes.
        testing_support::addAccounts(*db, {140, 210, 610});
        testing_support::addSubAccounts(*db, 2, {7});
    }
    // A payables-invoice voucher of 2025/3 with three lines.
    static JVDocument invoiceVoucher()
    {
        JVDocument jv;
        jv.GLYear = 2025;
        jv.GLPeriod = 3;
        jv.Source = QStringLiteral("AP");
        jv.TransType = QStringLiteral("Inv");
        jv.TransDate = QDate(2025, 3, 14);
        jv.TransDescription = QStringLiteral("AP Invoice 000123");
        jv.links.VendorID = 10001;
        jv.links.APInvoiceID = 123;
        JVLine stock;
        stock.GLAccountID = 140;
        stock.SubAccount2ID = 7;
        stock.GLAmount = money(100.00);
        JVLine fee;
        fee.GLAccountID = 610;
        fee.GLAmount = money(50.505);
        // The lines balance, 100.00 + 50.505 − 150.505 = 0, and 150.505 is the debit total the
        // header's JVAmount is expected to hold.
        JVLine payable;
        payable.GLAccountID = 210;
        payable.GLAmount = money(-150.505);
        jv.lines = {stock, fee, payable};
        return jv;
    }

    // An empty optional binds NULL, so a test can model a counter row whose fields were never set;
    // counter() fails if JVCtl ends up with more than one row.
    void setCounter(std::optional<int64_t> nextId, std::optional<int64_t> nextNumber)
    {
        auto st = db->prepare("INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (:i, :n)");
        if (nextId) st.bind(":i", *nextId);
        else st.bind(":i", nullptr);
        if (nextNumber) st.bind(":n", *nextNumber);
        else st.bind(":n", nullptr);
        st.exec();
    }

    // The two EXPECTs fail the test if the counter row is missing or duplicated; the pair is read
    // as (NextJVID, NextJVNumber).
    std::pair<int64_t, int64_t> counter()
    {
        auto st = db->prepare("SELECT NextJVID, NextJVNumber FROM JVCtl");
        EXPECT_TRUE(st.step());
        const std::pair<int64_t, int64_t> c{st.getInt64(0), st.getInt64(1)};
        EXPECT_FALSE(st.step()) << "the counter table holds one row";
        return c;
    }

    // A voucher row taking an identifier and number in a period, as another user's posting would.
    void seedVoucher(int64_t id, int64_t number, int year = 2025, int period = 3)
    {
        // Only the key columns and the period are varied, so a test can place a taken identifier,
        // or a taken number in a chosen period.
        auto st = db->prepare("INSERT INTO JV (JVID, JVNumber, GLYear, GLPeriod, Source, TransType, Posted) "
                              "VALUES (:i, :n, :y, :p, 'GL', 'JV', 0)");
        st.bind(":i", id).bind(":n", number).bind(":y", year).bind(":p", period).exec();
    }
};

}  // namespace

TEST_F(JVWriterTest, WritesHeaderAndLinesWithTheDebitTotalAsAmount)
{
    const auto written = JVWriter(*db).write(invoiceVoucher());

    auto h = db->prepare("SELECT JVNumber, GLYear, GLPeriod, Source, TransType, TransDate, TransDescription, VendorID, "
                         "APInvoiceID, CustomerID, BankInID, JVAmount, Posted, AutoReverse, IsBalance, UpdateNo "
                         "FROM JV WHERE JVID = :id");
    h.bind(":id", written.JVID);
    ASSERT_TRUE(h.step());
    EXPECT_EQ(h.getInt64(0), written.JVNumber);
    EXPECT_EQ(h.getInt(1), 2025);
    EXPECT_EQ(h.getInt(2), 3);
    EXPECT_EQ(h.getText(3), "AP");
    EXPECT_EQ(h.getText(4), "Inv");
    EXPECT_EQ(h.getText(5), "2025-03-14");
    EXPECT_EQ(h.getText(6), "AP Invoice 000123");
    EXPECT_EQ(h.getInt64(7), 10001);
    EXPECT_EQ(h.getInt64(8), 123);
    EXPECT_TRUE(h.isNull(9)) << "links not given stay empty";
    EXPECT_TRUE(h.isNull(10));
    // JVAmount is the debit side only, 100.00 + 50.505 = 150.505; the negative payable line is not
    // added in.
    EXPECT_EQ(h.getMoney(11), money(150.505)) << "the sum of the positive lines";
    EXPECT_EQ(h.getInt(12), 0);
    EXPECT_EQ(h.getInt(13), 0);
    EXPECT_TRUE(h.isNull(14));
    EXPECT_TRUE(h.isNull(15));

    auto l = db->prepare("SELECT Seq, GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID, GLAmount "
                         "FROM JVDet WHERE JVID = :id ORDER BY Seq");
    l.bind(":id", written.JVID);
    // Seq is expected as 1, 2, 3 in the order of jv.lines, with each amount kept to its last
    // digit.
    const std::vector<std::tuple<int, int64_t, double>> expected{{1, 140, 100.00}, {2, 610, 50.505}, {3, 210, -150.505}};
    for (const auto& [seq, account, amount] : expected) {
        ASSERT_TRUE(l.step());
        EXPECT_EQ(l.getInt(0), seq);
        EXPECT_EQ(l.getInt64(1), account);
        EXPECT_TRUE(l.isNull(2));
        // Only the stock line at account 140 set SubAccount2ID, so every other line must store it
        // as NULL.
        EXPECT_EQ(l.isNull(3), account != 140);
        EXPECT_TRUE(l.isNull(4));
        EXPECT_EQ(l.getMoney(5), money(amount));
    }
    EXPECT_FALSE(l.step());
}

TEST_F(JVWriterTest, NumbersFromTheCounterAndRestartsOutsideTheRange)
{
    struct Case {
        bool row;
        std::optional<int64_t> nextId, nextNumber;
        int64_t id, number;
    };
    // Trace of the cases: a NextJVNumber of 0 or 1000 lies below 1001 and restarts at 1001, 1001
    // up to 10,000,000 is used as it is, and 10,000,001 restarts at 1001; an empty identifier
    // gives 0. After each write the counter stands one past what was used.
    const Case cases[] = {
        {false, {}, {}, 0, 1001},              // first use creates the row
        {true, {}, {}, 0, 1001},               // a row with empty counters
        {true, 41, 0, 41, 1001},
        {true, 41, 1000, 41, 1001},
        {true, 41, 1001, 41, 1001},
        {true, 41, 5000, 41, 5000},
        {true, 41, 10000000, 41, 10000000},
        {true, 41, 10000001, 41, 1001},
    };
    for (const Case& c : cases) {
        // Each case starts with no vouchers and no counter, so no earlier case can collide with
        // it.
        exec("DELETE FROM JVCtl; DELETE FROM JV; DELETE FROM JVDet");
        if (c.row) setCounter(c.nextId, c.nextNumber);
        const auto written = JVWriter(*db).write(invoiceVoucher());
        const std::string label = "counter " + std::to_string(c.nextId.value_or(-1)) + "/" +
                                  std::to_string(c.nextNumber.value_or(-1));
        EXPECT_EQ(written.JVID, c.id) << label;
        EXPECT_EQ(written.JVNumber, c.number) << label;
        EXPECT_EQ(counter(), std::make_pair(c.id + 1, c.number + 1)) << label;
    }
}

TEST_F(JVWriterTest, StepsOverIdentifiersAndNumbersOthersTook)
{
    // Trace: identifiers 5 and 6 are taken, so the writer moves on to 7; numbers 2001 and 2002 are
    // taken in 3/2025, the voucher's period, so it moves on to 2003, which is taken only in period
    // 4. The counter then stands at 8 and 2004.
    setCounter(5, 2001);
    seedVoucher(5, 9001);               // identifier taken (another period's number)
    seedVoucher(6, 9002);
    seedVoucher(70, 2001);              // number taken in the same period
    seedVoucher(71, 2002);
    seedVoucher(72, 2003, 2025, 4);     // the same number in another period is no collision

    const auto written = JVWriter(*db).write(invoiceVoucher());
    EXPECT_EQ(written.JVID, 7);
    EXPECT_EQ(written.JVNumber, 2003);
    EXPECT_EQ(counter(), std::make_pair(int64_t(8), int64_t(2004)));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JVDet WHERE JVID = 7"), 3);
}

TEST_F(JVWriterTest, GivesUpAfterTwoHundredCollisionsAndLeavesNothing)
{
    // 200 identifiers taken: the 201st try finds a free one.
    setCounter(1, 1001);
    // Their numbers, 5001 to 5200, stay clear of 1001, so only the identifiers collide.
    for (int64_t id = 1; id <= 200; ++id) seedVoucher(id, 5000 + id);
    EXPECT_EQ(JVWriter(*db).write(invoiceVoucher()).JVID, 201);

    // 201 taken: the write fails as a duplicate and the counter stays as it was.
    exec("DELETE FROM JVCtl; DELETE FROM JV; DELETE FROM JVDet");
    setCounter(1, 1001);
    // With identifiers 1 to 201 taken, the 201st try collides too; the writer stops and reports
    // the duplicate on the primary-key index JVPK.
    for (int64_t id = 1; id <= 201; ++id) seedVoucher(id, 5000 + id);
    try {
        JVWriter(*db).write(invoiceVoucher());
        FAIL() << "expected a duplicate key";
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeCode(), DbError::DuplicateKey);
        EXPECT_EQ(e.indexName(), "JVPK");
    }
    // The failed write changes nothing: the counter keeps its values, no line is stored and only
    // the seeded headers remain.
    EXPECT_EQ(counter(), std::make_pair(int64_t(1), int64_t(1001)));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JVDet"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV"), 201);
}

TEST_F(JVWriterTest, RolledBackPostingLeavesCountersUnchanged)
{
    setCounter(10, 3000);
    {
        // Both writes run in one uncommitted transaction. The second sees the counter the first
        // advanced (3000, then 3001), and leaving the scope rolls back the rows and the counter
        // alike.
        db::Transaction posting(*db);
        JVWriter writer(*db);
        EXPECT_EQ(writer.write(invoiceVoucher()).JVNumber, 3000);
        EXPECT_EQ(writer.write(invoiceVoucher()).JVNumber, 3001);
        // leaving without commit: the posting failed further on
    }
    EXPECT_EQ(counter(), std::make_pair(int64_t(10), int64_t(3000)));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JVDet"), 0);
}

TEST_F(JVWriterTest, RefusesAPeriodTheLedgerHasNoTotalFor)
{
    // Periods 0 and 13 are refused, and the empty JVCtl afterwards shows that the check runs
    // before the counter row is created.
    for (int period : {0, 13}) {
        JVDocument jv = invoiceVoucher();
        jv.GLPeriod = period;
        EXPECT_THROW(JVWriter(*db).write(jv), DbError) << period;
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JVCtl"), 0);
}

// Amounts at the edge of the accepted range are written; a line or a side beyond it is
// refused with the reason before anything is stored, so JVAmount never wraps.
TEST_F(JVWriterTest, RefusesVouchersWhoseSumsLeaveTheAcceptedRange)
{
    // The cases are in raw units so the edge is hit exactly: a line or side of L is written, while
    // L + 1 on either side is refused.
    const int64_t L = db::Money::LimitRaw;
    struct Case {
        std::vector<int64_t> raw;
        bool written;
    };
    const Case cases[] = {
        {{L, -L}, true},
        {{L / 2, L / 2, -L}, true},
        {{L + 1, -L - 1}, false},
        {{L, 1, -L - 1}, false},                 // the debits sum beyond the range
        {{L, L, L, L, -L, -L, -L, -L}, false},   // …while every line is within it
        {{1, -L, -1}, false},                    // the credits sum beyond the range
    };
    for (const Case& c : cases) {
        exec("DELETE FROM JV; DELETE FROM JVDet; DELETE FROM JVCtl");
        JVDocument jv = invoiceVoucher();
        // The invoice lines are replaced, so only the case's raw amounts, all on account 140, make
        // up the voucher.
        jv.lines.clear();
        for (int64_t raw : c.raw) {
            JVLine line;
            line.GLAccountID = 140;
            line.GLAmount = db::Money::fromRaw(raw);
            jv.lines.push_back(line);
        }
        if (c.written) {
            JVWriter(*db).write(jv);
            // JVAmount holds the debit sum, which both accepted cases are expected to bring
            // exactly to L.
            EXPECT_EQ(scalar("SELECT JVAmount FROM JV"), L) << c.raw.size();
            continue;
        }
        try {
            JVWriter(*db).write(jv);
            ADD_FAILURE() << "written: " << c.raw.size() << " lines";
        } catch (const DbError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), ledger::voucherOverflowMessage());
        }
        // A total of 0 shows the refusal came before the counter row, the header or any line was
        // written.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV") + scalar("SELECT COUNT(*) FROM JVDet") +
                      scalar("SELECT COUNT(*) FROM JVCtl"),
                  0);
    }
}

namespace {

// Every voucher row, header and lines, with its identifier and number, and the counter.
QStringList writtenRows(db::Database& db)
{
    QStringList rows;
    // Headers are read by JVID and lines by JVID and Seq, so the two forms line up row for row
    // when compared.
    for (const char* sql :
         {"SELECT * FROM JV ORDER BY JVID", "SELECT * FROM JVDet ORDER BY JVID, Seq", "SELECT * FROM JVCtl"}) {
        auto st = db.prepare(sql);
        while (st.step()) {
            QStringList values;
            for (int i = 0; i < st.columnCount(); ++i)
                // Not the server's own row number: a failed insert there takes numbers too.
                if (st.columnName(i) != "rowid")
                    values << (st.isNull(i) ? QStringLiteral("NULL") : st.getValue(i).toString());
            rows << values.join(QLatin1Char('|'));
        }
    }
    return rows;
}

}  // namespace

// The set form writes what writing the vouchers one after the other writes, to the identifier and
// number: from an empty counter, across the end of the number range, and stepping past a number
// or an identifier another user took.
TEST_F(JVWriterTest, StagedVouchersAreWrittenAsOneByOneWouldWriteThem)
{
    struct Case {
        const char* name;
        std::optional<int64_t> nextId, nextNumber;
        std::optional<std::pair<int64_t, int64_t>> taken;  // a voucher already there (id, number)
    };
    // Trace for "across the range's end": the five numbers are 9,999,998, 9,999,999 and
    // 10,000,000, then 1001 and 1002 after the restart. For "a number taken", 2002 is taken in
    // 3/2025, the vouchers' period, so the numbers are 2000, 2001, 2003, 2004 and 2005.
    const Case cases[] = {
        {"empty counter", {}, {}, {}},
        {"across the range's end", 500, 9'999'998, {}},
        {"a number taken", 40, 2000, std::pair<int64_t, int64_t>{900, 2002}},
        {"an identifier taken", 40, 2000, std::pair<int64_t, int64_t>{42, 77}},
    };
    // Each voucher has its own description and invoice link, and three differ in shape: voucher 1
    // has no links, voucher 2 has a line with a caller-set Seq of 9, and voucher 3 has a null
    // date.
    const auto vouchers = [] {
        std::vector<JVDocument> all;
        for (int i = 0; i < 5; ++i) {
            JVDocument jv = invoiceVoucher();
            jv.TransDescription = QStringLiteral("Voucher %1").arg(i);
            jv.links.APInvoiceID = 100 + i;
            if (i == 1) jv.links = {};
            if (i == 2) jv.lines[1].Seq = 9;
            if (i == 3) jv.TransDate = QDate();
            all.push_back(jv);
        }
        return all;
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList byForm[2];
        for (int staged = 0; staged < 2; ++staged) {
            // Each form runs on a new company file of its own; swapping it into db lets the
            // fixture helpers act on it, and the second swap restores the fixture's file.
            testing_support::TempDir other;
            auto file = testing_support::newCompanyFile(other.file("c.abs"));
            std::swap(file, db);
            testing_support::addAccounts(*db, {140, 210, 610});
            testing_support::addSubAccounts(*db, 2, {7});
            if (c.nextId || c.nextNumber) setCounter(c.nextId, c.nextNumber);
            if (c.taken) seedVoucher(c.taken->first, c.taken->second);
            {
                db::Transaction tx(*db);
                JVWriter writer(*db);
                for (const JVDocument& jv : vouchers) {
                    if (staged) writer.stage(jv);
                    else writer.write(jv);
                }
                // writeStaged is called in both forms; in the one-by-one form nothing is queued,
                // so it must add nothing.
                EXPECT_EQ(writer.staged(), staged ? vouchers.size() : 0u);
                writer.writeStaged();
                EXPECT_EQ(writer.staged(), 0u);
                tx.commit();
            }
            byForm[staged] = writtenRows(*db);
            std::swap(file, db);
        }
        EXPECT_EQ(byForm[1], byForm[0]);
        // 5 headers, 15 lines (three per voucher) and the counter row, plus the seeded voucher
        // when the case has one.
        EXPECT_EQ(byForm[0].size(), 5 + 15 + 1 + (c.taken ? 1 : 0));
    }
}

TEST_F(JVWriterTest, StagingRefusesWhatWritingRefuses)
{
    JVWriter writer(*db);
    JVDocument outside = invoiceVoucher();
    outside.GLPeriod = 13;
    // stage checks the period as write does, and queues nothing when it throws.
    EXPECT_THROW(writer.stage(outside), DbError);
    EXPECT_EQ(writer.staged(), 0u);
}
