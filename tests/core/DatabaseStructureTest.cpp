/*
 * Checks that the company schema registry and the database built from it agree. The first test
 * counts tables, columns, indexes and currency and auto-increment columns straight from
 * core::schema() and checks a few positions in it. The CreateDatabase tests make a file with
 * testing_support::newCompanyFile and compare SQLite's catalog and query plans with the registry.
 * They also check that creation is all-or-nothing and spares existing tables, that rejected rows
 * raise DbError naming the index or column, and that opening an older company adds what it lacks.
 * Tests that read SQLite's own catalog or plans are skipped when onServer() is true.
 */
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include "core/CompanyFile.h"
#include "core/DatabaseStructure.h"
#include "support/CompanyLocation.h"
#include "support/TestSupport.h"

using db::ColType;
using db::DbError;
using db::DbErrorKind;
using testing_support::TempDir;

namespace {

std::string declaredType(ColType t)
{
    switch (t) {
    case ColType::AutoInc: return "INTEGER";
    case ColType::Float: return "REAL";
    case ColType::String:
    case ColType::Date:
    case ColType::DateTime: return "TEXT";
    case ColType::Graphic: return "BLOB";
    default: return "INT";
    }
}

// Returns the first column of the first row, or -1 when the query yields no row. A COUNT(*) always
// yields a row of zero or more, so -1 never passes for a count.
int scalar(db::Database& d, const std::string& sql)
{
    auto st = d.prepare(sql);
    return st.step() ? st.getInt(0) : -1;
}

}  // namespace

// Totals read off the table lists independently of the registry: a lost or doubled line in
// the registry shows here.
TEST(CompanySchema, HoldsEveryTableColumnAndIndex)
{
    const db::Schema& s = core::schema();
    // Every total is taken by walking the tables themselves, so it does not depend on any count
    // the registry keeps.
    int columns = 0, currency = 0, indexes = 0, autoinc = 0;
    for (const auto& t : s.tables()) {
        columns += static_cast<int>(t.columns.size());
        indexes += static_cast<int>(t.indexes.size());
        for (const auto& c : t.columns) {
            currency += c.type == ColType::Currency;
            autoinc += c.type == ColType::AutoInc;
        }
        // A table with any index must have a primary one, and every index column must name a
        // column of the same table; each failure names the table and index so it can be found.
        if (!t.indexes.empty()) {
            EXPECT_NE(t.primary(), nullptr) << t.name;
        }
        for (const auto& ix : t.indexes)
            for (const auto& c : ix.columns) EXPECT_NE(t.column(c), nullptr) << t.name << "." << ix.name << ": " << c;
    }
    // These totals pin the whole registry, so any table, column or index added or removed must be
    // matched by a change here.
    EXPECT_EQ(s.tables().size(), 94u);
    EXPECT_EQ(columns, 1191);
    EXPECT_EQ(currency, 114);
    EXPECT_EQ(indexes, 365);
    EXPECT_EQ(autoinc, 9);
    EXPECT_EQ(s.tables().front().name, "APCheq");
    // Position 59 checks that tables keep the registry's declaration order, not an alphabetical or
    // hashed one.
    EXPECT_EQ(s.tables()[59].name, "Resource");   // right after MRecRes
    EXPECT_EQ(s.tables().back().name, "BankTransferCtl");
    // Columns added later are expected at the end of their table, which the last-column checks pin
    // down.
    EXPECT_EQ(s.table("Shipment")->columns.back().name, "ExchangeRate");
    EXPECT_EQ(s.table("VendType")->columns.back().name, "DeletedAt");
    EXPECT_EQ(s.table("BankOut")->indexes[1].columns[2], "BankOutNo");
}

// What an order line has shipped or received is summed from the document lines that carry its
// key, once per order line in the availability projection: a scan of every line there made that
// report several times slower on a year of orders.
TEST(CreateDatabase, DocumentLinesAreFoundByTheirOrderLine)
{
    if (testing_support::onServer()) GTEST_SKIP() << "the file engine's own plans and catalog";
    TempDir dir;
    auto d = testing_support::newCompanyFile(dir.file("Baru.abs"));
    for (const char* table : {"ShipDet", "IRecDet"}) {
        SCOPED_TRACE(table);
        // The fourth column of an EXPLAIN QUERY PLAN row is the detail text. "(OrderID=? AND
        // Seq=?)" there means a search on an index over both columns rather than a scan of the
        // table.
        auto plan =
            d->prepare(std::string("EXPLAIN QUERY PLAN SELECT * FROM ") + table + " WHERE OrderID = 1 AND Seq = 2");
        ASSERT_TRUE(plan.step());
        const QString detail = plan.getText(3);
        EXPECT_TRUE(detail.contains(QStringLiteral("(OrderID=? AND Seq=?)"))) << detail.toStdString();
    }
}

TEST(CreateDatabase, ANewFileHoldsExactlyTheSchemaAndNoRows)
{
    if (testing_support::onServer()) GTEST_SKIP() << "the file engine's own plans and catalog";
    TempDir dir;
    auto d = testing_support::newCompanyFile(dir.file("Baru.abs"));
    const db::Schema& s = core::schema();
    // sqlite_sequence is left out because SQLite makes that table itself, so the count matches the
    // registry's 94 tables.
    EXPECT_EQ(scalar(*d, "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name <> 'sqlite_sequence'"), 94);

    for (const auto& t : s.tables()) {
        SCOPED_TRACE(t.name);
        // Ordered by cid, the rows come in declaration order, so each registry column is matched
        // in turn by name, declared type and NOT NULL flag. A row left over after the loop is a
        // column the registry lacks.
        auto info = d->prepare("SELECT name, type, \"notnull\" FROM pragma_table_info(:t) ORDER BY cid");
        info.bind(":t", t.name);
        for (const auto& c : t.columns) {
            ASSERT_TRUE(info.step()) << "missing " << c.name;
            EXPECT_EQ(info.getText(0).toStdString(), c.name);
            EXPECT_EQ(info.getText(1).toStdString(), declaredType(c.type)) << c.name;
            EXPECT_EQ(info.getBool(2), c.required) << c.name;
        }
        EXPECT_FALSE(info.step()) << "extra column";
        EXPECT_EQ(scalar(*d, "SELECT COUNT(*) FROM \"" + t.name + "\""), 0);

        QSet<QString> made;
        // origin 'c' keeps only indexes made by CREATE INDEX and drops those SQLite builds for
        // UNIQUE or PRIMARY KEY constraints.
        auto list = d->prepare("SELECT name, \"unique\" FROM pragma_index_list(:t) WHERE origin = 'c'");
        list.bind(":t", t.name);
        while (list.step()) made.insert(list.getText(0));
        for (const auto& ix : t.indexes) {
            // A single-column index over an AutoInc column must not exist as an index of its own.
            // Every other index must be present under the name Schema::sqliteIndexName gives it.
            const bool rowid = ix.columns.size() == 1 && t.column(ix.columns[0])->type == ColType::AutoInc;
            EXPECT_EQ(made.contains(QString::fromStdString(db::Schema::sqliteIndexName(t, ix))), !rowid) << ix.name;
        }
    }
}

TEST(CreateDatabase, LeavesExistingTablesAndTheirRowsAlone)
{
    if (testing_support::onServer()) GTEST_SKIP() << "the file engine's own plans and catalog";
    TempDir dir;
    const std::string path = dir.file("Lama.abs");
    {
        // A plain file with a two-column Company table and one row stands for a table that already
        // exists before the company schema is applied.
        auto d = db::Database::create(path);
        d->exec("CREATE TABLE Company (CompanyNo INT, CompanyName TEXT)");
        d->exec("INSERT INTO Company VALUES (1, 'PT Lama')");
    }
    auto d = testing_support::newCompanyFile(path);
    // Still two columns: CreateDatabase neither rebuilds nor widens a table it finds. The 94 shows
    // the existing Company counts as one of the schema's tables.
    EXPECT_EQ(scalar(*d, "SELECT COUNT(*) FROM pragma_table_info('Company')"), 2);
    auto st = d->prepare("SELECT CompanyName FROM Company");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.getText(0), "PT Lama");
    EXPECT_EQ(scalar(*d, "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name <> 'sqlite_sequence'"), 94);
    core::TDatabaseStructure(*d).CreateDatabase();   // a second run changes nothing
    EXPECT_EQ(scalar(*d, "SELECT COUNT(*) FROM Company"), 1);
}

TEST(CreateDatabase, AFailurePartWayCreatesNothing)
{
    if (testing_support::onServer()) GTEST_SKIP() << "the file engine's own plans and catalog";
    TempDir dir;
    const std::string path = dir.file("Gagal.abs");
    {
        auto d = db::Database::create(path);
        // Takes the SQLite name of one of JVDet's indexes, so creating JVDet fails.
        d->exec("CREATE TABLE Other (a INT); CREATE INDEX \"JVDet_JVDetPK\" ON Other(a)");
    }
    // Opened without the schema, so tables are made only by the explicit CreateDatabase call
    // below.
    auto d = db::Database::open(path);
    EXPECT_THROW(core::TDatabaseStructure(*d).CreateDatabase(), DbError);
    // Only Other is left, so the tables created before JVDet failed are rolled back, and no
    // transaction is left open afterwards.
    EXPECT_EQ(scalar(*d, "SELECT COUNT(*) FROM sqlite_master WHERE type='table'"), 1);
    EXPECT_FALSE(d->inTransaction());
}

// What the unique indexes refuse, and which index the error names.
TEST(CreateDatabase, UniqueIndexesRefuseDuplicatesByName)
{
    TempDir dir;
    auto d = testing_support::newCompanyFile(dir.file("Unik.abs"));
    // One row per table gives each case below a row to collide with or to pass beside.
    d->exec(
        "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES (1, '1100', 'Kas', 1);"
        "INSERT INTO Currency (CurrencyID, CurrencyName, APGLAccountID, APDiscGLAccountID, ARGLAccountID,"
        "  ARDiscGLAccountID) VALUES (1, 'Rupiah', 1, 1, 1, 1);"
        "INSERT INTO GLAcSub1 (SubAccountID, SubAccount, SubAccountName) VALUES (1, 'A', 'Jakarta');"
        "INSERT INTO GLAcSub3 (SubAccountID, SubAccount, SubAccountName) VALUES (1, 'A', 'Jakarta');"
        "INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber) VALUES (1, 2024, 12, 1001);"
        "INSERT INTO GLActual (GLAccountID, GLYear, ActualBudget) VALUES (1, 2024, 'A');"
        "INSERT INTO GLBudget (GLAccountID, SubAccount1ID, GLYear, ActualBudget) VALUES (1, 0, 2024, 'B');"
        "INSERT INTO BankIn (BankInID, BankInNo, GLYear, GLPeriod) VALUES (1, '1001', 2024, 1);"
        "INSERT INTO Salesman (SalesmanID, LastName, FirstName) VALUES (1, 'Wijaya', 'Budi');");

    struct Case { const char* sql; const char* index; };   // index "" = accepted
    // The cases show the rules: 'KAS' and 'RUPIAH' clash with 'Kas' and 'Rupiah', so names compare
    // without regard to case. GLAcSub2 accepts what GLAcSub3 refuses because each table has its
    // own index. A JV number may repeat in another period. The explicit zero sub-accounts for
    // GLActual clash with a seeded row that left them out.
    const Case cases[] = {
        {"INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES (2, '1200', 'KAS', 1)",
         "AccountName1"},
        {"INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES (3, '1100', 'Bank', 1)",
         "GLAccount"},
        {"INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES (1, '1300', 'Piutang', 1)",
         "GLAccntPK"},
        {"INSERT INTO Currency (CurrencyID, CurrencyName, APGLAccountID, APDiscGLAccountID, ARGLAccountID,"
         " ARDiscGLAccountID) VALUES (2, 'RUPIAH', 1, 1, 1, 1)", "CurrencyName1"},
        {"INSERT INTO GLAcSub1 (SubAccountID, SubAccount, SubAccountName) VALUES (2, 'B', 'jakarta')", "SubAccountName1"},
        {"INSERT INTO GLAcSub2 (SubAccountID, SubAccount, SubAccountName) VALUES (1, 'A', 'Jakarta')", ""},
        {"INSERT INTO GLAcSub3 (SubAccountID, SubAccount, SubAccountName) VALUES (2, 'B', 'JAKARTA')", "SubAccountName1"},
        {"INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber) VALUES (2, 2024, 12, 1001)", "PeriodJVNumber"},
        {"INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber) VALUES (1, 2025, 1, 1001)", "JVPK"},
        {"INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber) VALUES (3, 2024, 11, 1001)", ""},
        {"INSERT INTO GLActual (GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID, GLYear, ActualBudget)"
         " VALUES (1, 0, 0, 0, 2024, 'A')", "GLActualPK"},
        {"INSERT INTO GLActual (GLAccountID, GLYear, ActualBudget) VALUES (1, 2025, 'A')", ""},
        {"INSERT INTO GLBudget (GLAccountID, GLYear, ActualBudget) VALUES (1, 2024, 'B')", "GLBudgetPK"},
        {"INSERT INTO BankIn (BankInID, BankInNo, GLYear, GLPeriod) VALUES (2, '1001', 2024, 1)", "PeriodBankInNo"},
        {"INSERT INTO BankIn (BankInID, BankInNo, GLYear, GLPeriod) VALUES (3, '1001', 2024, 2)", ""},
        {"INSERT INTO BankOut (BankOutID, BankOutNo, GLYear, GLPeriod) VALUES (1, '1001', 2024, 1)", ""},
        {"INSERT INTO Salesman (SalesmanID, LastName, FirstName) VALUES (2, 'WIJAYA', 'budi')", "FullName"},
    };
    // A case is accepted only when its index is empty. A refusal must be a DuplicateKey whose
    // indexName() and message text both carry the expected index.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            d->exec(c.sql);
            EXPECT_STREQ(c.index, "") << "accepted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.nativeCode(), DbError::DuplicateKey) << e.what();
            EXPECT_EQ(e.indexName(), c.index);
            EXPECT_NE(std::string(e.what()).find(c.index), std::string::npos);
        }
    }
}

TEST(CreateDatabase, RequiredLengthAndRangeAreChecked)
{
    TempDir dir;
    auto d = testing_support::newCompanyFile(dir.file("Cek.abs"));
    const std::string full = "INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, JVNumber, TransDate, Amount)"
                             " VALUES (1, 2024, 1, 'GL', 1001, '2024-01-31', 50000)";
    // The same row goes in twice without error: nothing unique covers these columns, and the file
    // numbers GLHistID 1 then 2.
    d->exec(full);
    d->exec(full);
    EXPECT_EQ(scalar(*d, "SELECT MAX(GLHistID) FROM GLHist"), 2);   // assigned by the file

    struct Case { std::string sql; DbErrorKind kind; const char* column; };
    // TooLong also covers values out of range: 40000 for GLYear, 2 for Posted, and a fraction for
    // JVAmount, which reports no column name.
    const Case cases[] = {
        {"INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, JVNumber, TransDate, Amount) VALUES (1,2024,1,1,'2024-01-31',1)",
         DbErrorKind::Required, "Source"},
        {"INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, TransDate, Amount) VALUES (1,2024,1,'GL','2024-01-31',1)",
         DbErrorKind::Required, "JVNumber"},
        {"INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, JVNumber, Amount) VALUES (1,2024,1,'GL',1,1)",
         DbErrorKind::Required, "TransDate"},
        {"INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, JVNumber, TransDate) VALUES (1,2024,1,'GL',1,'2024-01-31')",
         DbErrorKind::Required, "Amount"},
        {"INSERT INTO JV (JVID, Source) VALUES (9, 'GLX')", DbErrorKind::TooLong, "Source"},
        {"INSERT INTO JV (JVID, GLYear) VALUES (9, 40000)", DbErrorKind::TooLong, "GLYear"},
        {"INSERT INTO JV (JVID, Posted) VALUES (9, 2)", DbErrorKind::TooLong, "Posted"},
        {"INSERT INTO JV (JVID, JVAmount) VALUES (9, 1.5)", DbErrorKind::TooLong, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // The server rounds a fraction put into a whole-number column instead of refusing it.
        if (testing_support::onServer() && std::string(c.sql).find("1.5") != std::string::npos) continue;
        try {
            d->exec(c.sql);
            // Every case here must be refused, so reaching this line fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.what();
            EXPECT_EQ(e.columnName(), c.column);
        }
    }
}

TEST(CreateDatabase, NewCompanyRowReadsSwitchesAsFalse)
{
    TempDir dir;
    auto d = testing_support::newCompanyFile(dir.file("Co.abs"));
    // Only the key and version are given, so the two switches hold whatever the file supplies for
    // omitted columns, and that must read back as false.
    d->exec("INSERT INTO Company (CompanyNo, ApplicationVersion) VALUES (1, '2020.1')");
    auto st = d->prepare("SELECT AutoCreateInvoice, AutoCreateAR FROM Company");
    ASSERT_TRUE(st.step());
    EXPECT_FALSE(st.getBool(0));
    EXPECT_FALSE(st.getBool(1));
}

// Keyed lookups must be able to use the primary index, or every posting scans whole tables.
TEST(CreateDatabase, LookupsByKeyUseThePrimaryIndex)
{
    if (testing_support::onServer()) GTEST_SKIP() << "the file engine's own plans and catalog";
    TempDir dir;
    auto d = testing_support::newCompanyFile(dir.file("Plan.abs"));
    struct Case { const char* sql; const char* index; };
    const Case cases[] = {
        {"SELECT * FROM JV WHERE JVID = 1", "JV_JVPK"},
        {"SELECT * FROM JVDet WHERE JVID = 1", "JVDet_JVDetPK"},
        {"UPDATE JV SET Posted = 1 WHERE JVID = 1 AND Posted = 0 AND DeletedAt IS NULL AND UpdateNo IS 3", "JV_JVPK"},
    };
    for (const auto& c : cases) {
        // Plan rows are joined, since a statement can plan in several rows. The index names follow
        // the table_index form SQLite is given.
        auto plan = d->prepare(std::string("EXPLAIN QUERY PLAN ") + c.sql);
        QString detail;
        while (plan.step()) detail += plan.getText(3) + "\n";
        EXPECT_TRUE(detail.contains(c.index)) << c.sql << "\n" << detail.toStdString();
    }
}

// A company made before the program added a column and its index is opened as before, with
// its rows, and gets both, empty: an update never leaves a firm's books unopenable.
TEST(CreateDatabase, ACompanyMadeBeforeAColumnWasAddedGetsItWhenOpened)
{
    TempDir dir;
    const QString path = testing_support::companyLocation(QString::fromStdString(dir.file("Lama.abs")));
    core::createCompanyDatabase(path);
    const bool server = testing_support::onServer();
    // The server catalog holds unquoted names in lower case, so the index and the column are named
    // to match it.
    const std::string index = server ? "soreturn_shipmentid" : "SOReturn_ShipmentID";
    {
        auto d = db::Database::open(path.toStdString());
        d->exec("INSERT INTO Shipment (ShipmentID, OrderNo) VALUES (7, 'SO-7')");
        // Dropping the index and the column while keeping a row makes the file look like one made
        // before both existed.
        d->exec("DROP INDEX \"" + index + "\"");
        d->exec(server ? "ALTER TABLE shipment DROP COLUMN exchangerate" : "ALTER TABLE Shipment DROP COLUMN ExchangeRate");
    }
    // The older file must still count as a valid company file before it is opened.
    EXPECT_TRUE(core::companyFileProblem(path).isEmpty()) << core::companyFileProblem(path).toStdString();
    for (int opening = 0; opening < 2; ++opening) {   // the second finds nothing left to add
        auto d = core::openCompany(path);
        auto st = d->prepare("SELECT OrderNo, ExchangeRate FROM Shipment WHERE ShipmentID = 7");
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.getText(0), "SO-7");
        // The column comes back empty for the existing row, and the index is found under its name
        // again.
        EXPECT_TRUE(st.isNull(1));
        const std::string indexed = server ? "SELECT COUNT(*) FROM pg_indexes WHERE indexname = '" + index + "'"
                                           : "SELECT COUNT(*) FROM sqlite_master WHERE name = '" + index + "'";
        EXPECT_EQ(scalar(*d, indexed), 1);
    }
}
