// The ledger totals window on a company file: the display modes, the account columns, the
// steps of the amount columns, the type/year filter (typed years never reach the SQL), the
// export read back, and the chart's "Total" command.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

#include "core/LookUpsData.h"
#include "core/ModalScript.h"
#include "core/Session.h"
#include "ledger/GLAccountsForm.h"
#include "ledger/GLBalancesForm.h"
#include "platform/db/Clock.h"
#include "platform/services/Prompter.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

namespace {

using ledger::TotalsMode;
using Cells = std::array<std::optional<db::Money>, 12>;

class BalancesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is installed before the file is built and the session connects, so every time
        // the windows read is the fixed 2025-06-01 09:30 value; TearDown removes it again after
        // the session is gone.
        db::Clock::setInstance(&clock);
        path = QString::fromStdString(dir.file("totals.abs"));
        {
            auto db = testing_support::newCompanyFile(path.toStdString());
            // 1100 has only an opening balance stored as 10,000,000, which the tests read as 1000.
            // 6100 has 2024 amounts on sub-account C3 (1,000,000 and 500,000, read as 100 and 50)
            // and a 2023 amount of its own. 3100 has no totals. 9000 is deleted together with its
            // totals.
            db->exec("INSERT INTO Company (CompanyNo, CompanyName, FiscalYear, ApplicationVersion)"
                     " VALUES (1, 'PT Contoh', 2024, '2020.1');"
                     "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES"
                     " (1, '1100', 'Kas, Bank', 1), (2, '6100', 'Biaya \"Sewa\"', 4), (3, '3100', 'Modal', 5);"
                     "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, DeletedAt) VALUES"
                     " (9, '9000', 'Lama', 4, '2024-01-01 08:00:00');"
                     "INSERT INTO GLAcSub3 (SubAccountID, SubAccount, SubAccountName) VALUES (4, 'C3', 'Cabang');"
                     "INSERT INTO GLActual (GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID, GLYear,"
                     " ActualBudget, OpeningBal) VALUES (1, 0, 0, 0, 2024, 'A', 10000000);"
                     "INSERT INTO GLActual (GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID, GLYear,"
                     " ActualBudget, Amount1, Amount3) VALUES (2, 0, 0, 4, 2024, 'A', 1000000, 500000),"
                     " (2, 0, 0, 0, 2023, 'A', 70000, NULL), (9, 0, 0, 0, 2024, 'A', 1, 1);");
        }
        ASSERT_TRUE(core::Session::current().connectTo(testing_support::companyLocation(path), nullptr));
        // Both registrations are needed: the chart test calls the totals command of the account
        // views, and the windows are looked up by name in the registry.
        ledger::registerAccountWindows();
        ledger::registerBalancesWindows();
    }
    void TearDown() override
    {
        // Each window is deleted by name, repeatedly while the registry still finds one. This runs
        // before the lookups close and the session disconnects, so no window outlives the
        // connection it reads from.
        for (const char* name : {"frmGLBalancesFilter", "frmGLBalances", "frmGLAccountsFind", "frmGLAccounts"})
            while (QWidget* w = ui::WindowRegistry::instance().find(name)) delete w;
        core::dmLookUps().closeAll();
        core::Session::current().disconnect();
        db::Clock::setInstance(nullptr);
    }

    TfrmGLBalances* window()
    {
        return ui::WindowRegistry::instance().findOrCreate<TfrmGLBalances>(QStringLiteral("frmGLBalances"));
    }
    // Collects one field of every record in dataset order, so comparisons also check the row
    // order.
    static QStringList column(const db::Dataset& ds, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r) out << ds.record(r).asString(field);
        return out;
    }
    // The shown period cells of the row of that account and year ("" = blank).
    static QStringList periods(TfrmGLBalances* w, const QString& account, const QString& year)
    {
        // Matches only GLAccount and GLYear, not the sub-accounts, and returns the cells of the
        // first row that fits.
        auto& q = w->query();
        for (int r = 0; r < q.recordCount(); ++r) {
            const db::Record rec = q.record(r);
            if (rec.asString("GLAccount") != account || rec.asString("GLYear") != year) continue;
            QStringList cells;
            for (int p = 1; p <= 12; ++p) {
                const QVariant v = rec.value(QStringLiteral("Period%1").arg(p));
                // Null or invalid values become "", so a blank cell compares equal to an empty
                // string in the expected lists.
                cells << (v.isValid() && !v.isNull() ? db::variantToString(v) : QString());
            }
            return cells;
        }
        // The one-element sentinel makes a missing row fail the comparison instead of matching a
        // row of blanks.
        return {"row missing"};
    }

    testing_support::TempDir dir;
    QString path;
    db::FixedClock clock{QDateTime(QDate(2025, 6, 1), QTime(9, 30, 0))};
    services::ScriptedPrompter prompter;
};

// Fills only the listed 1-based periods and leaves the rest empty; {{1, 100}, {3, 50}} sets slots
// 0 and 2.
Cells cells(std::initializer_list<std::pair<int, double>> set)
{
    Cells c;
    for (auto [p, v] : set) c[size_t(p - 1)] = db::Money::fromDouble(v);
    return c;
}

TEST(TotalsPeriods, ModesAsATable)
{
    const auto m = [](double v) { return std::optional<db::Money>(db::Money::fromDouble(v)); };
    const Cells expense = cells({{1, 100}, {3, 50}});
    Cells running;
    // The expense's running balance: 100 for periods 1 and 2, then 100 + 50 = 150 from period 3
    // on.
    for (int p = 0; p < 12; ++p) running[size_t(p)] = m(p < 2 ? 100 : 150);
    Cells opening;
    opening.fill(m(1000));
    struct Case {
        const char* name;
        TotalsMode mode;
        int type;
        std::optional<db::Money> opening;
        Cells amounts;
        Cells shown;
    };
    // Auto gives net change for types 4 and 3, but for type 1 it carries a lone opening of 1000
    // into all 12 periods. NetChange on an opening only, or a row with no totals, leaves every
    // cell blank. In the last case, -10 + 10 = 0 in period 1.
    const Case cases[] = {
        {"expense auto: net change", TotalsMode::Auto, 4, std::nullopt, expense, expense},
        {"expense balance: running", TotalsMode::Balance, 4, std::nullopt, expense, running},
        {"expense net change", TotalsMode::NetChange, 4, std::nullopt, expense, expense},
        {"asset auto with opening only", TotalsMode::Auto, 1, m(1000), {}, opening},
        {"asset net change with opening only: blank", TotalsMode::NetChange, 1, m(1000), {}, {}},
        {"no totals at all: blank", TotalsMode::Balance, 2, std::nullopt, {}, {}},
        {"revenue auto: net change", TotalsMode::Auto, 3, m(5), cells({{2, -7}}), cells({{2, -7}})},
        // A period that brings the balance back to 0 shows 0; a later empty one stays blank.
        {"balance back to zero", TotalsMode::Auto, 5, m(-10), cells({{1, 10}}), cells({{1, 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ledger::totalsPeriods(c.mode, c.type, c.opening, c.amounts), c.shown);
    }
}

TEST(TotalsPeriods, AccountColumnsWithSubAccounts)
{
    // An empty sub-account before a filled one stays as a space between dashes, and trailing empty
    // ones are dropped. "", "", "C3" gives "1100- - -C3", while "A1", "", "" gives "1100-A1".
    EXPECT_EQ(ledger::accountWithSubs("1100", "", "", "C3"), "1100- - -C3");
    EXPECT_EQ(ledger::accountWithSubs("1100", "A1", "", ""), "1100-A1");
    EXPECT_EQ(ledger::accountWithSubs("1100", "", "B2", ""), "1100- -B2");
    EXPECT_EQ(ledger::accountWithSubs("1100", "", "", ""), "1100");
    EXPECT_EQ(ledger::nameWithSubs("Kas", "", "", "Cabang"), "Kas - Cabang");
}

TEST(TotalsPeriods, AmountColumnStepsAsATable)
{
    // Columns 3 (opening balance) to 15 (period 12) scroll; "R" a step right, "L" left, "C" a
    // click on another row.
    struct Case {
        const char* steps;
        int hidden;   // columns 3 .. 3 + hidden - 1 are hidden
    };
    // Sixteen right steps stop at 12 hidden, which leaves column 15 (period 12) visible. A left
    // step at 0 stays at 0. "C" shows everything again, whatever came before it.
    const Case cases[] = {{"", 0}, {"R", 1}, {"RR", 2}, {"RRL", 1}, {"L", 0}, {"RRRC", 0},
                          {"RRRRRRRRRRRRRRRR", 12}, {"RRRRRRRRRRRRRRRRL", 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        // A fresh object per case, spanning columns 3 to 15 as the comment above says.
        ledger::FrozenAmountColumns cols(3, 15);
        for (const char* s = c.steps; *s; ++s) {
            if (*s == 'R') cols.stepRight();
            else if (*s == 'L') cols.stepLeft();
            else cols.showAll();
        }
        EXPECT_EQ(cols.hiddenCount(), c.hidden);
        // Also checks that columns 0 to 2 are never hidden and that the hidden ones form one run
        // starting at 3.
        for (int col = 0; col <= 15; ++col) EXPECT_EQ(cols.isHidden(col), col >= 3 && col < 3 + c.hidden) << col;
    }
}

TEST_F(BalancesTest, ModesOnTheFile)
{
    TfrmGLBalances* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Total Buku Besar");
    // Deleted accounts never appear; an account without totals once with an empty year.
    EXPECT_EQ(column(w->query(), "GLAccountwSubs"), QStringList({"1100", "3100", "6100", "6100- - -C3"}));
    EXPECT_EQ(column(w->query(), "AccountNamewSubs").last(), "Biaya \"Sewa\" - Cabang");
    const QStringList blank(12, QString());
    // 3100 has no totals, so its single row has an empty year and blank periods.
    EXPECT_EQ(periods(w, "3100", ""), blank);
    // In the default Auto mode, the asset 1100 repeats its opening of 1000 in each period.
    EXPECT_EQ(periods(w, "1100", "2024"), QStringList(12, "1000"));

    QStringList autoCells = blank, balance, netChange = blank;
    autoCells[0] = netChange[0] = "100";
    autoCells[2] = netChange[2] = "50";
    for (int p = 0; p < 12; ++p) balance << (p < 2 ? "100" : "150");
    struct Case {
        QAction* mode;
        QStringList expense;
    };
    // Auto runs last, so the window ends in its default mode; after each trigger the same row must
    // show that mode's cells.
    for (const Case& c : {Case{w->mnuBalance, balance}, Case{w->mnuNetChange, netChange}, Case{w->mnuAuto, autoCells}}) {
        SCOPED_TRACE(c.mode->text().toStdString());
        c.mode->trigger();
        QStringList shown;
        for (int r = 0; r < w->query().recordCount(); ++r)
            if (w->query().record(r).asString("GLAccountwSubs") == "6100- - -C3") shown = periods(w, "6100", "2024");
        EXPECT_EQ(shown, c.expense);
    }
    // The display format puts negatives in parentheses; what the grid shows for the opening balance.
    const QModelIndex opening = w->grid()->model()->index(0, 3);
    EXPECT_EQ(opening.data().toString(), "1,000.00");
}

TEST_F(BalancesTest, FilterBindsTheYearAndRefusesAnythingElse)
{
    TfrmGLBalances* w = window();
    testing_support::ModalScript script;
    // The handler runs while the filter that mnuFilterClick opens is showing. It first submits
    // three years that must be refused and only then a valid filter.
    script.then<TfrmGLBalancesFilter>("frmGLBalancesFilter", [&](TfrmGLBalancesFilter& f) {
        // "abc" is not a number, the second text would change a query if spliced into SQL, and
        // "2051" is refused as well. Each must give exactly one message that quotes the typed
        // text.
        for (const QString& bad : {QStringLiteral("abc"), QStringLiteral("2024) OR (1=1"), QStringLiteral("2051")}) {
            SCOPED_TRACE(bad.toStdString());
            f.chkYearAll->setChecked(false);
            f.editYear->setText(bad);
            prompter.messages.clear();
            f.btnOK->click();
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_TRUE(prompter.messages.back().text.startsWith("Tahun '" + bad + "' tidak sesuai"));
            // A refusal keeps the filter open and leaves the totals window as it was: same title
            // and all 4 rows.
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(w->windowTitle(), "Total Buku Besar");
            EXPECT_EQ(w->query().recordCount(), 4);
        }
        // chkYearAll is still unchecked from the loop, so this OK applies type 4 and year 2024
        // together. Only the C3 row matches, because 6100's own row is from 2023.
        f.cboAccountType->setCurrentIndex(3);   // Expense
        f.editYear->setText("2024");
        f.btnOK->click();
    });
    w->mnuFilterClick();
    ASSERT_TRUE(script.done());
    EXPECT_EQ(w->windowTitle(), "Total Buku Besar (Filtered)");
    EXPECT_EQ(column(w->query(), "GLAccountwSubs"), QStringList({"6100- - -C3"}));

    testing_support::ModalScript reset;
    reset.then<TfrmGLBalancesFilter>("frmGLBalancesFilter", [](TfrmGLBalancesFilter& f) {
        // Reset checks "all years", shows "<All>" and clears the account type. OK then brings back
        // the unfiltered title and all 4 rows.
        f.btnResetClick();
        EXPECT_TRUE(f.chkYearAll->isChecked());
        EXPECT_EQ(f.editYear->text(), "<All>");
        EXPECT_EQ(f.cboAccountType->currentIndex(), -1);
        f.btnOK->click();
    });
    w->mnuFilterClick();
    ASSERT_TRUE(reset.done());
    EXPECT_EQ(w->windowTitle(), "Total Buku Besar");
    EXPECT_EQ(w->query().recordCount(), 4);
}

using testing_support::readCsvCells;

TEST_F(BalancesTest, ExportReadBack)
{
    TfrmGLBalances* w = window();
    w->mnuNetChange->trigger();   // the export writes the stored amounts whatever the mode
    // The .xls file is written tab-separated and the .txt file comma-separated; each is read back
    // with its own separator.
    for (const auto& [file, sep] : {std::pair{"totals.xls", QChar('\t')}, std::pair{"totals.txt", QChar(',')}}) {
        SCOPED_TRACE(file);
        const QString name = QString::fromStdString(dir.file(file));
        // The scripted prompter answers the save dialog with this path, and fileRequests records
        // the default name the dialog was offered.
        prompter.fileAnswers = {name};
        w->mnuExportClick();
        EXPECT_EQ(prompter.fileRequests.back().fileName, "Total Buku Besar");
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Rows end with CRLF. The 5 lines are the header plus the four rows shown on screen, in
        // the same order.
        const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 5);
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Akun%1Sub1%1Sub2%1Sub3%1Nama Akun").arg(sep)));
        // Every row, the header included, has 23 cells. Below, index 4 is the name, 8 the type
        // name, 9 the year, 10 the opening and 11 onward the periods.
        for (const QString& line : lines) EXPECT_EQ(readCsvCells(line, sep).size(), 23) << line.toStdString();
        const QStringList kas = readCsvCells(lines[1], sep);
        EXPECT_EQ(kas[4], "Kas, Bank");
        EXPECT_EQ(kas[8], "Aktiva");
        EXPECT_EQ(kas[10], "1000");
        EXPECT_EQ(kas[1], "");
        // Text cells are quoted and empty cells are not, so the comma in "Kas, Bank" stays inside
        // one cell.
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"1100\"%1%1%1%1\"Kas, Bank\"").arg(sep)));
        const QStringList sewa = readCsvCells(lines[4], sep);
        // The doubled-quote escaping of the name reads back to the embedded quotes.
        EXPECT_EQ(sewa[4], "Biaya \"Sewa\"");
        EXPECT_EQ(sewa[3], "C3");
        EXPECT_EQ(sewa[8], "Pengeluaran");
        // These are the stored net changes: 100 in period 1, nothing in period 2 and 50 in period
        // 3, even though the window is set to NetChange.
        EXPECT_EQ(sewa.mid(11, 3), QStringList({"100", "", "50"}));
        // lines[2] is 3100, the account that has no totals.
        EXPECT_EQ(readCsvCells(lines[2], sep)[9], "");   // the account without totals: no year
    }
}

TEST_F(BalancesTest, ChartTotalOpensAtTheAccount)
{
    // The totals entry of accountViews is set by the registrations in SetUp; calling it with an
    // account ID opens the totals window on that account.
    ASSERT_TRUE(ledger::accountViews().totals);
    TfrmGLBalances* w = window();
    // Sorting by name first changes the row order, so the check on GLAccountID shows the window
    // moved to the account rather than keeping a row position.
    w->mnuSortName->trigger();
    ledger::accountViews().totals(2);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->query().value("GLAccountID").toLongLong(), 2);
    EXPECT_FALSE(w->mnuHistory->isEnabled());   // the history window is not registered here
}

}  // namespace
