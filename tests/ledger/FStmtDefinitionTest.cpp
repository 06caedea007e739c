/*
 * Checks financial statement definitions: one statement in FStmt, its lines in FStmtLin, their
 * account ranges in FStmtLAc and their memberships in total lines in FStmtLTo. It also covers
 * matching account numbers against ranges as text and mapping column formats to and from their
 * codes. FStmtEditor changes a statement in memory, and save writes it with an id from the
 * FStmtCtl counter, so that on failure the stored rows and the counter stay as they were.
 * loadFStmt reads a statement back for comparison with statement(). autoCreate and autoCreateFStmt
 * build the standard income statement (id 0) and balance sheet (id 1) from the chart, while
 * deleteFStmt removes one statement with all its rows.
 */
#include <gtest/gtest.h>

#include "LedgerFixture.h"
#include "ledger/FStmtDefinition.h"

using namespace ledger;

namespace {

// LedgerFile supplies db, exec and scalar over a test database.
class FStmtDefinitionTest : public ledger_test::LedgerFile {};

TEST_F(FStmtDefinitionTest, LoadReadsLinesInOrderWithTheirRangesAndTotals)
{
    // Rows for a second statement (4) are added below, so the load has to keep only statement 3's
    // rows.
    exec("INSERT INTO FStmt (StmtID, StmtTitle, ColumnFormat) VALUES (3, 'Laba Rugi 2024', 'Laba Rugi: Compare year')");
    // Seq 2 was moved below Seq 4: the order is LineNo, not Seq.
    exec(
        "INSERT INTO FStmtLin (StmtID, Seq, StmtIDSeq, LineNo, LineHeading, LineType) VALUES "
        "(3, 1, '3-1', 1, 'Pendapatan', 'Heading'),"
        "(3, 2, '3-2', 4, 'Total Pendapatan', 'Total Pendapatan'),"
        "(3, 3, '3-3', 2, 'Penjualan', 'Detail Pendapatan'),"
        "(3, 4, '3-4', 3, 'Lain', 'Detail Pendapatan'),"
        "(4, 1, '4-1', 1, 'Other statement', 'Detail')");
    // Seq 3's ranges are inserted out of account order. AccountTo is given both as NULL and as '',
    // and both read back as an empty upper end.
    exec(
        "INSERT INTO FStmtLAc (StmtID, Seq, AccountFrom, AccountTo) VALUES "
        "(3, 3, '4100', '4199'), (3, 3, '4000', NULL), (3, 4, '4900', ''), (4, 1, '1000', NULL)");
    // Both detail lines belong to total seq 2. Statement 4's membership row must not appear in
    // statement 3.
    exec(
        "INSERT INTO FStmtLTo (StmtID, Seq, TotalLineSeq, StmtIDTotalLineSeq) VALUES "
        "(3, 4, 2, '3-2'), (3, 3, 2, '3-2'), (4, 1, 9, '4-9')");

    const std::optional<FStmtStatement> s = loadFStmt(*db, 3);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->stmtId, 3);
    EXPECT_EQ(s->title, QStringLiteral("Laba Rugi 2024"));
    // The stored code is an older spelling and still reads as the income compare-year format.
    EXPECT_EQ(s->format(), FStmtFormat::IncomeCompareYear);
    ASSERT_EQ(s->lines.size(), 4u);
    std::vector<int> order;
    for (const FStmtLine& l : s->lines) order.push_back(l.seq);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 4, 2}));
    const FStmtLine* sales = s->line(3);
    ASSERT_TRUE(sales);
    EXPECT_EQ(sales->type, FStmtLineType::DetailRevenue);
    // Ranges come back sorted by AccountFrom: "4000" before "4100".
    EXPECT_EQ(sales->ranges, (std::vector<FStmtRange>{{"4000", ""}, {"4100", "4199"}}));
    EXPECT_EQ(sales->totals, std::vector<int>{2});
    ASSERT_EQ(s->membersOf(2).size(), 2u);
    // Members follow line order: seq 3 (LineNo 2) comes before seq 4 (LineNo 3).
    EXPECT_EQ(s->membersOf(2)[0]->seq, 3);

    // An id with no FStmt row gives an empty optional.
    EXPECT_FALSE(loadFStmt(*db, 7));
}

TEST(FStmtRangeTest, CoversAccountsBetweenItsEndsAsText)
{
    const FStmtRange r{QStringLiteral("1100"), QStringLiteral("1199")};
    EXPECT_TRUE(r.covers(QStringLiteral("1100")));
    EXPECT_TRUE(r.covers(QStringLiteral("1150")));
    EXPECT_TRUE(r.covers(QStringLiteral("1199")));
    // The ends are compared as text, so "11500" falls between "1100" and "1199". "12" sorts after
    // "1199" because '2' exceeds '1' at the second character.
    EXPECT_TRUE(r.covers(QStringLiteral("11500")));
    EXPECT_FALSE(r.covers(QStringLiteral("12")));
    EXPECT_FALSE(r.covers(QStringLiteral("1200")));
    // With an empty upper end the range covers exactly its lower end.
    const FStmtRange single{QStringLiteral("1100"), {}};
    EXPECT_TRUE(single.covers(QStringLiteral("1100")));
    EXPECT_FALSE(single.covers(QStringLiteral("1101")));
}

TEST(FStmtFormatTest, EachFormatRoundTripsThroughItsCodeAndOlderSpellingsReadAsTheSameFormat)
{
    for (FStmtFormat f : fstmtFormats()) EXPECT_EQ(fstmtFormatFromCode(fstmtFormatCode(f)), f);
    // Seven formats exist and each must survive code to format and back.
    EXPECT_EQ(fstmtFormats().size(), 7u);
    EXPECT_EQ(fstmtFormatFromCode(QStringLiteral("Neraca: Compare budget")), FStmtFormat::BalanceCompareBudget);
    EXPECT_EQ(fstmtFormatFromCode(QStringLiteral("Laba Rugi: Compare period")), FStmtFormat::IncomeComparePeriod);
    // A spelling that differs only in letter case is not recognised.
    EXPECT_FALSE(fstmtFormatFromCode(QStringLiteral("Laba rugi: standar")));
    EXPECT_TRUE(fstmtIsIncomeFormat(FStmtFormat::IncomeCompareBudget));
    EXPECT_FALSE(fstmtIsIncomeFormat(FStmtFormat::BalanceStandard));
}

}  // namespace

#include "ledger/FStmtEditor.h"
#include "ledger/FStmtStore.h"
#include "platform/ui/Messages.h"

namespace {

// A small chart: two revenue, two expense, one of each other type, one deleted expense.
class FStmtStoreTest : public ledger_test::LedgerFile {
protected:
    void SetUp() override
    {
        LedgerFile::SetUp();
        // Account 8 is deleted but stays in the chart; the templates below still give it a line.
        exec(
            "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, DeletedAt) VALUES "
            "(1, '1100', 'Kas', 1, NULL), (2, '2100', 'Hutang', 2, NULL), (3, '4100', 'Penjualan', 3, NULL),"
            "(4, '4200', 'Jasa', 3, NULL), (5, '6100', 'Gaji', 4, NULL), (6, '6200', 'Sewa', 4, NULL),"
            "(7, '3100', 'Modal Disetor', 5, NULL), (8, '6900', 'Lama', 4, '2020-01-01 00:00:00')");
    }

    // A statement with a heading, two detail lines in one total and the total.
    static FStmtEditor sample()
    {
        // Seqs follow append order: heading 1, the two details 2 and 3, total 4. The second
        // detail's range has no upper end.
        FStmtEditor e;
        e.setTitle(QStringLiteral("Laba Rugi Ringkas"));
        e.setColumnFormat(fstmtFormatCode(FStmtFormat::IncomeCompareBudget));
        e.appendLine(FStmtLineType::Heading, QStringLiteral("Pendapatan"));
        const int sales = e.appendLine(FStmtLineType::DetailRevenue, QStringLiteral("Penjualan"));
        const int other = e.appendLine(FStmtLineType::DetailRevenue, QStringLiteral("Jasa"));
        const int total = e.appendLine(FStmtLineType::TotalRevenue, QStringLiteral("Total"));
        e.addRange(sales, {QStringLiteral("4100"), QStringLiteral("4199")});
        e.addRange(other, {QStringLiteral("4200"), {}});
        e.addTotal(sales, total);
        e.addTotal(other, total);
        return e;
    }

    // Counts one table's rows for one statement id.
    int64_t rows(const char* table, int stmtId)
    {
        return scalar(std::string("SELECT COUNT(*) FROM ") + table + " WHERE StmtID = " + std::to_string(stmtId));
    }
};

TEST_F(FStmtStoreTest, NewStatementsTakeTheCounterFromTwoAndReadBackAsSaved)
{
    // 0 and 1 are the standard statements': an empty counter, or one an earlier version left
    // below 2, gives a user's first statement 2.
    for (const char* counter : {"0", "1"}) {
        // Ids 0 and 1 belong to the standard statements. Both counter values must lead to 2, after
        // which the statement and the counter row are removed for the next round.
        exec(std::string("INSERT INTO FStmtCtl (NextStmtID) VALUES (") + counter + ")");
        EXPECT_EQ(sample().save(*db), 2) << counter;
        deleteFStmt(*db, 2);
        exec("DELETE FROM FStmtCtl");
    }
    FStmtEditor first = sample();
    EXPECT_EQ(first.save(*db), 2);
    // After a save the counter holds the next id to hand out.
    EXPECT_EQ(scalar("SELECT NextStmtID FROM FStmtCtl"), 3);
    FStmtEditor second = sample();
    EXPECT_EQ(second.save(*db), 3);
    EXPECT_EQ(scalar("SELECT NextStmtID FROM FStmtCtl"), 4);

    const std::optional<FStmtStatement> back = loadFStmt(*db, 2);
    ASSERT_TRUE(back);
    // A saved statement reads back equal to the editor's in-memory one.
    EXPECT_EQ(*back, first.statement());
    // The chosen format is stored as its code and prints as the same format.
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM FStmt WHERE StmtID = 2 AND ColumnFormat = 'Laba Rugi: Perbandingan anggaran'"), 1);
    EXPECT_EQ(back->format(), FStmtFormat::IncomeCompareBudget);
    // A statement stored with an older spelling is saved with its format's one code.
    exec("UPDATE FStmt SET ColumnFormat = 'Neraca: Compare year' WHERE StmtID = 3");
    FStmtEditor older(*loadFStmt(*db, 3));
    older.setTitle(QStringLiteral("Neraca Lama"));
    older.save(*db);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FStmt WHERE StmtID = 3 AND ColumnFormat = 'Neraca: Perbandingan tahun'"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FStmtLTo WHERE StmtID = 2 AND StmtIDTotalLineSeq = '2-4'"), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FStmtLin WHERE StmtID = 2 AND StmtIDSeq = '2-2'"), 1);
    // A successful save clears the modified flag.
    EXPECT_FALSE(first.modified());
}

TEST_F(FStmtStoreTest, SaveRefusesAStatementWithoutTitleOrFormatAndWritesNothing)
{
    for (int missing = 0; missing < 2; ++missing) {
        FStmtEditor e = sample();
        // A title of spaces counts as missing.
        if (missing == 0)
            e.setTitle(QStringLiteral("  "));
        else
            e.setColumnFormat({});
        try {
            e.save(*db);
            ADD_FAILURE() << "saved without " << (missing == 0 ? "title" : "format");
        } catch (const ui::InputError& err) {
            EXPECT_EQ(err.text(), missing == 0 ? QStringLiteral("Field 'Statement Title' must have a value")
                                               : QStringLiteral("Field 'Column Format' must have a value"));
        }
    }
    // The refusal comes before any write: no statement, and not even a counter row, exists
    // afterwards.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FStmt"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FStmtCtl"), 0);
}

TEST_F(FStmtStoreTest, AFailedSaveLeavesTheStoredStatementAndTheCounterAsTheyWere)
{
    FStmtEditor e = sample();
    e.save(*db);
    const FStmtStatement stored = *loadFStmt(*db, 2);
    // The trigger aborts every insert into FStmtLTo, so both saves fail while writing memberships,
    // after earlier rows were written.
    testing_support::runScript(*db, "CREATE TRIGGER failing BEFORE INSERT ON FStmtLTo BEGIN SELECT RAISE(ABORT, 'disk full'); END");

    FStmtEditor changed(stored);
    changed.setTitle(QStringLiteral("Laba Rugi Baru"));
    changed.deleteLine(2);
    changed.appendLine(FStmtLineType::Heading, QStringLiteral("Catatan"));
    EXPECT_THROW(changed.save(*db), db::DbError);
    EXPECT_EQ(*loadFStmt(*db, 2), stored);

    FStmtEditor fresh = sample();
    EXPECT_THROW(fresh.save(*db), db::DbError);
    // A failed first save leaves the editor without an id. The counter stays at 3 and only the
    // earlier statement exists.
    EXPECT_FALSE(fresh.statement().stmtId);
    EXPECT_EQ(scalar("SELECT NextStmtID FROM FStmtCtl"), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FStmt"), 1);
}

TEST_F(FStmtStoreTest, SavingOverAStatementAnotherUserDeletedFails)
{
    FStmtEditor e = sample();
    e.save(*db);
    // Removes the statement as another user would while this editor still holds id 2.
    deleteFStmt(*db, 2);
    e.setTitle(QStringLiteral("Laba Rugi 2"));
    try {
        e.save(*db);
        ADD_FAILURE() << "saved a deleted statement";
    } catch (const db::DbError& err) {
        // The save fails with RowDeleted instead of creating the statement again.
        EXPECT_EQ(err.nativeCode(), db::DbError::RowDeleted);
    }
    // No lines were written for the deleted id.
    EXPECT_EQ(rows("FStmtLin", 2), 0);
}

TEST_F(FStmtStoreTest, DeletingAStatementDeletesItsLinesRangesAndMembershipsOnly)
{
    FStmtEditor a = sample(), b = sample();
    a.save(*db);
    b.save(*db);
    // Statements 2 and 3 share every table, so deleting 2 must leave 3's rows in all four.
    deleteFStmt(*db, 2);
    for (const char* table : {"FStmt", "FStmtLin", "FStmtLAc", "FStmtLTo"}) {
        EXPECT_EQ(rows(table, 2), 0) << table;
        EXPECT_GT(rows(table, 3), 0) << table;
    }
}

TEST_F(FStmtStoreTest, TheIncomeStatementTemplateGroupsAccountsUnderTotalsAboveTheChartSize)
{
    FStmtEditor e;
    // The given title and a balance-sheet format are both replaced with the income statement's
    // own.
    e.setTitle(QStringLiteral("Neraca 2024"));
    e.setColumnFormat(fstmtFormatCode(FStmtFormat::BalanceStandard));
    e.autoCreate(FStmtKind::IncomeStatement, readFStmtChartByNumber(*db));
    const FStmtStatement& s = e.statement();
    EXPECT_EQ(s.title, QStringLiteral("Laba/Rugi"));
    EXPECT_EQ(s.columnFormat, QStringLiteral("Laba Rugi: Standar"));
    // N = 8 rows, deleted one included: totals at 108, 109, 110.
    struct Expected {
        int seq;
        QString heading;
        FStmtLineType type;
        QString range;
        std::vector<int> totals;
    };
    using T = FStmtLineType;
    const std::vector<Expected> expected{
        {1, "Pendapatan", T::Heading, {}, {}},
        {2, "Penjualan", T::DetailRevenue, "4100", {108, 110}},
        {3, "Jasa", T::DetailRevenue, "4200", {108, 110}},
        {108, "Total Pendapatan", T::TotalRevenue, {}, {}},
        {4, "", T::Heading, {}, {}},
        {5, "Biaya", T::Heading, {}, {}},
        {6, "Gaji", T::Detail, "6100", {109, 110}},
        {7, "Sewa", T::Detail, "6200", {109, 110}},
        {8, "Lama", T::Detail, "6900", {109, 110}},
        {109, "Total Biaya", T::Total, {}, {}},
        {9, "", T::Heading, {}, {}},
        {110, "Laba Bersih", T::TotalRevenue, {}, {}},
    };
    ASSERT_EQ(s.lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const FStmtLine& l = s.lines[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(l.seq, expected[i].seq);
        // LineNo counts the printed order from 1, while seq keeps each line's identity, so the two
        // differ from the fourth line on.
        EXPECT_EQ(l.lineNo, static_cast<int>(i) + 1);
        EXPECT_EQ(l.heading, expected[i].heading);
        EXPECT_EQ(l.type, expected[i].type);
        // Each detail line holds its single account as a range with no upper end, and belongs to
        // its group total and to the net result 110.
        EXPECT_EQ(l.ranges.empty() ? QString() : l.ranges[0].accountFrom, expected[i].range);
        EXPECT_EQ(l.totals, expected[i].totals);
    }
    // A line added afterwards never meets a total's Seq.
    EXPECT_EQ(e.appendLine(), 111);
}

TEST_F(FStmtStoreTest, TitlesAndFormatsThatSuitTheKindAreKept)
{
    struct Case {
        FStmtKind kind;
        QString title, format, wantTitle, wantFormat;
    };
    // Titles: "Profit 2024" is kept for the income statement, while a title naming the other
    // statement is replaced by the kind's own. Formats: a format of the kind is kept, older
    // spelling included; any other, or none, becomes that kind's standard format.
    const std::vector<Case> cases{
        {FStmtKind::IncomeStatement, "Laba Rugi 2024", "Laba Rugi: Perbandingan tahun", "Laba Rugi 2024",
         "Laba Rugi: Perbandingan tahun"},
        {FStmtKind::IncomeStatement, "Profit 2024", "Neraca: Standar", "Profit 2024", "Laba Rugi: Standar"},
        {FStmtKind::IncomeStatement, "Neraca 2024", "", "Laba/Rugi", "Laba Rugi: Standar"},
        {FStmtKind::BalanceSheet, "Neraca 2024", "Neraca: Compare year", "Neraca 2024", "Neraca: Compare year"},
        {FStmtKind::BalanceSheet, "Laba Rugi", "Laba Rugi: Standar", "Neraca", "Neraca: Standar"},
    };
    for (const Case& c : cases) {
        FStmtStatement s;
        s.title = c.title;
        s.columnFormat = c.format;
        // Built from an empty chart, since only the title and format are checked.
        buildFStmt(s, c.kind, {});
        EXPECT_EQ(s.title, c.wantTitle) << c.title.toStdString();
        EXPECT_EQ(s.columnFormat, c.wantFormat) << c.format.toStdString();
    }
}

TEST_F(FStmtStoreTest, CreatingTheStandardStatementsTwiceGivesTheSameLines)
{
    autoCreateFStmt(*db, FStmtKind::BalanceSheet, QStringLiteral("Neraca: Perbandingan anggaran"));
    autoCreateFStmt(*db, FStmtKind::IncomeStatement, QStringLiteral("Laba Rugi: Standar"));
    // The balance sheet is stored as id 1 and the income statement as id 0.
    const FStmtStatement balance = *loadFStmt(*db, 1), income = *loadFStmt(*db, 0);
    EXPECT_EQ(balance.title, QStringLiteral("Neraca"));
    EXPECT_EQ(balance.format(), FStmtFormat::BalanceCompareBudget);
    // A user's statement saved afterwards takes the next free number, not a standard one.
    EXPECT_EQ(sample().save(*db), 2);

    // The balance sheet: the year's result carries every revenue and expense account still in use.
    const FStmtLine* result = nullptr;
    for (const FStmtLine& l : balance.lines)
        if (l.heading == QStringLiteral("Laba tahun berjalan")) result = &l;
    ASSERT_TRUE(result);
    // The year's result takes every revenue and expense account in use; the deleted 6900 is left
    // out.
    EXPECT_EQ(result->ranges, (std::vector<FStmtRange>{{"4100", ""}, {"4200", ""}, {"6100", ""}, {"6200", ""}}));
    EXPECT_EQ(result->totals, (std::vector<int>{110, 111}));
    EXPECT_EQ(balance.line(111)->heading, QStringLiteral("Total Kewajiban & Modal"));
    // Total 111 has three members: the liability line, the year's result and the equity line.
    EXPECT_EQ(balance.membersOf(111).size(), 3u);  // the liability, the year's result, the equity

    // Running both again must give identical statements, with no lines or ranges added twice.
    autoCreateFStmt(*db, FStmtKind::BalanceSheet, QStringLiteral("Neraca: Perbandingan anggaran"));
    autoCreateFStmt(*db, FStmtKind::IncomeStatement, QStringLiteral("Laba Rugi: Standar"));
    EXPECT_EQ(*loadFStmt(*db, 1), balance);
    EXPECT_EQ(*loadFStmt(*db, 0), income);
    // Seven ranges: one each for asset, liability and equity, plus the year's result's four.
    EXPECT_EQ(rows("FStmtLAc", 1), 7);  // asset, liability, equity and the year's result's four

    // The new company's equity account named as the year's result joins that line.
    exec("INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES (9, '3201', "
         "'Laba Tahun Berjalan', 5)");
    autoCreateFStmt(*db, FStmtKind::BalanceSheet, QStringLiteral("Neraca: Standar"));
    QStringList results;
    std::vector<FStmtRange> ranges;
    const auto rebuilt = loadFStmt(*db, 1);
    for (const FStmtLine& l : rebuilt->lines)
        if (l.heading.compare(QStringLiteral("Laba tahun berjalan"), Qt::CaseInsensitive) == 0) {
            results << l.heading;
            ranges = l.ranges;
        }
    EXPECT_EQ(results, QStringList{"Laba tahun berjalan"});
    // The equity account named like that line goes into the year's result, sorted first by number,
    // instead of getting a line of its own under equity.
    EXPECT_EQ(ranges, (std::vector<FStmtRange>{{"3201", ""}, {"4100", ""}, {"4200", ""}, {"6100", ""}, {"6200", ""}}));
}

TEST_F(FStmtStoreTest, AUsersStatementUnderAStandardNumberMovesToANumberOfItsOwn)
{
    // An earlier version gave the user's first statement 0.
    exec("INSERT INTO FStmt (StmtID, StmtTitle, ColumnFormat) VALUES (0, 'Kas', 'Neraca: Standar')");
    FStmtEditor kas;
    kas.setTitle(QStringLiteral("Kas"));
    kas.setColumnFormat(fstmtFormatCode(FStmtFormat::BalanceStandard));
    kas.addRange(kas.appendLine(FStmtLineType::Detail, QStringLiteral("Kas")), {QStringLiteral("1100"), {}});
    FStmtStatement own = kas.statement();
    own.stmtId = 0;
    // Saved under id 0 directly, since the editor's save takes ids from the counter.
    saveFStmt(*db, own);

    autoCreateFStmt(*db, FStmtKind::IncomeStatement, QStringLiteral("Laba Rugi: Standar"));
    // Creating the standard income statement takes id 0 for itself.
    EXPECT_EQ(loadFStmt(*db, 0)->title, QStringLiteral("Laba/Rugi"));
    const std::optional<FStmtStatement> moved = loadFStmt(*db, 2);
    ASSERT_TRUE(moved);
    own.stmtId = 2;
    // The user's statement is moved to 2 with every line, range and total intact.
    EXPECT_EQ(*moved, own);
}

TEST_F(FStmtStoreTest, AFailedCreationLeavesTheStatementAsItWas)
{
    autoCreateFStmt(*db, FStmtKind::IncomeStatement, QStringLiteral("Laba Rugi: Standar"));
    const FStmtStatement before = *loadFStmt(*db, 0);
    exec("INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES (9, '4300', 'Bunga', 3)");
    // The trigger fires only on memberships of seq 4. Adding account 4300 makes the rebuilt
    // statement reach such a row.
    testing_support::runScript(*db, "CREATE TRIGGER failing BEFORE INSERT ON FStmtLTo WHEN NEW.Seq = 4 BEGIN SELECT RAISE(ABORT, 'x'); END");
    EXPECT_THROW(autoCreateFStmt(*db, FStmtKind::IncomeStatement, QStringLiteral("Laba Rugi: Standar")), db::DbError);
    // The standard statement is left exactly as it was before the failed rebuild.
    EXPECT_EQ(*loadFStmt(*db, 0), before);
}

class FStmtEditorTest : public FStmtStoreTest {};

TEST_F(FStmtEditorTest, LineTypeChangesFollowWhatEachTypeMayHold)
{
    struct Case {
        FStmtLineType from;
        bool withRange, withTotal;
        QString to;
        // refusal is empty when the change is accepted. Otherwise it is the InputError text, and
        // the line keeps its original type.
        QString refusal;
    };
    const QString inUse = QStringLiteral(
        "Untuk mengubah detai baris menjadi header atau total, Anda harus menghapus "
        "properti detail baris (total dan akun).");
    using T = FStmtLineType;
    // A detail line holding ranges or a total membership may become another detail type but not a
    // heading or total. An empty line changes freely. The target must be one of the exact type
    // texts, so lower-case "detail" and an unknown type are refused.
    const std::vector<Case> cases{
        {T::Detail, true, false, "Heading", inUse},
        {T::Detail, false, true, "Total", inUse},
        {T::DetailRevenue, true, false, "Total Pendapatan", inUse},
        {T::Detail, true, true, "Detail Pendapatan", {}},
        {T::Detail, false, false, "Heading", {}},
        {T::Total, false, false, "Heading", {}},
        {T::Heading, false, false, "detail", "Pilih item dari daftar yang ada."},
        {T::Heading, false, false, "Subtotal", "Pilih item dari daftar yang ada."},
    };
    for (const Case& c : cases) {
        FStmtEditor e;
        // The total is appended first, so it is seq 1 and the tested line is seq 2.
        const int total = e.appendLine(T::Total, QStringLiteral("Total"));
        const int seq = e.appendLine(c.from, QStringLiteral("Baris"));
        if (c.withRange) e.addRange(seq, {QStringLiteral("1100"), {}});
        if (c.withTotal) e.addTotal(seq, total);
        SCOPED_TRACE(c.to.toStdString());
        try {
            e.setType(seq, c.to);
            EXPECT_TRUE(c.refusal.isEmpty());
            EXPECT_EQ(fstmtLineTypeText(e.statement().line(seq)->type), c.to);
        } catch (const ui::InputError& err) {
            EXPECT_EQ(err.text(), c.refusal);
            EXPECT_EQ(e.statement().line(seq)->type, c.from);
        }
    }
}

TEST_F(FStmtEditorTest, DeletingLinesCascadesAndTheirSeqIsNotGivenOutAgain)
{
    FStmtEditor e = sample();  // 1 heading, 2 and 3 details in total 4
    const int grand = e.appendLine(FStmtLineType::Total, QStringLiteral("Grand"));
    e.addTotal(2, grand);
    e.deleteLine(3);  // a detail: the other line keeps its memberships
    EXPECT_EQ(e.statement().line(2)->totals, (std::vector<int>{4, grand}));
    // Deleting total 4 removes every membership in it.
    e.deleteLine(4);  // a total: the memberships in it go with it
    EXPECT_EQ(e.statement().line(2)->totals, std::vector<int>{grand});
    // The next seq is 6 even though 3 and 4 are free: seqs are never handed out again.
    EXPECT_EQ(e.appendLine(), 6);
    // A total that becomes a heading no longer collects members.
    e.setType(grand, QStringLiteral("Heading"));
    EXPECT_TRUE(e.statement().line(2)->totals.empty());
}

TEST_F(FStmtEditorTest, MovingALineSwapsItsPlaceAndKeepsItsRangesAndTotals)
{
    FStmtEditor saved = sample();
    saved.save(*db);
    FStmtEditor e(*loadFStmt(*db, 2));
    // Moving the first line up or the last line down returns false and leaves the statement
    // unmodified.
    EXPECT_FALSE(e.moveUp(1));
    EXPECT_FALSE(e.moveDown(4));
    EXPECT_FALSE(e.modified());
    EXPECT_TRUE(e.moveDown(2));
    EXPECT_TRUE(e.moveDown(2));
    std::vector<int> order, lineNos;
    for (const FStmtLine& l : e.statement().lines) {
        order.push_back(l.seq);
        lineNos.push_back(l.lineNo);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 3, 4, 2}));
    EXPECT_EQ(lineNos, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(e.statement().line(2)->ranges.size(), 1u);
    EXPECT_EQ(e.statement().line(2)->totals, std::vector<int>{4});
    e.save(*db);
    // The saved order follows the moves.
    EXPECT_EQ(loadFStmt(*db, 2)->lines.back().seq, 2);
}

TEST_F(FStmtEditorTest, RangesAndMembershipsRefuseWhatTheKeysForbid)
{
    FStmtEditor e = sample();
    // Returns the InputError text, or an empty QString when the call was accepted.
    const auto refusal = [](auto&& f) {
        try {
            f();
        } catch (const ui::InputError& err) {
            return err.text();
        }
        return QString();
    };
    EXPECT_EQ(refusal([&] {
                  // A range needs a lower end.
                  e.addRange(2, {QStringLiteral(""), QStringLiteral("4199")});
              }),
              QStringLiteral("Data 'Dari Akun' harus diisi...\rLakukan perubahan atau tekan Esc untuk membatalkan"));
    EXPECT_EQ(
        refusal([&] {
            // A lower end already used on this line is refused.
            e.addRange(2, {QStringLiteral("4100"), {}});
        }),
        QStringLiteral("'Dari Akun' sudah didefinisikan...\rMasukkan nomer akun yang berbeda atau tekan Esc untuk "
                       "membatalkan."));
    // The return value is the range's position after sorting: "4000" goes before "4100" at 0.
    EXPECT_EQ(e.addRange(2, {QStringLiteral("4000"), {}}), 0);  // kept in account order
    // Changing "4000" to "4500" sorts it after "4100", so its new position is 1.
    EXPECT_EQ(e.changeRange(2, 0, {QStringLiteral("4500"), {}}), 1);
    EXPECT_EQ(refusal([&] { e.addTotal(2, 4); }), QStringLiteral("'Total' telah didefinisikan"));
    // A total added into a total would print nothing: refused.
    const int grand = e.appendLine(FStmtLineType::Total, QStringLiteral("Grand"));
    EXPECT_EQ(refusal([&] { e.addTotal(4, grand); }),
              QStringLiteral("Hanya baris detail yang dapat ditambahkan pada baris total."));
    EXPECT_EQ(refusal([&] { e.addTotal(2, 1); }), QStringLiteral("Pilih baris total dari daftar yang ada."));
    EXPECT_EQ(e.totalLines().size(), 2u);
}

}  // namespace
