// The financial statement print in its seven column formats, the validation of a statement's
// ranges, and the ledger reports wizard's two statement entries, on one company file:
// vouchers posted in 2023 and 2024 with the year 2023 closed, sub-accounts on some lines,
// budgets for 2024 (one deleted), an income statement (0) and a balance sheet (1).
#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QImage>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>

#include <functional>
#include <map>

#include "core/ModalScript.h"
#include "ledger/FStmtListPage.h"
#include "ledger/FStmtStore.h"
#include "ledger/FStmtValidationForm.h"
#include "ledger/FinancialStmtReport.h"
#include "ledger/GLReportsForm.h"
#include "ledger/JournalPosting.h"
#include "ledger/LedgerFixture.h"
#include "ledger/TrialBalanceReport.h"
#include "ledger/YearEndClose.h"
#include "platform/report/Export.h"
#include "platform/report/PagePainter.h"
#include "platform/report/PreviewForm.h"
#include "platform/services/Prompter.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestDoubles.h"

namespace {

// Each enumerator equals the GLAccountID that SetUp inserts, so voucher lines can name accounts by
// role. OldExpense is account 5900, which is stored as deleted.
enum Account : int64_t {
    Cash = 1,
    Receivables = 2,
    Stock = 3,
    Other = 4,
    Equipment = 5,
    Payables = 6,
    Capital = 7,
    Retained = 8,
    Sales = 9,
    Expense = 10,
    OldExpense = 11
};

using Lines = std::vector<QStringList>;  // caption, then the printed amounts

// The shared company file is filled in SetUp. The helpers write statement definitions as raw rows,
// render the report or read its print lines, and turn the page model back into captions and
// amounts for comparison.
class FinancialStatements : public ledger_test::LedgerFile {
protected:
    // Order matters here: the 2023 vouchers are posted and the year is closed before the 2024
    // vouchers exist, and the budgets and statements go in before the program opens.
    void SetUp() override
    {
        LedgerFile::SetUp();
        // The chart of accounts. Only 3200 is flagged RetainedEarnings. Judging by the validation
        // lists below, type 1 prints as "Harta" and type 4 as "Biaya". Code '12' is shorter than
        // the rest and is covered by a single-account range on the balance sheet.
        exec(
            "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, RetainedEarnings) VALUES "
            "(1, '1100', 'Kas', 1, 0), (2, '1150', 'Piutang', 1, 0), (3, '1199', 'Persediaan', 1, 0), "
            "(4, '12', 'Aktiva Lain', 1, 0), (5, '1200', 'Peralatan', 1, 0), (6, '2100', 'Hutang', 2, 0), "
            "(7, '3100', 'Modal', 5, 0), (8, '3200', 'Laba Ditahan', 5, 1), (9, '4100', 'Penjualan', 3, 0), "
            "(10, '5100', 'Beban', 4, 0)");
        // An expense account stored as deleted with no history lines. The ranges 4000–5999 cover
        // it, and the validation tests later uncover it on purpose.
        exec(
            "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, RetainedEarnings, DeletedAt) "
            "VALUES (11, '5900', 'Beban Lama', 4, 0, '2023-06-01 00:00:00')");
        // Sub-accounts 1 (Toko) and 2 (Gudang). The third element of a voucher line, and the first
        // element of subAccountIDs, refer to these IDs.
        exec(
            "INSERT INTO GLAcSub1 (SubAccountID, SubAccount, SubAccountName) VALUES (1, 'A', 'Toko'), (2, 'B', "
            "'Gudang')");

        // Voucher lines are {account, amount, optional sub-account}, and each voucher here sums to
        // zero. Only the December sale carries a sub-account (Toko) in 2023.
        voucher(2023, 1, {{Cash, 1000}, {Capital, -1000}});
        voucher(2023, 3, {{Expense, 100}, {Cash, -100}});
        voucher(2023, 12, {{Receivables, 300, 1}, {Sales, -300, 1}});
        // Posting before the close lets carryForward see all of 2023. The year's result is 100 −
        // 300 = −200, which the balance sheet later shows inside Modal as −1000 − 200 = −1200.
        post();
        // Closing 2023 here means the 2024 statements read revenue and expense only for 2024 in
        // their year columns.
        ledger::YearEndClose(*db).carryForward(2023);
        // By the end of February 2024, cash is 900 + 1000 − 250 + 400 − 50 = 2000, sales to date
        // are −1400 (−1000 in January, −400 in February) and expense to date is 250 + 50 = 300.
        voucher(2024, 1, {{Cash, 1000}, {Sales, -1000}});
        voucher(2024, 1, {{Expense, 250, 1}, {Cash, -250}});
        // The stock purchase is what makes Kas & Piutang (1100–1199) 2000 + 300 + 600 = 2900. It
        // is also why 2023 has no stock balance in the validation test.
        voucher(2024, 2, {{Stock, 600}, {Payables, -600}});
        voucher(2024, 2, {{Cash, 400}, {Sales, -400, 1}});
        voucher(2024, 2, {{Expense, 50}, {Cash, -50}});
        post();
        // Budget rows with Amount1 and Amount2 for periods 1 and 2. The sales row prints as
        // 1,200.00 and 500.00 with the actuals' sign, so the year-to-date budget at period 2 is
        // 1,700.00. The cash row has an opening balance and period 1 only, giving 1,500.00 by
        // period 2.
        exec(
            "INSERT INTO GLBudget (GLAccountID, GLYear, ActualBudget, OpeningBal, Amount1, Amount2) VALUES "
            "(9, 2024, 'B', NULL, -12000000, -5000000), (10, 2024, 'B', NULL, 2000000, 1000000), "
            "(1, 2024, 'B', 8000000, 7000000, NULL)");
        // A deleted budget row on Beban for Toko. The budget comparisons expect 100.00 for Beban
        // in period 2 and 0.00 for Toko's Beban, so this row adds nothing.
        exec(
            "INSERT INTO GLBudget (GLAccountID, SubAccount1ID, GLYear, ActualBudget, Amount1, DeletedAt) "
            "VALUES (10, 1, 2024, 'B', 9990000, '2024-02-01 00:00:00')");

        // The income statement: a total of a total adds nothing.
        statement(0, "Laba Rugi", "Laba Rugi: Standar",
                  {{1, "Heading", "Pendapatan"},
                   {2, "Detail Pendapatan", "Penjualan"},
                   {3, "Total Pendapatan", "Total Pendapatan"},
                   {4, "Heading", "Biaya"},
                   {5, "Detail", "Beban"},
                   {6, "Total", "Total Biaya"},
                   {7, "Total Pendapatan", "Laba Bersih"},
                   {8, "Total", "Total dari Total"}},
                  {{2, "4000", "4999"}, {5, "5000", "5999"}}, {{2, 3}, {5, 6}, {2, 7}, {5, 7}, {3, 8}});
        // The balance sheet, with the year's result among the equity.
        statement(1, "Neraca", "Neraca: Standar",
                  {{1, "Heading", "Harta"},
                   {2, "Detail", "Kas & Piutang"},
                   {3, "Detail", "Aktiva Lain"},
                   {4, "Total", "Total Harta"},
                   {5, "Heading", "Kewajiban dan Modal"},
                   {6, "Detail", "Hutang"},
                   {7, "Detail", "Modal"},
                   {8, "Detail Pendapatan", "Laba tahun berjalan"},
                   {9, "Total", "Total Kewajiban dan Modal"}},
                  {{2, "1100", "1199"},
                   {3, "12", ""},
                   {3, "1200", "1299"},
                   {6, "2000", "2999"},
                   {7, "3000", "3999"},
                   {8, "4000", "5999"}},
                  {{2, 4}, {3, 4}, {6, 9}, {7, 9}, {8, 9}});
        // The fixed clock passed here is the one declared at the end of the class. app() reads the
        // session's database, which the tests query only after this call.
        openAsProgram(clock, 2024, 2024, 3);
    }
    // Previews and the registered wizard window are torn down before the program closes. This way
    // no top-level widget from one test is found by previewed() or findOrCreate in the next.
    void TearDown() override
    {
        TfrmPreview::closeAll();
        // Posted deferred deletes are flushed first, so widgets already handed to deleteLater are
        // gone before the registry is searched.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        while (QWidget* w = ui::WindowRegistry::instance().find("frmGLReports")) delete w;
        closeProgram();
    }

    // One statement line: its Seq, its LineType as stored text such as "Detail" or "Total
    // Pendapatan", and its caption.
    struct LineDef {
        int seq;
        const char* type;
        const char* heading;
    };
    // An account range for a line's Seq. An empty `to` is stored as NULL, which the tests use as a
    // range of the single account `from`.
    struct RangeDef {
        int seq;
        const char* from;
        const char* to;
    };
    // Definition rows as the designer stores them; lines are numbered in the order given.
    void statement(int id, const char* title, const char* format, const std::vector<LineDef>& lines,
                   const std::vector<RangeDef>& ranges, const std::vector<std::pair<int, int>>& members)
    {
        const std::string sid = std::to_string(id);
        // Values are spliced straight into the SQL text, so titles, formats and captions passed
        // here must not contain a single quote.
        exec("INSERT INTO FStmt (StmtID, StmtTitle, ColumnFormat) VALUES (" + sid + ", '" + title + "', '" + format +
             "')");
        int lineNo = 0;
        for (const LineDef& l : lines)
            exec("INSERT INTO FStmtLin (StmtID, Seq, StmtIDSeq, LineNo, LineHeading, LineType) VALUES (" + sid + ", " +
                 std::to_string(l.seq) + ", '" + sid + "-" + std::to_string(l.seq) + "', " + std::to_string(++lineNo) +
                 ", '" + l.heading + "', '" + l.type + "')");
        for (const RangeDef& r : ranges) addRange(id, r.seq, r.from, r.to);
        // Each pair is (member Seq, total Seq). A line may feed several totals, as Penjualan feeds
        // both 3 and 7. A total may itself be a member, as 3 feeds 8 on the income statement.
        for (const auto& [seq, total] : members)
            exec("INSERT INTO FStmtLTo (StmtID, Seq, TotalLineSeq, StmtIDTotalLineSeq) VALUES (" + sid + ", " +
                 std::to_string(seq) + ", " + std::to_string(total) + ", '" + sid + "-" + std::to_string(total) + "')");
    }
    void addRange(int id, int seq, const char* from, const char* to)
    {
        // An empty C string becomes SQL NULL without quotes. Any other value is quoted.
        const QString end = *to ? QString("'%1'").arg(to) : QString("NULL");
        exec(QString("INSERT INTO FStmtLAc (StmtID, Seq, AccountFrom, AccountTo) VALUES (%1, %2, '%3', %4)")
                 .arg(id)
                 .arg(seq)
                 .arg(from, end)
                 .toStdString());
    }

    void post()
    {
        // Posts every voucher the posting service reports as unposted, so vouchers added in a test
        // before post() all reach GLHist together.
        ledger::JournalPosting posting(*db);
        posting.post(posting.unposted());
    }
    static db::Database& app() { return *core::Session::current().database(); }

    // Renders through the report class with the options the wizard would pass. Only the first
    // sub-account slot is set, and its printed name is given for IDs 1 and 2 only.
    static report::Document render(qint64 stmt, const QString& format, int period, int year, qint64 sub1 = 0)
    {
        ledger::StmtPrintOptions o;
        o.stmtID = stmt;
        o.glPeriod = period;
        o.glYear = year;
        o.columnFormat = format;
        o.subAccountIDs = {sub1, 0, 0};
        // The title passed is chosen by ID: 0 gets "Laba Rugi" and any other ID gets "Neraca", so
        // the user statements with ID 3 render under "Neraca".
        return TrptFinancialStmt(app(), o, stmt == 0 ? "Laba Rugi" : "Neraca",
                                 sub1 == 1   ? "Toko"
                                 : sub1 == 2 ? "Gudang"
                                             : "",
                                 false)
            .render();
    }
    // The printed lines of the page model: each caption followed by its amounts.
    static Lines printed(const report::Document& doc)
    {
        Lines out;
        for (const auto& page : doc.pages)
            for (const auto& item : page.items) {
                // Column items are appended to the latest caption, so this relies on each line's
                // caption coming before its amounts in the item order. Captions with no amounts
                // stay one-element lists.
                if (item.name == "LineHeading")
                    out.push_back({item.text});
                else if (item.name.startsWith("Column"))
                    out.back() << item.text;
            }
        return out;
    }
    static QStringList headings(const report::Document& doc)
    {
        QStringList out;
        // Heading1 through Heading6 are read from the first page only. A format with fewer columns
        // yields fewer entries, and the unknown format yields none.
        for (int i = 1; i <= 6; ++i) out << doc.pages.front().texts(QString("Heading%1").arg(i));
        return out;
    }

    // 10 March 2024, the date the "Printed at" stamp and the program session see.
    db::FixedClock clock{QDateTime(QDate(2024, 3, 10), QTime(9, 15, 0))};
    services::ScriptedPrompter prompter;
};

// ---------------------------------------------------------------------------------------
// The seven formats

TEST_F(FinancialStatements, EachFormatPrintsItsHandComputedColumns)
{
    // The expected column headings of the format that prints captions only.
    const QStringList none;
    const struct Case {
        const char* what;
        qint64 stmt;
        QString format;
        int period;
        qint64 sub1;
        QStringList headings;
        Lines lines;
    } cases[] = {
        {"income, standard",
         0,
         "Laba Rugi: Standar",
         2,
         0,
         {"This Period", "Year to Date"},
         {{"Pendapatan"},
          {"Penjualan", "400.00", "1,400.00"},
          {"Total Pendapatan", "400.00", "1,400.00"},
          {"Biaya"},
          {"Beban", "50.00", "300.00"},
          {"Total Biaya", "50.00", "300.00"},
          {"Laba Bersih", "350.00", "1,100.00"},
          {"Total dari Total", "0.00", "0.00"}}},
        // A revenue credit prints positive on an income-statement format...
        {"income, period 1",
         0,
         "Laba Rugi: Standar",
         1,
         0,
         {"This Period", "Year to Date"},
         {{"Pendapatan"},
          {"Penjualan", "1,000.00", "1,000.00"},
          {"Total Pendapatan", "1,000.00", "1,000.00"},
          {"Biaya"},
          {"Beban", "250.00", "250.00"},
          {"Total Biaya", "250.00", "250.00"},
          {"Laba Bersih", "750.00", "750.00"},
          {"Total dari Total", "0.00", "0.00"}}},
        // ... and as the credit it is on a balance-sheet format.
        {"income, balance format",
         0,
         "Neraca: Standar",
         1,
         0,
         {"Saldo"},
         {{"Pendapatan"},
          {"Penjualan", "(1,000.00)"},
          {"Total Pendapatan", "(1,000.00)"},
          {"Biaya"},
          {"Beban", "250.00"},
          {"Total Biaya", "250.00"},
          {"Laba Bersih", "(750.00)"},
          {"Total dari Total", "0.00"}}},
        // Period 1 compares with period 12 of the year before.
        {"income, period comparison",
         0,
         "Laba Rugi: Perbandingan periode",
         1,
         0,
         {"This Period", "Last Period", "Selisih", "Year to Date"},
         {{"Pendapatan"},
          {"Penjualan", "1,000.00", "300.00", "700.00", "1,000.00"},
          {"Total Pendapatan", "1,000.00", "300.00", "700.00", "1,000.00"},
          {"Biaya"},
          {"Beban", "250.00", "0.00", "250.00", "250.00"},
          {"Total Biaya", "250.00", "0.00", "250.00", "250.00"},
          {"Laba Bersih", "750.00", "300.00", "450.00", "750.00"},
          {"Total dari Total", "0.00", "0.00", "0.00", "0.00"}}},
        {"income, period comparison in period 2",
         0,
         "Laba Rugi: Perbandingan periode",
         2,
         0,
         {"This Period", "Last Period", "Selisih", "Year to Date"},
         {{"Pendapatan"},
          {"Penjualan", "400.00", "1,000.00", "(600.00)", "1,400.00"},
          {"Total Pendapatan", "400.00", "1,000.00", "(600.00)", "1,400.00"},
          {"Biaya"},
          {"Beban", "50.00", "250.00", "(200.00)", "300.00"},
          {"Total Biaya", "50.00", "250.00", "(200.00)", "300.00"},
          {"Laba Bersih", "350.00", "750.00", "(400.00)", "1,100.00"},
          {"Total dari Total", "0.00", "0.00", "0.00", "0.00"}}},
        {"income, year comparison",
         0,
         "Laba Rugi: Perbandingan tahun",
         3,
         0,
         {"This Year", "Last Year", "Variance", "This YTD", "Last YTD", "Selisih"},
         {{"Pendapatan"},
          {"Penjualan", "0.00", "0.00", "0.00", "1,400.00", "0.00", "1,400.00"},
          {"Total Pendapatan", "0.00", "0.00", "0.00", "1,400.00", "0.00", "1,400.00"},
          {"Biaya"},
          {"Beban", "0.00", "100.00", "(100.00)", "300.00", "100.00", "200.00"},
          {"Total Biaya", "0.00", "100.00", "(100.00)", "300.00", "100.00", "200.00"},
          {"Laba Bersih", "0.00", "(100.00)", "100.00", "1,100.00", "(100.00)", "1,200.00"},
          {"Total dari Total", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}}},
        // Budgets change sign with the actuals; the deleted budget is left out.
        {"income, budget comparison",
         0,
         "Laba Rugi: Perbandingan anggaran",
         2,
         0,
         {"Aktual", "Anggaran", "Selisih", "Aktual YTD", "Anggaran YTD", "Selisih"},
         {{"Pendapatan"},
          {"Penjualan", "400.00", "500.00", "(100.00)", "1,400.00", "1,700.00", "(300.00)"},
          {"Total Pendapatan", "400.00", "500.00", "(100.00)", "1,400.00", "1,700.00", "(300.00)"},
          {"Biaya"},
          {"Beban", "50.00", "100.00", "(50.00)", "300.00", "300.00", "0.00"},
          {"Total Biaya", "50.00", "100.00", "(50.00)", "300.00", "300.00", "0.00"},
          {"Laba Bersih", "350.00", "400.00", "(50.00)", "1,100.00", "1,400.00", "(300.00)"},
          {"Total dari Total", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}}},
        {"balance, standard",
         1,
         "Neraca: Standar",
         2,
         0,
         {"Saldo"},
         {{"Harta"},
          {"Kas & Piutang", "2,900.00"},
          {"Aktiva Lain", "0.00"},
          {"Total Harta", "2,900.00"},
          {"Kewajiban dan Modal"},
          {"Hutang", "(600.00)"},
          {"Modal", "(1,200.00)"},
          {"Laba tahun berjalan", "(1,100.00)"},
          {"Total Kewajiban dan Modal", "(2,900.00)"}}},
        {"balance, year comparison",
         1,
         "Neraca: Perbandingan tahun",
         2,
         0,
         {"This Year", "Last Year", "Selisih"},
         {{"Harta"},
          {"Kas & Piutang", "2,900.00", "1,000.00", "1,900.00"},
          {"Aktiva Lain", "0.00", "0.00", "0.00"},
          {"Total Harta", "2,900.00", "1,000.00", "1,900.00"},
          {"Kewajiban dan Modal"},
          {"Hutang", "(600.00)", "0.00", "(600.00)"},
          {"Modal", "(1,200.00)", "(1,000.00)", "(200.00)"},
          {"Laba tahun berjalan", "(1,100.00)", "0.00", "(1,100.00)"},
          {"Total Kewajiban dan Modal", "(2,900.00)", "(1,000.00)", "(1,900.00)"}}},
        {"balance, budget comparison",
         1,
         "Neraca: Perbandingan anggaran",
         2,
         0,
         {"Aktual", "Anggaran", "Selisih"},
         {{"Harta"},
          {"Kas & Piutang", "2,900.00", "1,500.00", "1,400.00"},
          {"Aktiva Lain", "0.00", "0.00", "0.00"},
          {"Total Harta", "2,900.00", "1,500.00", "1,400.00"},
          {"Kewajiban dan Modal"},
          {"Hutang", "(600.00)", "0.00", "(600.00)"},
          {"Modal", "(1,200.00)", "0.00", "(1,200.00)"},
          {"Laba tahun berjalan", "(1,100.00)", "(1,400.00)", "300.00"},
          {"Total Kewajiban dan Modal", "(2,900.00)", "(1,400.00)", "(1,500.00)"}}},
        // Any other format prints the captions only.
        {"unknown format",
         1,
         "Arus Kas",
         2,
         0,
         none,
         {{"Harta"},
          {"Kas & Piutang"},
          {"Aktiva Lain"},
          {"Total Harta"},
          {"Kewajiban dan Modal"},
          {"Hutang"},
          {"Modal"},
          {"Laba tahun berjalan"},
          {"Total Kewajiban dan Modal"}}},
    };
    // Each case renders statement `stmt` for 2024 and compares the headings and every printed
    // line. SCOPED_TRACE names the failing case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const report::Document doc = render(c.stmt, c.format, c.period, 2024, c.sub1);
        EXPECT_EQ(headings(doc), c.headings);
        EXPECT_EQ(printed(doc), c.lines);
        // The period label is zero-padded by hand here, which holds for the single-digit periods
        // used in these cases, for example "Periode: 02/2024".
        EXPECT_TRUE(doc.pages.front().hasText(QString("Periode: 0%1/2024").arg(c.period)));
        // Every case's first page must carry "Maju" as well.
        EXPECT_TRUE(doc.pages.front().hasText("Maju"));
    }
}

// ---------------------------------------------------------------------------------------
// By sub-account

// The amounts of each printed line by its caption.
std::map<QString, std::vector<db::Money>> amountsByCaption(const std::vector<ledger::StmtPrintLine>& lines)
{
    // Keyed by caption, so two lines with the same caption would keep only the last one's amounts.
    std::map<QString, std::vector<db::Money>> out;
    for (const auto& l : lines) out[l.heading] = l.amounts;
    return out;
}

// Each period's expected figures are recomputed from GLHist with SQL restricted to sub-account 2.
// This is then compared with the statement printed for that sub-account, on both the income
// statement and the balance sheet.
TEST_F(FinancialStatements, StatementsBySubAccountAreTheHistoryLinesCarryingIt)
{
    // Gudang's lines on both sides of the closed year, some vouchers mixing in lines without
    // a sub-account or of Toko; the close is run again over what 2023 now holds.
    voucher(2023, 2, {{Cash, 500, 2}, {Capital, -500, 2}});
    // Mixed vouchers follow: the receivable line below is Toko's and one 2024 cash line has no
    // sub-account, so only the Gudang side of those vouchers should count.
    voucher(2023, 6, {{Stock, 200, 2}, {Sales, -200, 2}});
    voucher(2023, 11, {{Expense, 70, 2}, {Cash, -70, 2}});
    voucher(2023, 12, {{Receivables, 45, 1}, {Sales, -45, 2}});
    voucher(2024, 1, {{Cash, 120, 2}, {Sales, -120, 2}});
    voucher(2024, 2, {{Cash, 90}, {Sales, -90, 2}});
    voucher(2024, 3, {{Expense, 30, 2}, {Payables, -30, 2}});
    // Three Gudang lines in March: Equipment (1200) and Other (12) land in Aktiva Lain, and cash
    // falls by 20.
    voucher(2024, 3, {{Equipment, 15, 2}, {Other, 5, 2}, {Cash, -20, 2}});
    post();
    // The close runs a second time so that the 2023 Gudang lines added here reach the
    // carried-forward figures.
    ledger::YearEndClose(*db).carryForward(2023);

    // The lines of Gudang on the accounts numbered `from` to `to` that `when` lets through.
    const auto history = [&](const char* from, const char* to, const QString& when, int year, int period) {
        // Sums the Gudang lines whose account code lies in [from, to] as text and that pass the
        // `when` predicate. The predicate is spliced into the WHERE clause in parentheses so its
        // OR cannot escape.
        auto st = db->prepare(
            ("SELECT SUM(h.Amount) FROM GLHist h INNER JOIN GLAccnt g ON g.GLAccountID = h.GLAccountID\n"
             "WHERE h.SubAccount1ID = 2 AND g.GLAccount >= :From AND g.GLAccount <= :To AND (" +
             when + ")")
                .toStdString());
        st.bind(":From", QString(from)).bind(":To", QString(to));
        // Only the placeholders the predicate actually uses are bound. beforeYear, for instance,
        // has :Y but no :P.
        if (when.contains(":Y")) st.bind(":Y", year);
        if (when.contains(":P")) st.bind(":P", period);
        // SUM over no rows gives NULL, which becomes a zero Money rather than an error.
        return st.step() && !st.isNull(0) ? st.getMoney(0) : db::Money();
    };
    // The four predicates: one period, year to date up to the period, the balance at the period's
    // end across all years, and all years before the given one.
    const QString inPeriod = "h.GLYear = :Y AND h.GLPeriod = :P";
    const QString toPeriod = "h.GLYear = :Y AND h.GLPeriod <= :P";
    const QString balanceAt = "h.GLYear < :Y OR (h.GLYear = :Y AND h.GLPeriod <= :P)";
    const QString beforeYear = "h.GLYear < :Y";

    for (int period = 1; period <= 12; ++period) {
        SCOPED_TRACE(period);
        ledger::StmtPrintOptions o;
        o.glYear = 2024;
        o.glPeriod = period;
        o.subAccountIDs = {2, 0, 0};

        // The income statement: this period and the year to date against last year's.
        o.stmtID = 0;
        o.columnFormat = "Laba Rugi: Perbandingan tahun";
        // Builds the six year-comparison columns: this period, last year's period, their
        // difference, then the two year-to-date totals and their difference. A negative sign flips
        // all six, as revenue prints positive on an income format.
        const auto compared = [&](const char* from, const char* to, int sign) {
            const db::Money tm = history(from, to, inPeriod, 2024, period), lm = history(from, to, inPeriod, 2023, period);
            const db::Money ty = history(from, to, toPeriod, 2024, period), ly = history(from, to, toPeriod, 2023, period);
            std::vector<db::Money> out{tm, lm, tm - lm, ty, ly, ty - ly};
            for (db::Money& m : out) m = sign < 0 ? -m : m;
            return out;
        };
        const auto income = amountsByCaption(ledger::statementPrintLines(app(), o));
        EXPECT_EQ(income.at("Penjualan"), compared("4000", "4999", -1));
        EXPECT_EQ(income.at("Total Pendapatan"), compared("4000", "4999", -1));
        EXPECT_EQ(income.at("Beban"), compared("5000", "5999", 1));
        // Laba Bersih spans 4000–5999 with the revenue sign, so an expense larger than the sales
        // would print negative.
        EXPECT_EQ(income.at("Laba Bersih"), compared("4000", "5999", -1));

        // The balance sheet: balances at the period's end, this year's and last year's; revenue
        // and expense of the years before open in the retained earnings, as the close left them.
        o.stmtID = 1;
        o.columnFormat = "Neraca: Perbandingan tahun";
        // The three balance-sheet columns, computed from a per-year function: 2024, 2023 and 2024
        // minus 2023.
        const auto balances = [&](const std::function<db::Money(int year)>& at) {
            return std::vector<db::Money>{at(2024), at(2023), at(2024) - at(2023)};
        };
        const auto balance = [&](const char* from, const char* to) {
            // from and to are captured by value because the returned closure outlives this call.
            // history and period are captured by reference and stay alive through the loop body.
            return [&, from, to](int year) { return history(from, to, balanceAt, year, period); };
        };
        // Expected Modal: the 3000–3999 balance at the period's end plus all revenue and expense
        // of years before `year`.
        const auto equity = [&](int year) {
            return history("3000", "3999", balanceAt, year, period) + history("4000", "5999", beforeYear, year, period);
        };
        // Expected "Laba tahun berjalan": revenue and expense of the year up to the period only.
        const auto result = [&](int year) { return history("4000", "5999", toPeriod, year, period); };
        const auto sheet = amountsByCaption(ledger::statementPrintLines(app(), o));
        EXPECT_EQ(sheet.at("Kas & Piutang"), balances(balance("1100", "1199")));
        // Aktiva Lain has two ranges, the single account 12 and 1200–1299, so its expectation adds
        // both.
        EXPECT_EQ(sheet.at("Aktiva Lain"), balances([&](int y) { return balance("12", "12")(y) + balance("1200", "1299")(y); }));
        EXPECT_EQ(sheet.at("Hutang"), balances(balance("2000", "2999")));
        EXPECT_EQ(sheet.at("Modal"), balances(equity));
        EXPECT_EQ(sheet.at("Laba tahun berjalan"), balances(result));
        // The total is built from its three members' expectations, which also checks that the
        // statement adds "Laba tahun berjalan" into the total.
        EXPECT_EQ(sheet.at("Total Kewajiban dan Modal"), balances([&](int y) {
                      return balance("2000", "2999")(y) + equity(y) + result(y);
                  }));
    }
    // Spot figures, so the SQL above cannot agree with a statement of nothing: Gudang's cash
    // in March 2024 is 500 - 70 + 120 - 20, its equity the capital and 2023's result.
    {
        // A standard balance sheet for Gudang at March 2024, compared with literal numbers.
        ledger::StmtPrintOptions o;
        o.glYear = 2024;
        o.glPeriod = 3;
        o.subAccountIDs = {2, 0, 0};
        o.stmtID = 1;
        o.columnFormat = "Neraca: Standar";
        const auto sheet = amountsByCaption(ledger::statementPrintLines(app(), o));
        // Kas & Piutang spans 1100–1199, so Gudang's 200 of stock is included: 500 − 70 + 200 +
        // 120 − 20 = 730.
        EXPECT_EQ(sheet.at("Kas & Piutang"), std::vector<db::Money>{ledger_test::money(730)});
        // Capital −500, plus 2023's Gudang result of −200 + 70 − 45 = −175, gives −675.
        EXPECT_EQ(sheet.at("Modal"), std::vector<db::Money>{ledger_test::money(-500 - 200 + 70 - 45)});
        // Gudang's 2024 result to March: sales −120 and −90, expense +30, giving −180.
        EXPECT_EQ(sheet.at("Laba tahun berjalan"), std::vector<db::Money>{ledger_test::money(-120 - 90 + 30)});
    }
}

TEST_F(FinancialStatements, AStatementByASubAccountEveryLineCarriesIsTheStatementWithout)
{
    // With every history line moved to Gudang, filtering by Gudang must reproduce the unfiltered
    // statement exactly.
    exec("UPDATE GLHist SET SubAccount1ID = 2");
    for (const char* format : {"Laba Rugi: Standar", "Laba Rugi: Perbandingan periode", "Laba Rugi: Perbandingan tahun",
                               "Neraca: Standar", "Neraca: Perbandingan tahun"})
        for (qint64 stmt : {0, 1})
            for (int period = 1; period <= 12; ++period) {
                // The trace names format, statement and period, since 5 × 2 × 12 combinations run
                // in one test.
                SCOPED_TRACE(std::string(format) + " " + std::to_string(stmt) + " " + std::to_string(period));
                ledger::StmtPrintOptions o;
                o.stmtID = stmt;
                o.glYear = 2024;
                o.glPeriod = period;
                o.columnFormat = format;
                const auto whole = amountsByCaption(ledger::statementPrintLines(app(), o));
                // Same options as `whole`, with only the first sub-account slot set.
                o.subAccountIDs = {2, 0, 0};
                EXPECT_EQ(amountsByCaption(ledger::statementPrintLines(app(), o)), whole);
                // Lines of no chosen sub-account count nowhere.
                o.subAccountIDs = {2, 1, 0};
                for (const auto& [caption, amounts] : amountsByCaption(ledger::statementPrintLines(app(), o)))
                    for (db::Money m : amounts) EXPECT_EQ(m, db::Money()) << caption.toStdString();
            }
}

TEST_F(FinancialStatements, ByASubAccountThePrintNamesItAndTheBudgetIsItsRows)
{
    // Toko's own sales budget: Amount1 and Amount2 print as 900.00 and 300.00.
    exec("INSERT INTO GLBudget (GLAccountID, SubAccount1ID, GLYear, ActualBudget, Amount1, Amount2) VALUES "
         "(9, 1, 2024, 'B', -9000000, -3000000)");
    // Toko's sales, 400 in February; its live budget only (the deleted one is of an expense).
    const report::Document doc = render(0, "Laba Rugi: Perbandingan anggaran", 2, 2024, 1);
    EXPECT_EQ(printed(doc).at(1), QStringList({"Penjualan", "400.00", "300.00", "100.00", "400.00", "1,200.00",
                                               "(800.00)"}));
    // Toko's Beban is only the 250 of January. Its one budget row is deleted, so every budget
    // column is 0.00.
    EXPECT_EQ(printed(doc).at(4), QStringList({"Beban", "0.00", "0.00", "0.00", "250.00", "0.00", "250.00"}));
    // The chosen sub-account's name is printed under the title.
    EXPECT_EQ(doc.pages.front().texts("lblSubaccounts"), QStringList({"Toko"}));
}

TEST_F(FinancialStatements, LinesAreLaidOutByTheirType)
{
    // The year comparison gives three amount columns per line, which sets the rule count below.
    const report::Document doc = render(1, "Neraca: Perbandingan tahun", 2, 2024);
    std::map<QString, const report::PageItem*> captions;
    int rules = 0;
    for (const auto& item : doc.pages.front().items) {
        if (item.name == "LineHeading") captions[item.text] = &item;
        if (item.name.startsWith("Rule")) ++rules;
    }
    // Headings at 12, details at 36, totals at 24 (from the page's margin).
    const double margin = captions.at("Harta")->rect.left() - 12;
    EXPECT_TRUE(captions.at("Harta")->font.bold);
    EXPECT_FALSE(captions.at("Hutang")->font.bold);
    // Details sit 36 units in and totals 24, as measured from the recovered margin.
    EXPECT_EQ(captions.at("Hutang")->rect.left() - margin, 36);
    EXPECT_EQ(captions.at("Total Harta")->rect.left() - margin, 24);
    // A rule above each printed amount of the two total lines.
    EXPECT_EQ(rules, 2 * 3);
    // Exactly one "Printed at" stamp and a "Page 1" number on a one-page statement.
    EXPECT_EQ(doc.pages.front().allTexts().filter("Printed at").size(), 1);
    EXPECT_EQ(doc.pages.front().texts("pageNo"), QStringList({"Page 1"}));
}

TEST_F(FinancialStatements, ACaptionWiderThanItsColumnWrapsAndPushesTheNextLineDown)
{
    // Forty characters, the most a caption holds, of the widest letters.
    const char* longCaption = "WWWWWWW WWWWWWW WWWWWWW WWWWWWW WWWWWWWW";
    // Two detail lines on the single account 1100, so both print the period-2 cash of 2,000.00.
    statement(3, "Panjang", "Neraca: Standar",
              {{1, "Detail", longCaption}, {2, "Detail", "Kas"}}, {{1, "1100", ""}, {2, "1100", ""}}, {});
    const report::Document doc = render(3, "Neraca: Standar", 2, 2024);
    std::map<QString, const report::PageItem*> items;
    for (const auto& item : doc.pages.front().items)
        if (item.name == "LineHeading") items[item.text] = &item;
    const report::PageItem* wrapped = items.at(longCaption);
    // The wrapped caption's box is taller than a one-line caption's box.
    EXPECT_GT(wrapped->rect.height(), items.at("Kas")->rect.height());
    // The next line starts at or below the wrapped caption's bottom, so the two do not overlap.
    EXPECT_GE(items.at("Kas")->rect.top(), wrapped->rect.bottom());
    EXPECT_EQ(printed(doc), Lines({{longCaption, "2,000.00"}, {"Kas", "2,000.00"}}));
}

TEST_F(FinancialStatements, FullFiguresSideBySideKeepAGapBetweenTheirColumns)
{
    // A budget above the actual in both the period and the year to date: every column holds a
    // figure of its full width.
    exec("INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES (12, '6100', 'Gaji', 4)");
    // 720,000,000.00 of salary in February, paid from cash.
    voucher(2024, 2, {{12, 720000000}, {Cash, -720000000}});
    post();
    // Only Amount2 is set, so the period budget and the year-to-date budget are the same
    // 851,030,938.52.
    exec("INSERT INTO GLBudget (GLAccountID, GLYear, ActualBudget, Amount2) VALUES (12, 2024, 'B', 8510309385200)");
    statement(3, "Gaji", "Laba Rugi: Perbandingan anggaran", {{1, "Detail", "Gaji"}}, {{1, "6100", ""}}, {});
    const report::Document doc = render(3, "Laba Rugi: Perbandingan anggaran", 2, 2024);
    // ASSERT, because the width check below depends on these exact strings being the printed
    // figures.
    ASSERT_EQ(printed(doc), Lines({{"Gaji", "720,000,000.00", "851,030,938.52", "(131,030,938.52)", "720,000,000.00",
                                    "851,030,938.52", "(131,030,938.52)"}}));
    // Where each figure's ink begins and ends, in report units.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(report::kUnitsPerInch / 0.0254));
    device.setDotsPerMeterY(qRound(report::kUnitsPerInch / 0.0254));
    std::vector<std::pair<double, double>> spans;
    double captionRight = 0;
    for (const auto& item : doc.pages.front().items) {
        if (item.name == "LineHeading") captionRight = item.rect.right();
        if (!item.name.startsWith("Column")) continue;
        const double width = QFontMetricsF(report::qtFont(item.font), &device).horizontalAdvance(item.text);
        // Amounts are right-aligned, so a figure's ink runs from its box's right edge minus its
        // text width up to that right edge.
        spans.push_back({item.rect.right() - width, item.rect.right()});
    }
    ASSERT_EQ(spans.size(), 6u);
    // The caption must end before the first figure begins.
    EXPECT_LT(captionRight, spans.front().first);
    for (size_t i = 1; i < spans.size(); ++i)
        EXPECT_GE(spans[i].first - spans[i - 1].second, 5.0) << i;
}

TEST_F(FinancialStatements, ALongStatementRepeatsItsColumnHeadingsButNotItsTitle)
{
    std::vector<LineDef> lines;
    // All 90 strings are built before any c_str() is taken, so the vector does not reallocate
    // under the pointers stored in `lines`.
    std::vector<std::string> captions;
    for (int i = 1; i <= 90; ++i) captions.push_back("Baris " + std::to_string(i));
    for (int i = 1; i <= 90; ++i) lines.push_back({i, "Detail", captions[i - 1].c_str()});
    statement(3, "Panjang", "Neraca: Standar", lines, {{1, "1100", ""}}, {});
    const report::Document doc = render(3, "Neraca: Standar", 2, 2024);
    ASSERT_GE(doc.pageCount(), 2);
    EXPECT_EQ(printed(doc).size(), 90u);
    EXPECT_EQ(printed(doc).front(), QStringList({"Baris 1", "2,000.00"}));
    for (const report::Page& page : doc.pages) {
        // Every page carries the column heading and its own page number.
        EXPECT_EQ(page.texts("Heading1"), QStringList({"Saldo"})) << page.number;
        EXPECT_EQ(page.texts("pageNo"), QStringList({QString("Page %1").arg(page.number)}));
        // The period label is on the first page only.
        EXPECT_EQ(page.texts("lblPeriod").size(), page.number == 1 ? 1 : 0) << page.number;
    }
}

TEST_F(FinancialStatements, BalanceSheetBalancesAndNetIncomeIsTheTrialBalanceResult)
{
    // Checked for every period of 2024, including the months after February that have no postings.
    for (int period = 1; period <= 12; ++period) {
        SCOPED_TRACE(period);
        ledger::StmtPrintOptions o;
        o.glYear = 2024;
        o.glPeriod = period;
        o.stmtID = 1;
        o.columnFormat = "Neraca: Standar";
        const auto balance = ledger::statementPrintLines(app(), o);
        const auto amount = [](const std::vector<ledger::StmtPrintLine>& lines, const char* caption) {
            for (const auto& l : lines)
                if (l.heading == caption) return l.amounts.at(0);
            ADD_FAILURE() << caption;
            return db::Money();
        };
        // Liabilities and equity print as credits, so the two totals cancel exactly when the sheet
        // balances.
        EXPECT_EQ(amount(balance, "Total Harta") + amount(balance, "Total Kewajiban dan Modal"), db::Money());
        // A nonzero asset total keeps two empty totals from passing the check above.
        EXPECT_NE(amount(balance, "Total Harta"), db::Money());

        o.stmtID = 0;
        o.columnFormat = "Laba Rugi: Standar";
        const auto income = ledger::statementPrintLines(app(), o);
        // The trial balance for the same period. Only rows whose type name is "Pendapatan" or
        // "Biaya" make up the result.
        const auto tb = ledger::trialBalanceLines(app(), period, 2024);
        db::Money result;
        for (tb->first(); !tb->eof(); tb->next()) {
            const QString type = tb->value(QStringLiteral("AccountTypeName")).toString();
            if (type == "Pendapatan" || type == "Biaya")
                result += tb->value(QStringLiteral("ActualBalance")).value<db::Money>();
        }
        const auto net =
            std::find_if(income.begin(), income.end(), [](const auto& l) { return l.heading == "Laba Bersih"; });
        ASSERT_NE(net, income.end());
        // amounts.at(1) is the Year to Date column of the standard income format. It prints
        // revenue positive, the opposite sign of the trial balance sum.
        EXPECT_EQ(net->amounts.at(1), -result);
    }
}

TEST_F(FinancialStatements, StatementExportedToPdfShowsItsLines)
{
    const QString pdf = dir.path() + "/neraca.pdf";
    // The budget comparison at period 2, whose liability and equity total is (2,900.00) with a
    // variance of (1,500.00).
    report::exportPdf(render(1, "Neraca: Perbandingan anggaran", 2, 2024), pdf);
    QProcess text;
    // pdftotext must be on the PATH. "-layout" keeps each line's columns together, and "-" sends
    // the text to standard output.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* e : {"Neraca", "Maju", "Periode: 02/2024", "Aktual", "Anggaran", "Total Kewajiban dan Modal",
                          "(2,900.00)", "(1,500.00)"})
        EXPECT_TRUE(out.contains(e)) << e << "\n" << out.toStdString();
}

// ---------------------------------------------------------------------------------------
// Validation

TEST_F(FinancialStatements, ValidationListsUncoveredDoublyCoveredAndWrongTypes)
{
    // Formats each account as "code name type" so whole lists compare in one expectation.
    const auto accounts = [](const std::vector<ledger::ValidationAccount>& list) {
        QStringList out;
        for (const auto& a : list) out << a.account + " " + a.name + " " + a.typeName;
        return out;
    };
    // As defined, both statements are clean; the deleted expense account is covered.
    for (qint64 stmt : {0, 1}) {
        const auto v = ledger::validateStatement(app(), stmt, 2024);
        EXPECT_TRUE(v.valid) << stmt;
        EXPECT_TRUE(v.missing.empty() && v.moreThanOnce.empty() && v.wrongType.empty()) << stmt;
    }
    EXPECT_EQ(ledger::validateStatement(app(), 0, 2024).statementType, "Laba Rugi");
    EXPECT_EQ(ledger::validateStatement(app(), 1, 2024).statementType, "Neraca");

    // A new expense account outside the ranges, an account in two ranges, cash ranges on the
    // income statement.
    exec(
        "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES (20, '6100', 'Beban Lain', 4), "
        "(21, '7100', 'Aset Lain', 1)");
    addRange(0, 2, "5100", "");
    // Asset accounts on an expense line of the income statement appear in the wrong-type list.
    addRange(0, 5, "1100", "1199");
    const auto income = ledger::validateStatement(app(), 0, 2024);
    EXPECT_FALSE(income.valid);
    // Only the expense account is missing here. The asset 7100 is not expected on the income
    // statement.
    EXPECT_EQ(accounts(income.missing), QStringList({"6100 Beban Lain Biaya"}));
    EXPECT_EQ(accounts(income.moreThanOnce), QStringList({"5100 Beban Biaya"}));
    EXPECT_EQ(accounts(income.wrongType),
              QStringList({"1100 Kas Harta", "1150 Piutang Harta", "1199 Persediaan Harta"}));

    // On a balance sheet every account belongs somewhere; types are not checked.
    const auto balance = ledger::validateStatement(app(), 1, 2024);
    // Both new accounts are missing from the balance sheet, whatever their type.
    EXPECT_EQ(accounts(balance.missing), QStringList({"6100 Beban Lain Biaya", "7100 Aset Lain Harta"}));
    EXPECT_TRUE(balance.wrongType.empty());

    // A deleted account left out is listed, marked, and does not fail the check.
    exec("DELETE FROM FStmtLAc WHERE StmtID = 1 AND Seq = 8");
    addRange(1, 8, "4000", "5899");
    // The two accounts added above are removed so that only the deleted account can be missing.
    exec("DELETE FROM GLAccnt WHERE GLAccountID IN (20, 21)");
    const auto withDeleted = ledger::validateStatement(app(), 1, 2024);
    EXPECT_TRUE(withDeleted.valid);
    // A deleted account gets "(dihapus)" after its name and the deleted flag.
    EXPECT_EQ(accounts(withDeleted.missing), QStringList({"5900 Beban Lama (dihapus) Biaya"}));
    EXPECT_TRUE(withDeleted.missing.front().deleted);

    // One that still has a balance in the year fails the check; in a year where it has none
    // (the stock was bought in 2024) it passes.
    exec("UPDATE GLAccnt SET DeletedAt = '2024-03-01 00:00:00' WHERE GLAccountID = 3");
    exec("DELETE FROM FStmtLAc WHERE StmtID = 1 AND Seq = 2");
    addRange(1, 2, "1100", "1150");
    const auto withBalance = ledger::validateStatement(app(), 1, 2024);
    EXPECT_FALSE(withBalance.valid);
    EXPECT_EQ(accounts(withBalance.missing),
              QStringList({"1199 Persediaan (dihapus) Harta", "5900 Beban Lama (dihapus) Biaya"}));
    // In 2023 stock has no lines, so the same definitions pass.
    EXPECT_TRUE(ledger::validateStatement(app(), 1, 2023).valid);
}

TEST_F(FinancialStatements, ValidationDialogShowsTheThreeLists)
{
    exec("INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES (20, '6100', 'Beban Lain', 4)");
    // Statement ID 0 is set on the dialog before Validate().
    TfrmFStmtValidation dialog(app());
    dialog.StmtID = 0;
    // Validate() fills the three grids and sets valid and StatementType, which the checks below
    // read.
    dialog.Validate();
    EXPECT_FALSE(dialog.valid);
    EXPECT_EQ(dialog.windowTitle(), "Validasi laporan keuangan: Laba Rugi");
    EXPECT_EQ(dialog.StatementType, "Laba Rugi");
    // The single missing account is the new 6100. Column 0 holds its code and column 2 its type
    // name.
    ASSERT_EQ(dialog.grdMissing->rowCount(), 1);
    EXPECT_EQ(dialog.grdMissing->item(0, 0)->text(), "6100");
    EXPECT_EQ(dialog.grdMissing->item(0, 2)->text(), "Biaya");
    EXPECT_EQ(dialog.grdMoreThanOnce->rowCount(), 0);
    // Checks the first column caption of the wrong-type grid.
    EXPECT_EQ(dialog.grdAccountType->horizontalHeaderItem(0)->text(), "Kode Akun");
}

// ---------------------------------------------------------------------------------------
// The wizard's statement entries

// The wizard on its options page for one of its reports, period 2 of 2024.
class StatementWizard : public FinancialStatements {
public:
    // What the cases below do to the company.
    using FinancialStatements::exec;
    using FinancialStatements::post;
    using FinancialStatements::scalar;
    using FinancialStatements::voucher;

protected:
    void SetUp() override
    {
        // Runs the company set-up first, then registers the report windows so the wizard can be
        // created through the registry.
        FinancialStatements::SetUp();
        ledger::registerReportWindows();
        // findOrCreate either reuses or makes the window named "frmGLReports". TearDown deletes
        // it, so each test starts on a fresh wizard.
        wizard = ui::WindowRegistry::instance().findOrCreate<TfrmGLReports>("frmGLReports");
        ASSERT_TRUE(wizard);
        wizard->show();
    }
    // Selects a report, moves to its options page with Next and picks the format. The period and
    // year are static members of TfrmGLReports, set last, before the print.
    void choose(TfrmGLReports::ReportIndex report, const QString& format)
    {
        // The row index is the ReportIndex value, so the enumerators must match the list's order.
        wizard->lboReports->setCurrentRow(report);
        wizard->btnNext->click();
        wizard->cboColumnFormat->setCurrentText(format);
        TfrmGLReports::GLPeriod = 2;
        TfrmGLReports::GLYear = 2024;
    }
    static const report::Document* previewed()
    {
        // Returns the first visible preview among the top-level widgets, or null when nothing has
        // been printed.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TfrmPreview*>(w); p && p->isVisible()) return &p->document();
        return nullptr;
    }

public:
    // The first amount printed on the line of that caption; empty when there is no such line.
    static QString amountOf(const report::Document& doc, const QString& caption)
    {
        for (const QStringList& line : printed(doc))
            if (line.front() == caption) return line.value(1);
        return {};
    }

protected:
    TfrmGLReports* wizard = nullptr;
};

// One wizard scenario: the report and format chosen, a change made to the company beforehand,
// whether the validation dialog appears, and checks on the printed document.
struct WizardCase {
    const char* name;
    TfrmGLReports::ReportIndex report;
    const char* format;
    std::function<void(StatementWizard&)> before;  // what the user did since the last print
    bool dialog;                                   // the validation stops the print
    std::function<void(StatementWizard&, const report::Document&)> check;
};

// gtest calls this overload to print a case, so failure messages show the case's name instead of
// its bytes.
void PrintTo(const WizardCase& c, std::ostream* os) { *os << c.name; }

// Parameterised over WizardCase, with the wizard already shown on its first page.
class StandardStatementPrint : public StatementWizard, public ::testing::WithParamInterface<WizardCase> {};

// The standard statements are rebuilt from the chart before they are checked, so a statement
// printed without a word is a whole one.
TEST_P(StandardStatementPrint, PrintsAWholeStatementOrStopsAtTheValidation)
{
    const WizardCase& c = GetParam();
    // The case's change is made before choose(), so it is in the company when the wizard prints.
    c.before(*this);
    choose(c.report, c.format);
    if (c.dialog) {
        // Batal prints nothing and stays on the options; OK prints anyway.
        for (bool ok : {false, true}) {
            // A new script for each pass. It waits for the validation dialog, checks its list,
            // then presses the chosen button.
            testing_support::ModalScript script;
            script.then<TfrmFStmtValidation>("frmFStmtValidation", [ok](TfrmFStmtValidation& d) {
                // The deleted account without amounts is listed too, but did not fail the check.
                ASSERT_EQ(d.grdMissing->rowCount(), 2);
                EXPECT_EQ(d.grdMissing->item(0, 1)->text(), "Persediaan (dihapus)");
                EXPECT_EQ(d.grdMissing->item(1, 1)->text(), "Beban Lama (dihapus)");
                (ok ? d.btnOK : d.btnCancel)->click();
            });
            // Next starts the print, which here stops at the modal validation dialog the script
            // handles.
            wizard->btnNext->click();
            // done() confirms the dialog actually appeared and was handled.
            EXPECT_TRUE(script.done());
            EXPECT_EQ(previewed() != nullptr, ok);
            // After Batal the wizard stays on its options page. After OK it leaves it, and the
            // preview is shown.
            EXPECT_EQ(wizard->PanelOptions->isVisible(), !ok);
        }
    } else {
        // The script is created before Next so that a dialog nobody expects is caught.
        testing_support::ModalScript none;  // rejects a dialog nobody expects
        wizard->btnNext->click();
        // Fails if a modal dialog appeared during the print.
        EXPECT_FALSE(none.stalled());
    }
    ASSERT_TRUE(previewed());
    // After a print, the wizard is back on its report list.
    EXPECT_TRUE(wizard->PanelReports->isVisible());
    c.check(*this, *previewed());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StandardStatementPrint,
    ::testing::Values(
        // A new account with a balance since the statements were first printed: it is in the
        // rebuilt balance sheet, which balances.
        WizardCase{"AccountAddedAfterTheFirstPrint", TfrmGLReports::BalanceSheet, "Neraca: Standar",
                   [](StatementWizard& t) {
                       // Account 1300 lies outside the fixture's asset ranges, so it appears only
                       // if the statement is rebuilt from the chart.
                       t.exec(
                           "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, RetainedEarnings) "
                           "VALUES (20, '1300', 'Deposito', 1, 0)");
                       // 700 into the new account against Payables, so both sides grow by the same
                       // amount.
                       t.voucher(2024, 2, {{20, 700}, {Payables, -700}});
                       t.post();
                   },
                   false,
                   [](StatementWizard& t, const report::Document& doc) {
                       EXPECT_EQ(t.amountOf(doc, "Deposito"), "700.00");
                       // The rebuilt balance sheet: 2,900.00 + 700.00 = 3,600.00 of assets, with
                       // the mirror total on the other side.
                       EXPECT_EQ(t.amountOf(doc, "Total Harta"), "3,600.00");
                       // The rebuilt statement's own caption is checked here, not the fixture's.
                       EXPECT_EQ(t.amountOf(doc, "Total Kewajiban & Modal"), "(3,600.00)");
                   }},
        // A deleted account that still has a balance in the year fails the check; the deleted
        // account without any amount (5900) does not.
        WizardCase{"DeletedAccountWithABalance", TfrmGLReports::BalanceSheet, "Neraca: Standar",
                   [](StatementWizard& t) {
                       // Stock is deleted while it holds 600 in 2024, which fails the check.
                       t.exec("UPDATE GLAccnt SET DeletedAt = '2024-03-01 00:00:00' WHERE GLAccountID = 3");
                   },
                   true,
                   [](StatementWizard& t, const report::Document& doc) {
                       EXPECT_EQ(t.amountOf(doc, "Persediaan"), "");
                       // After OK, stock has no line in the rebuilt sheet, so the assets are
                       // 2,900.00 − 600.00 = 2,300.00.
                       EXPECT_EQ(t.amountOf(doc, "Total Harta"), "2,300.00");
                   }},
        // A user's first statement takes 2; "Laba Rugi" still prints the income statement.
        WizardCase{"UserStatementSavedFirst", TfrmGLReports::IncomeStatement, "Laba Rugi: Standar",
                   [](StatementWizard&) {
                       ledger::FStmtStatement own;
                       own.title = "Kas";
                       own.columnFormat = "Neraca: Standar";
                       // A one-line statement of its own, on cash, in a balance-sheet format.
                       own.lines = {{1, 1, "Kas", ledger::FStmtLineType::Detail, {{"1100", ""}}, {}}};
                       // The ID returned must be 2, the first after the two standard statements.
                       EXPECT_EQ(ledger::saveFStmt(*core::Session::current().database(), own), 2);
                   },
                   false,
                   [](StatementWizard& t, const report::Document& doc) {
                       EXPECT_TRUE(doc.pages.front().hasText("Laba Rugi"));
                       // The income statement is printed, not the user's statement, so no line is
                       // captioned "Kas".
                       EXPECT_EQ(t.amountOf(doc, "Kas"), "");
                       // Revenue for period 2 is the 400.00 of February sales.
                       EXPECT_EQ(t.amountOf(doc, "Total Pendapatan"), "400.00");
                       // The user's statement is still stored after the standard statement is
                       // rebuilt.
                       EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM FStmt WHERE StmtID = 2 AND StmtTitle = 'Kas'"), 1);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatementWizard, TheChosenFormatIsOfferedAgainAndUncheckedTheStoredStatementPrintsAsItIs)
{
    // The user's own caption on the standard statement.
    exec("UPDATE FStmtLin SET LineHeading = 'Penjualan Bersih' WHERE StmtID = 0 AND Seq = 2");
    // The standard format at first; the one chosen is offered the next time.
    wizard->lboReports->setCurrentRow(TfrmGLReports::IncomeStatement);
    wizard->btnNext->click();
    // The income statement offers four formats, with the standard one selected the first time.
    EXPECT_EQ(wizard->cboColumnFormat->count(), 4);
    EXPECT_EQ(wizard->cboColumnFormat->currentText(), "Laba Rugi: Standar");
    wizard->cboColumnFormat->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt sends only on user interaction. It is
    // emitted by hand so the wizard records the choice.
    emit wizard->cboColumnFormat->activated(2);
    const QString chosen = wizard->cboColumnFormat->currentText();
    // Two Backs return to the report list: one to the statement list page, one more to the
    // reports.
    wizard->btnBack->click();
    wizard->btnBack->click();
    wizard->lboReports->setCurrentRow(TfrmGLReports::BalanceSheet);
    wizard->btnNext->click();
    // The balance sheet still opens on its own standard format, so the remembered choice is kept
    // per report.
    EXPECT_EQ(wizard->cboColumnFormat->currentText(), "Neraca: Standar");
    wizard->btnBack->click();
    wizard->lboReports->setCurrentRow(TfrmGLReports::IncomeStatement);
    wizard->btnNext->click();
    EXPECT_EQ(wizard->cboColumnFormat->currentText(), chosen);
    // Only going back and forth has happened, so nothing has been printed.
    EXPECT_FALSE(previewed());
    wizard->btnBack->click();
    wizard->btnBack->click();

    // Unticked, nothing is rebuilt or checked; the chosen sub-accounts are named under the title.
    choose(TfrmGLReports::IncomeStatement, "Laba Rugi: Standar");
    // With validation unticked, the stored statement is printed without being rebuilt or checked.
    wizard->chkValidate->setChecked(false);
    // Selects Toko in the first sub-account combo by its text.
    wizard->cboSubAccount[0]->setCurrentIndex(wizard->cboSubAccount[0]->findText("Toko"));
    wizard->btnNext->click();
    ASSERT_TRUE(previewed());
    EXPECT_EQ(previewed()->pages.front().texts("lblSubaccounts"), QStringList({"Toko"}));
    // The hand-edited caption prints, so the statement was not rebuilt from the chart.
    EXPECT_EQ(printed(*previewed()).at(1).front(), "Penjualan Bersih");
    // The edited row is still stored once.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FStmtLin WHERE StmtID = 0 AND LineHeading = 'Penjualan Bersih'"), 1);
}

TEST_F(FinancialStatements, WizardPrintsAStatementChosenFromTheListInItsOwnFormat)
{
    // A statement of the user's own, designed with the year comparison of a balance sheet.
    statement(2, "Kas Ringkas", "Neraca: Perbandingan tahun", {{1, "Detail", "Kas"}}, {{1, "1100", ""}}, {});
    ledger::registerReportWindows();
    auto* wizard = ui::WindowRegistry::instance().findOrCreate<TfrmGLReports>("frmGLReports");
    wizard->show();
    wizard->lboReports->setCurrentRow(TfrmGLReports::IncomeStatement);
    wizard->btnNext->click();
    // One Back from the options page shows the statement list, where a stored statement can be
    // chosen.
    wizard->btnBack->click();
    ASSERT_TRUE(wizard->PanelStmts->isVisible());
    // refresh(2) puts statement 2 in the list selection, so Next opens its options.
    wizard->PanelStmts->refresh(2);
    wizard->btnNext->click();
    EXPECT_EQ(wizard->lblReportTitle->text(), "Kas Ringkas");
    // The options page takes the chosen statement's title and its stored format.
    EXPECT_EQ(wizard->cboColumnFormat->currentText(), "Neraca: Perbandingan tahun");
    wizard->chkValidate->setChecked(false);
    TfrmGLReports::GLPeriod = 2;
    TfrmGLReports::GLYear = 2024;
    wizard->btnNext->click();
    const TfrmPreview* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfrmPreview*>(w); p && p->isVisible()) preview = p;
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->document().pages.front().hasText("Kas Ringkas"));
    // Kas alone: 2,000.00 this year, 1,000.00 at the same time last year.
    EXPECT_EQ(printed(preview->document()), Lines({{"Kas", "2,000.00", "1,000.00", "1,000.00"}}));
}

TEST_F(FinancialStatements, FirstPrintCreatesTheStandardStatementWhichValidatesClean)
{
    // The income statement is removed table by table, with totals and ranges before lines and
    // lines before the header row.
    exec("DELETE FROM FStmtLTo WHERE StmtID = 0");
    exec("DELETE FROM FStmtLAc WHERE StmtID = 0");
    exec("DELETE FROM FStmtLin WHERE StmtID = 0");
    exec("DELETE FROM FStmt WHERE StmtID = 0");
    // A control row with 2 as the next ID. ID 0 stays free for the standard statement the first
    // print creates.
    exec("INSERT INTO FStmtCtl (NextStmtID) VALUES (2)");
    ledger::registerReportWindows();
    auto* wizard = ui::WindowRegistry::instance().findOrCreate<TfrmGLReports>("frmGLReports");
    wizard->show();
    wizard->lboReports->setCurrentRow(TfrmGLReports::IncomeStatement);
    wizard->btnNext->click();
    wizard->cboColumnFormat->setCurrentText("Laba Rugi: Perbandingan periode");
    TfrmGLReports::GLPeriod = 2;
    TfrmGLReports::GLYear = 2024;
    // No validation dialog: the new statement covers the chart; the deleted account it left
    // out is only listed.
    wizard->btnNext->click();
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM FStmt WHERE StmtID = 0 AND ColumnFormat = 'Laba Rugi: Perbandingan periode'"), 1);
    const ledger::StmtValidation v = ledger::validateStatement(app(), 0, 2024);
    EXPECT_TRUE(v.valid);
    ASSERT_EQ(v.missing.size(), 1u);
    // The one missing account is the deleted 5900, which is listed but does not fail the check.
    EXPECT_TRUE(v.missing.front().deleted);
    // The balance sheet built the same way: revenue in the year's result is no wrong type.
    ledger::autoCreateFStmt(app(), ledger::FStmtKind::BalanceSheet, "Neraca: Standar");
    const ledger::StmtValidation balance = ledger::validateStatement(app(), 1, 2024);
    EXPECT_TRUE(balance.valid);
    // The rebuilt balance sheet puts revenue and expense in the year's result, and validation
    // reports no wrong types and no account twice.
    EXPECT_TRUE(balance.wrongType.empty() && balance.moreThanOnce.empty());
    bool shown = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfrmPreview*>(w); p && p->isVisible())
            shown = p->document().pages.front().hasText("Last Period");
    EXPECT_TRUE(shown);
}

}  // namespace
