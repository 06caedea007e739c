// The ledger reports wizard, the trial balance, the general ledger report and the year-end
// close, on one company file: vouchers in two years, sub-accounts on some lines, one
// auto-reversed from period 12, budgets for some combinations, all posted.
#include <QApplication>
#include <QProgressBar>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>

#include <algorithm>
#include <map>
#include <set>

#include "core/BS1Form.h"
#include "core/CompanyForm.h"
#include "core/ModalScript.h"
#include "core/PeriodReaders.h"
#include "core/Session.h"
#include "ledger/GLReportsForm.h"
#include "ledger/GeneralLedgerReport.h"
#include "ledger/JVsForm.h"
#include "ledger/JVsPostForm.h"
#include "ledger/JournalPosting.h"
#include "ledger/LedgerModule.h"
#include "ledger/TrialBalanceReport.h"
#include "ledger/YearEndClose.h"
#include "ledger/YearEndForm.h"
#include "ledger/LedgerFixture.h"
#include "platform/report/Export.h"
#include "platform/report/PreviewForm.h"
#include "platform/services/AppPaths.h"
#include "platform/db/Clock.h"
#include "platform/services/Prompter.h"
#include "platform/ui/Formats.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestDoubles.h"

namespace {

using ledger_test::money;

// Account ids as inserted into GLAccnt in SetUp; only Retained has RetainedEarnings = 1, and
// Capital shares its account type 5.
enum Account : int64_t { Cash = 1, Payables = 2, Sales = 3, Expense = 4, Retained = 5, Capital = 6 };

// Each test starts from a ledger file with six accounts, one sub-account at each of three levels,
// six vouchers in 2024 and 2025, all posted, and three budget rows, opened as the program would
// open it.
class LedgerReports : public ledger_test::LedgerFile {
protected:
    void SetUp() override
    {
        LedgerFile::SetUp();
        exec("INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, RetainedEarnings) VALUES "
             "(1, '1100', 'Kas', 1, 0), (2, '2100', 'Hutang', 2, 0), (3, '4100', 'Penjualan', 3, 0), "
             "(4, '5100', 'Beban', 4, 0), (5, '3200', 'Laba Ditahan', 5, 1), (6, '3100', 'Modal', 5, 0)");
        exec("INSERT INTO GLAcSub1 (SubAccountID, SubAccount, SubAccountName) VALUES (1, 'A', 'Toko')");
        exec("INSERT INTO GLAcSub2 (SubAccountID, SubAccount, SubAccountName) VALUES (1, 'B', 'Cabang')");
        exec("INSERT INTO GLAcSub3 (SubAccountID, SubAccount, SubAccountName) VALUES (1, 'C', 'Proyek')");

        // The 2024 vouchers leave cash at 1000 + 500 - 300 + 1234.50 = 2434.50, sales at -1734.50
        // and expenses at 340, so the year's result is -1394.50.
        voucher(2024, 1, {{Cash, 1000, 1}, {Capital, -1000}});
        voucher(2024, 3, {{Cash, 500}, {Sales, -500}});
        voucher(2024, 3, {{Expense, 300, 1}, {Cash, -300}});
        voucher(2024, 7, {{Cash, 1234.5}, {Sales, -1234.5}});
        // The period 12 voucher is auto-reversed, and its reversal lands in period 1 of 2025.
        voucher(2024, 12, {{Expense, 40}, {Payables, -40}}, /*autoReverse=*/true);
        voucher(2025, 1, {{Cash, 200}, {Sales, -200, 1}});
        // Everything above is posted before any test runs; only vouchers a test adds later are
        // unposted.
        post();
        // Budgets: one per some combinations, one of them deleted.
        exec("INSERT INTO GLBudget (GLAccountID, SubAccount1ID, GLYear, ActualBudget, OpeningBal, Amount3, Amount12) "
             "VALUES (3, NULL, 2024, 'B', 0, -6000000, -1000000), (1, 1, 2024, 'B', 1000000, 2000000, NULL)");
        // A budget row with DeletedAt set, which the reports must leave out.
        exec("INSERT INTO GLBudget (GLAccountID, GLYear, ActualBudget, Amount3, DeletedAt) "
             "VALUES (4, 2024, 'B', 990000, '2024-05-01 10:00:00')");
        openAsProgram(clock, 2024, 2024, 1);
    }
    void TearDown() override
    {
        // Previews are closed and pending deleteLater events flushed, so no window outlives the
        // program closed below.
        TfrmPreview::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const char* name : {"frmGLReports", "frmJVs"})
            while (QWidget* w = ui::WindowRegistry::instance().find(name)) delete w;
        closeProgram();
    }

    // Posts every voucher still unposted in the fixture's database.
    void post()
    {
        ledger::JournalPosting posting(*db);
        posting.post(posting.unposted());
    }
    // The session's database, the one handed to the reports, the year-end close and the dialogs.
    static db::Database& app() { return *core::Session::current().database(); }

    // The texts of a named item over all pages, top to bottom.
    static QStringList texts(const report::Document& doc, const QString& item)
    {
        QStringList out;
        for (const auto& page : doc.pages) out << page.texts(item);
        return out;
    }
    // The trial balance line of a combination: its seven texts.
    static std::map<QString, QStringList> tbLines(const report::Document& doc)
    {
        std::map<QString, QStringList> out;
        const QStringList names = {"GLAccountwSubs", "AccountNamewSubs", "AccountTypeName", "ActualChange",
                                   "ActualBalance", "BudgetChange", "BudgetBalance"};
        std::vector<QStringList> columns;
        for (const QString& n : names) columns.push_back(texts(doc, n));
        // Lines are matched by position across the seven columns, and a short column yields an
        // empty string through value(i). Keys are the code text, so a repeated code keeps only its
        // last line.
        for (int i = 0; i < columns[0].size(); ++i) {
            QStringList line;
            for (const auto& c : columns) line << c.value(i);
            out[columns[0][i]] = line;
        }
        return out;
    }
    static QString tbTotal(const report::Document& doc, const char* column)
    {
        // The summary item is "tot" plus the column name, e.g. totActualBalance; a missing one
        // gives an empty string.
        return texts(doc, QStringLiteral("tot") + QLatin1String(column)).value(0);
    }
    static report::Document trialBalance(int period, int year)
    {
        return TrptTrialBalance(app(), period, year, false).render();
    }

    int64_t count(const std::string& sql) { return scalar(sql); }

    // Fixed at 10 March 2025, 09:15.
    db::FixedClock clock{QDateTime(QDate(2025, 3, 10), QTime(9, 15, 0))};
    services::ScriptedPrompter prompter;
};

// ---------------------------------------------------------------------------------------
// Trial balance

TEST_F(LedgerReports, TrialBalanceShowsChangeAndBalancePerCombinationWithBudgets)
{
    // The worked example: opening 100, then 10, 20 and 30 in periods 1 to 3.
    exec("INSERT INTO GLActual (GLAccountID, SubAccount1ID, SubAccount3ID, GLYear, ActualBudget, OpeningBal, Amount1, "
         "Amount2, Amount3) VALUES (1, 1, 1, 2030, 'A', 1000000, 100000, 200000, 300000)");
    // Sub-account 2 only gives code "2100- -B", with a space where level 1 is empty; a balance of
    // -12345000 is (1,234.50).
    exec("INSERT INTO GLActual (GLAccountID, SubAccount2ID, GLYear, ActualBudget, Amount3) "
         "VALUES (2, 1, 2030, 'A', -12345000)");
    // Amount2 of 10000 is 1.00, so 5100 shows no change in period 3 and a balance of 1.00.
    exec("INSERT INTO GLActual (GLAccountID, GLYear, ActualBudget, Amount2) VALUES (4, 2030, 'A', 10000)");
    exec("INSERT INTO GLBudget (GLAccountID, SubAccount1ID, SubAccount3ID, GLYear, ActualBudget, Amount3) "
         "VALUES (1, 1, 1, 2030, 'B', 5000)");
    // This deleted 7.00 budget for 5100 must not show.
    exec("INSERT INTO GLBudget (GLAccountID, GLYear, ActualBudget, Amount3, DeletedAt) "
         "VALUES (4, 2030, 'B', 70000, '2030-01-01 00:00:00')");

    // For 1100-A- -C, opening 100.00 plus 10, 20 and 30 gives a change of 30.00 and a balance of
    // 160.00; its budget of 5000, 0.50, is both change and balance in period 3.
    const report::Document doc = trialBalance(3, 2030);
    const auto lines = tbLines(doc);
    ASSERT_EQ(lines.size(), 3u);
    // One line per combination, actual and budget side by side.
    EXPECT_EQ(lines.at("1100-A- -C"),
              QStringList({"1100-A- -C", "Kas - Toko - Proyek", "Harta", "30.00", "160.00", "0.50", "0.50"}));
    EXPECT_EQ(lines.at("2100- -B"),
              QStringList({"2100- -B", "Hutang - Cabang", "Kewajiban", "(1,234.50)", "(1,234.50)", "0.00", "0.00"}));
    // The deleted budget is left out; the totals row of the combination stays.
    EXPECT_EQ(lines.at("5100"), QStringList({"5100", "Beban", "Biaya", "0.00", "1.00", "0.00", "0.00"}));
    // 160.00 - 1234.50 + 1.00 = -1073.50.
    EXPECT_EQ(tbTotal(doc, "ActualBalance"), "(1,073.50)");
    EXPECT_EQ(tbTotal(doc, "BudgetChange"), "0.50");
    EXPECT_TRUE(doc.pages.front().hasText("Periode: 03/2030"));
    EXPECT_TRUE(doc.pages.front().hasText("Neraca Saldo"));

    // A year with neither totals nor budgets: heads and a zero summary.
    const report::Document empty = trialBalance(7, 2040);
    // Without combination lines, the column heads and a zero total still print.
    EXPECT_TRUE(tbLines(empty).empty());
    EXPECT_EQ(tbTotal(empty, "ActualChange"), "0.00");
    EXPECT_TRUE(empty.pages.front().hasText("Kode Akun"));
}

// A firm's year in rupiah runs into the billions, and its totals further: the figures, the
// heads and the totals print at the report's own size, none shrunk to fit its column.
TEST_F(LedgerReports, TrialBalanceFiguresInTheBillionsPrintAtTheReportsSize)
{
    // 123456789010000 is an opening of 12,345,678,901.00, and the period 3 amount gives a change
    // of (98,765,432,109.00).
    exec("INSERT INTO GLActual (GLAccountID, SubAccount1ID, SubAccount3ID, GLYear, ActualBudget, OpeningBal, Amount3) "
         "VALUES (1, 1, 1, 2030, 'A', 123456789010000, -987654321090000)");
    // Account 4 mirrors account 1, so the actual totals cancel.
    exec("INSERT INTO GLActual (GLAccountID, GLYear, ActualBudget, OpeningBal, Amount3) "
         "VALUES (4, 2030, 'A', -123456789010000, 987654321090000)");
    exec("INSERT INTO GLBudget (GLAccountID, SubAccount1ID, SubAccount3ID, GLYear, ActualBudget, Amount3) "
         "VALUES (1, 1, 1, 2030, 'B', 987654321090000)");
    const report::Document doc = trialBalance(3, 2030);
    EXPECT_EQ(tbLines(doc).at("1100-A- -C").value(3), "(98,765,432,109.00)");
    EXPECT_EQ(tbTotal(doc, "BudgetChange"), "98,765,432,109.00");
    // The helper lists every text in the header, detail and summary bands that does not print
    // whole; none may.
    EXPECT_EQ(testing_support::textsNotWhole(
                  doc, 8, {report::BandKind::ColumnHeader, report::BandKind::Detail, report::BandKind::Summary}),
              QStringList());
}

TEST_F(LedgerReports, TrialBalanceOfThePostedYearBalances)
{
    // Every posted voucher balances, so the total balance at period 12 of 2024 is zero.
    const report::Document doc = trialBalance(12, 2024);
    const auto lines = tbLines(doc);
    EXPECT_EQ(tbTotal(doc, "ActualBalance"), "0.00");
    EXPECT_EQ(lines.at("1100").value(4), "2,434.50");
    EXPECT_EQ(lines.at("5100").value(3), "40.00");
    // The budget of a combination without totals shows 0.00 as actual.
    EXPECT_EQ(lines.at("1100-A"), QStringList({"1100-A", "Kas - Toko", "Harta", "0.00", "0.00", "0.00", "300.00"}));
    // The 4100 budget: -600.00 in period 3 plus -100.00 in period 12 gives (700.00). 1100-A has
    // budget only: opening 100.00 plus 200.00 gives 300.00.
    EXPECT_EQ(lines.at("4100").value(6), "(700.00)");
}

// ---------------------------------------------------------------------------------------
// General ledger

struct PrintedAccount {
    // Opening and closing come from the printed balances, lines from debits minus credits, and
    // totalAmount from the footer's sum.
    db::Money opening, lines, totalAmount, closing;
    // Set only when a closing balance printed; accounts without one are not checked.
    bool hasFooter = false;
};

// Walks the page model: each master line, its printed lines and its footer.
std::vector<PrintedAccount> printedAccounts(const report::Document& doc, int* lineCount)
{
    std::vector<PrintedAccount> out;
    *lineCount = 0;
    for (const auto& page : doc.pages)
        for (const auto& item : page.items) {
            const auto m = [&item] { return item.value.value<db::Money>(); };
            // An opening item starts a new account whose closing equals its opening until a
            // closing item arrives. Every later branch writes to out.back(), so an opening must
            // print before its account's other items.
            if (item.name == "PeriodOpeningBal") out.push_back({m(), {}, {}, m()});
            else if (item.name == "JVNumber") ++*lineCount;
            else if (item.name == "Debit" && item.value.isValid()) out.back().lines += m();
            else if (item.name == "Credit" && item.value.isValid()) out.back().lines -= m();
            else if (item.name == "sumAmount") out.back().totalAmount = m();
            else if (item.name == "PeriodClosingBal") {
                out.back().closing = m();
                out.back().hasFooter = true;
            }
        }
    return out;
}

TEST_F(LedgerReports, GeneralLedgerPrintsEveryLineOnceAndOpeningPlusLinesIsClosing)
{
    // Periods at both ends of 2024, the period with two vouchers, and the reversal's period 1 of
    // 2025.
    for (const auto& [year, period] : std::vector<std::pair<int, int>>{{2024, 1}, {2024, 3}, {2024, 12}, {2025, 1}}) {
        SCOPED_TRACE(QString("%1/%2").arg(period).arg(year).toStdString());
        TrptGeneralLedger report(app(), period, year, false);
        int printedLines = 0;
        const auto accounts = printedAccounts(report.render(), &printedLines);
        // One master line per totals row of the year, including rows with no movement in the
        // period.
        ASSERT_EQ(static_cast<int64_t>(accounts.size()),
                  count("SELECT COUNT(*) FROM GLActual WHERE GLYear = " + std::to_string(year)));
        // Each history line of the period prints exactly once.
        EXPECT_EQ(printedLines, count("SELECT COUNT(*) FROM GLHist WHERE GLYear = " + std::to_string(year) +
                                      " AND GLPeriod = " + std::to_string(period)));
        for (const PrintedAccount& a : accounts) {
            if (!a.hasFooter) continue;
            EXPECT_EQ(a.opening + a.lines, a.closing);
            EXPECT_EQ(a.lines, a.totalAmount);
        }
        // The printed movement of each account is the period's amount of its totals.
        auto st = db->prepare("SELECT COALESCE(SUM(Amount" + std::to_string(period) + "),0) FROM GLActual WHERE GLYear = " +
                              std::to_string(year));
        // Sums AmountN of the period over all totals rows of the year.
        ASSERT_TRUE(st.step());
        db::Money printed;
        for (const PrintedAccount& a : accounts) printed += a.lines;
        EXPECT_EQ(printed, st.getMoney(0));
    }

    // The auto-reversal lands in period 1 of the next year, and the line with a sub-account
    // prints under its account's row.
    TrptGeneralLedger january(app(), 1, 2025, false);
    const report::Document doc = january.render();
    EXPECT_TRUE(doc.pages.front().hasText("Periode: 01/2025"));
    // January 2025 has the two reversal lines and the two lines of the 2025 voucher.
    EXPECT_EQ(texts(doc, "SourceType").size(), 4);
    // The sales line of -200 prints as a credit of 200.00.
    EXPECT_TRUE(texts(doc, "Credit").contains("200.00"));
}

TEST_F(LedgerReports, GeneralLedgerDescribesPartnersOfPayablesAndReceivablesLines)
{
    exec("INSERT INTO Vendor (VendorID, VendorNo, VendorName) VALUES (7, 'V001', 'Sumber Jaya')");
    exec("INSERT INTO Customer (CustomerID, CustomerNo, CustomerName) VALUES (9, 'C009', 'Toko Baru')");
    // AP lines name the vendor and AR lines the customer, each with its number. Vendor 8 does not
    // exist and GL lines name no one, so those descriptions stay plain.
    const struct {
        const char* source;
        QVariant vendor, customer;
        QString expected;
    } cases[] = {
        {"AP", 7, {}, "Faktur untuk Sumber Jaya (V001)"},
        {"AP", 8, {}, "Faktur"},
        {"AR", {}, 9, "Faktur untuk Toko Baru (C009)"},
        {"GL", 7, 9, "Faktur"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ledger::descriptionWithPartner(c.source, "Faktur", c.vendor, c.customer), c.expected) << c.source;
    // 95 characters plus " untuk Sumber Jaya (V001)" would pass 100 characters; the result is held
    // at 100.
    EXPECT_EQ(ledger::descriptionWithPartner("AP", QString(95, 'x'), 7, {}).size(), 100);
}

// ---------------------------------------------------------------------------------------
// Year-end close

std::map<std::string, QString> openings(db::Database& db, int year)
{
    std::map<std::string, QString> out;
    // Keyed as "account/sub-account 1", with 0 for a null sub-account; the opening is formatted as
    // money, or "-" when null.
    auto st = db.prepare("SELECT GLAccountID, COALESCE(SubAccount1ID,0), OpeningBal FROM GLActual WHERE GLYear = :y "
                         "ORDER BY 1, 2");
    st.bind(":y", year);
    while (st.step())
        out[std::to_string(st.getInt64(0)) + "/" + std::to_string(st.getInt64(1))] =
            st.isNull(2) ? QString("-") : ui::formatValue(QVariant::fromValue(st.getMoney(2)), ui::MoneyFormat);
    return out;
}

TEST_F(LedgerReports, YearEndCarriesBalancesAndClearsTheResultIntoRetainedEarnings)
{
    // The worked example in a year of its own.
    exec("INSERT INTO GLActual (GLAccountID, SubAccount1ID, GLYear, ActualBudget, OpeningBal, Amount5) VALUES "
         "(3, NULL, 2030, 'A', 0, -5000000), (4, NULL, 2030, 'A', 0, 3000000), (5, NULL, 2030, 'A', -10000000, NULL), "
         "(1, 1, 2030, 'A', 2000000, 500000), (2, NULL, 2030, 'A', 100000, -100000)");
    // The posting already wrote into the next year, with empty sub-accounts.
    exec("INSERT INTO GLActual (GLAccountID, GLYear, ActualBudget, Amount1) VALUES (3, 2031, 'A', -10000)");

    // Sales -500.00 and expense 300.00 close into retained earnings: -1000.00 - 200.00 =
    // (1,200.00). Cash 1100-A carries 200.00 + 50.00 = 250.00, and payables end at zero and get no
    // opening row.
    ledger::YearEndClose close(app());
    // No message means the year may be closed.
    ASSERT_FALSE(close.refusal(2030));
    close.carryForward(2030);
    const std::map<std::string, QString> expected = {
        {"1/1", "250.00"}, {"3/0", "0.00"}, {"5/0", "(1,200.00)"}};
    EXPECT_EQ(openings(app(), 2031), expected);
    // The amount already posted into 2031 is kept.
    EXPECT_EQ(count("SELECT Amount1 FROM GLActual WHERE GLYear = 2031 AND GLAccountID = 3"), -10000);
    // Closing again gives the same.
    close.carryForward(2030);
    EXPECT_EQ(openings(app(), 2031), expected);

    // The fixture's own year: the next year's trial balance balances.
    close.carryForward(2024);
    EXPECT_EQ(tbTotal(trialBalance(12, 2025), "ActualBalance"), "0.00");
    EXPECT_EQ(openings(app(), 2025).at("5/0"), "(1,394.50)");
}

TEST_F(LedgerReports, YearEndRefusesUnpostedDocumentsAndUnclearRetainedEarnings)
{
    ledger::YearEndClose close(app());
    EXPECT_FALSE(close.refusal(2024));
    const int64_t deleted = voucher(2024, 5, {{Cash, 1}, {Sales, -1}});
    // A deleted 2024 voucher and an unposted 2025 voucher follow.
    exec("UPDATE JV SET DeletedAt = '2024-06-01 00:00:00' WHERE JVID = " + std::to_string(deleted));
    voucher(2025, 5, {{Cash, 1}, {Sales, -1}});
    EXPECT_FALSE(close.refusal(2024)) << "deleted and next year's vouchers do not block";
    const int64_t open = voucher(2024, 5, {{Cash, 1}, {Sales, -1}});
    // An unposted 2024 voucher blocks the close; it is deleted again before the next checks.
    EXPECT_EQ(close.refusal(2024).value_or(""), "Unable to run year-end...\rUnposted JVs exist for year to be closed");
    exec("DELETE FROM JV WHERE JVID = " + std::to_string(open));

    // Flagging Capital as well makes two retained earnings accounts.
    exec("UPDATE GLAccnt SET RetainedEarnings = 1 WHERE GLAccountID = 6");
    EXPECT_TRUE(close.refusal(2024).value_or("").contains("Multiple retained earnings accounts found."));
    exec("UPDATE GLAccnt SET RetainedEarnings = 0");
    EXPECT_TRUE(close.refusal(2024).value_or("").contains("No retained earnings account found."));
}

TEST_F(LedgerReports, YearEndDialogLeavesTheFileUnchangedWhenTheCarryForwardFails)
{
    const QStringList before = testing_support::rowsAsText(app(), {"SELECT * FROM GLActual ORDER BY 1, 2, 5"});
    TfrmYearEnd dialog(app(), 2024);
    int steps = 0;
    // onStep runs as the close proceeds; throwing on its third call fails the close midway.
    dialog.onStep = [&steps] {
        if (++steps == 3) throw std::runtime_error("disk full");
    };
    dialog.show();
    dialog.btnProses->click();
    // The dialog stays open, the bar goes back to 0, the exception's text is shown and GLActual is
    // as before.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.ProgressBar1->value(), 0);
    EXPECT_EQ(prompter.lastText(), "disk full");
    EXPECT_EQ(testing_support::rowsAsText(app(), {"SELECT * FROM GLActual ORDER BY 1, 2, 5"}), before);

    // Pressed again without the failure it closes with OK.
    dialog.onStep = {};
    dialog.btnProses->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(openings(app(), 2025).empty());

    // A refusal closes with Cancel after its message.
    voucher(2024, 5, {{Cash, 1}, {Sales, -1}});
    // The unposted 2024 voucher added above makes the close refuse.
    TfrmYearEnd refused(app(), 2024);
    refused.show();
    refused.btnProses->click();
    EXPECT_EQ(refused.result(), QDialog::Rejected);
    EXPECT_TRUE(prompter.lastText().startsWith("Unable to run year-end..."));
}

// ---------------------------------------------------------------------------------------
// The wizard

TEST(PeriodReaders, TypedTextBecomesAPeriodAYearOrTheWindowsMessage)
{
    const QString periodMessage = "Periode harus diantara 1 sampai 12";
    const QString yearMessage = "Periode tidak sesuai...\rMasukkan 2 digit tahun";
    const struct {
        bool year;
        QString typed;
        int stored;        // the target afterwards (kept at 5 or 1999 when refused)
        QString message;   // empty: accepted
        QString shown;     // the box's text afterwards
    } cases[] = {
        {false, "13", 5, periodMessage, "13"}, {false, "ab", 5, periodMessage, "ab"},
        {false, "0", 5, periodMessage, "0"},   {false, "7", 7, "", "7"},
        {true, "2024", 2024, "", "2024"},  // the year as the box shows it
        {true, "1950", 1950, "", "1950"},      {true, "2050", 1999, yearMessage, "2050"},  // no two digits name it
        {true, "24", 2024, "", "24"},          {true, "75", 1975, "", "75"},
        {true, "ab", 1999, yearMessage, "ab"},  // refused, not read as the year 2000
        {true, "-1", 1999, yearMessage, "-1"},
    };
    // Two digits give a four-digit year: 24 gives 2024 and 75 gives 1975.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QLineEdit box;
        box.setText(c.typed);
        // The targets start at 5 and 1999, so a refusal shows as an unchanged value.
        int target = c.year ? 1999 : 5;
        QString message;
        try {
            // A refusal arrives as ui::InputError carrying the message, and the box text is never
            // rewritten.
            if (c.year) core::ReadYearEdit(target, &box);
            else core::ReadPeriodEdit(target, &box, core::PeriodWindow::GLReports);
        } catch (const ui::InputError& e) {
            message = QString::fromStdString(e.what());
        }
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(target, c.stored);
        EXPECT_EQ(box.text(), c.shown);
    }
    EXPECT_EQ(core::periodMessage(core::PeriodWindow::InvReports), "Periode harus diantara 1 sampai dengan 12");
    EXPECT_EQ(core::periodMessage(core::PeriodWindow::SalesReports), "Periode harus berada diantara 1 sampai 12");

    const QDate march(2026, 3, 15);
    // The period before period 1 of 2024 is 12/2023.
    EXPECT_EQ(core::proposedReportPeriod(1, 2024, march), (core::Period{12, 2023}));
    // With no period or year, the month before the given date is chosen: February 2026.
    EXPECT_EQ(core::proposedReportPeriod(0, 0, march), (core::Period{2, 2026}));
    // Period 7 with no year takes the year from the date: 6/2026.
    EXPECT_EQ(core::proposedReportPeriod(7, 0, march), (core::Period{6, 2026}));
}

TEST_F(LedgerReports, WizardPreviewsTheChosenReportAndReturnsToItsReportPage)
{
    ledger::registerReportWindows();
    auto* wizard = ui::WindowRegistry::instance().findOrCreate<TfrmGLReports>("frmGLReports");
    ASSERT_TRUE(wizard);
    wizard->show();
    // The wizard opens on 12/2023.
    EXPECT_EQ(wizard->editGLPeriod->text(), "12");
    EXPECT_EQ(wizard->editGLYear->text(), "2023");
    EXPECT_FALSE(wizard->btnBack->isEnabled());
    // The statements are offered beside the other two reports.
    EXPECT_TRUE(wizard->lboReports->item(TfrmGLReports::IncomeStatement)->flags() & Qt::ItemIsEnabled);

    // Next moves to the chosen report's options page, where Next becomes Preview.
    wizard->lboReports->setCurrentRow(TfrmGLReports::TrialBalance);
    wizard->btnNext->click();
    EXPECT_EQ(wizard->btnNext->text(), "&Preview");
    EXPECT_EQ(wizard->lblReportTitle->text(), "Neraca Saldo");
    EXPECT_TRUE(wizard->PanelOptions->isVisible());
    EXPECT_FALSE(wizard->cboSubAccount[0]->isVisible());
    // The period box and the wizard's static period and year are all set before Preview.
    wizard->editGLPeriod->setText("3");
    TfrmGLReports::GLPeriod = 3;
    TfrmGLReports::GLYear = 2024;
    // Preview sends the wizard back to its report list and opens a preview window.
    wizard->btnNext->click();
    EXPECT_TRUE(wizard->PanelReports->isVisible());
    EXPECT_EQ(wizard->btnNext->text(), "&Berikutnya >");
    TfrmPreview* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfrmPreview*>(w); p && p->isVisible()) preview = p;
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->document().pages.front().hasText("Periode: 03/2024"));
    TfrmPreview::closeAll();

    // A year without totals offers to post first; No previews the empty report.
    wizard->lboReports->setCurrentRow(TfrmGLReports::GeneralLedger);
    wizard->btnNext->click();
    // The general ledger for 2019, a year with no totals; the period stays 3.
    TfrmGLReports::GLYear = 2019;
    // Answering No to the offer to post previews the report anyway.
    prompter.answers = {services::mrNo};
    wizard->btnNext->click();
    EXPECT_TRUE(prompter.lastText().startsWith("Laporan ini menampilkan data Jurnal yang sudah diposting."));
    bool shown = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfrmPreview*>(w); p && p->isVisible())
            shown = p->document().pages.front().hasText("Periode: 03/2019") || shown;
    EXPECT_TRUE(shown);
}

TEST_F(LedgerReports, WizardOffersToPostFirstAndTheCompanyWindowOffersTheClose)
{
    // The main window is the parent of the company window below.
    TfrmBS1 main;
    ledger::registerLedgerWindows();
    // An unposted voucher in period 4 of 2019.
    const int64_t waiting = voucher(2019, 4, {{Cash, 10}, {Sales, -10}});
    auto* wizard = ui::WindowRegistry::instance().findOrCreate<TfrmGLReports>("frmGLReports");
    wizard->show();
    wizard->btnNext->click();
    TfrmGLReports::GLPeriod = 4;
    TfrmGLReports::GLYear = 2019;
    // Yes opens the posting dialog, which the script confirms.
    prompter.answers = {services::mrYes};
    testing_support::ModalScript script;
    script.then<TfrmJVsPost>("frmJVsPost", [](TfrmJVsPost& d) { d.btnOK->click(); });
    wizard->btnNext->click();
    EXPECT_TRUE(script.done()) << script.pending().join(',').toStdString();
    EXPECT_TRUE(posted(waiting));
    // Nothing was previewed; the wizard waits on its options page.
    EXPECT_TRUE(wizard->PanelOptions->isVisible());
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<TfrmPreview*>(w) && w->isVisible());

    // The ledger plugs the year-end dialog into the company settings window, whose button
    // closes the year and moves the books on.
    ASSERT_TRUE(TfrmCompany::yearEndStep);
    auto* company = new TfrmCompany(app(), &main);
    company->show();
    ASSERT_TRUE(company->btnYearEnd->isVisible() && company->btnYearEnd->isEnabled());
    testing_support::ModalScript close;
    close.then<TfrmYearEnd>("frmYearEnd", [](TfrmYearEnd& d) { d.btnProses->click(); });
    // Yes confirms closing 2024.
    prompter.answers = {services::mrYes};
    company->btnYearEnd->click();
    EXPECT_TRUE(close.done());
    EXPECT_TRUE(prompter.lastText().startsWith("Akhir tahun: Tutup Buku 2024?")) << prompter.lastText().toStdString();
    // Retained earnings open 2025 at the 2024 result, and the fiscal year moves to 2025.
    EXPECT_EQ(openings(app(), 2025).at("5/0"), "(1,394.50)");
    EXPECT_EQ(scalar("SELECT FiscalYear FROM Company"), 2025);
    company->close();
}

TEST_F(LedgerReports, BothReportsExportedToPdfCarryTheirTotals)
{
    // At period 7 of 2024 the trial balance shows cash 2,434.50 and sales (1,734.50). In period 3
    // the ledger takes cash from 1,000.00, through +500 and -300, to 1,200.00.
    const struct {
        std::unique_ptr<report::Report> report;
        QStringList expected;
    } cases[] = {
        {std::make_unique<TrptTrialBalance>(app(), 7, 2024, false), {"Neraca Saldo", "Total:", "2,434.50", "(1,734.50)"}},
        {std::make_unique<TrptGeneralLedger>(app(), 3, 2024, false), {"Buku Besar", "Saldo Awal:", "Saldo Akhir:", "1,200.00"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString pdf = dir.path() + QString("/report%1.pdf").arg(++n);
        report::exportPdf(c.report->render(), pdf);
        QProcess text;
        // pdftotext must be on the PATH; -layout keeps each printed line together, and the wait
        // allows 30 seconds.
        text.start("pdftotext", {"-layout", pdf, "-"});
        ASSERT_TRUE(text.waitForFinished(30000));
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        for (const QString& e : c.expected) EXPECT_TRUE(out.contains(e)) << e.toStdString() << "\n" << out.toStdString();
    }
}

}  // namespace
