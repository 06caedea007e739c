// Every report of the ledger prints every amount whole, at 7 pt or more, up to the money bound:
// the lists (the account balances and budgets on two lines a row), the printed voucher, the
// reports wizard's reports and every statement format.

#include "core/ModalScript.h"
#include "ledger/FStmtDefinition.h"
#include "ledger/FStmtStore.h"
#include "ledger/FinancialStmtReport.h"
#include "ledger/GLBalancesForm.h"
#include "ledger/JVWriter.h"
#include "ledger/JournalPosting.h"
#include "ledger/LedgerModule.h"
#include "platform/ui/WindowRegistry.h"
#include "support/ReportSweep.h"

#include <stdexcept>

namespace {

class LedgerReportsSweep : public testing_support::ReportSweepCompany {
protected:
    void SetUp() override
    {
        ReportSweepCompany::SetUp();
        db::Database& db = company();
        // A posted voucher in each period the reports propose (3 and 4 of 2025) and one a year
        // before, a budget, so every report prints lines, sums and opening balances.
        for (const auto& [year, period] : {std::pair{2024, 4}, {2025, 3}, {2025, 4}}) {
            ledger::JVDocument jv;
            jv.GLYear = year;
            jv.GLPeriod = period;
            jv.Source = QStringLiteral("GL");
            jv.TransType = QStringLiteral("JV");
            jv.TransDate = QDate(year, period, 28);
            jv.TransDescription = QStringLiteral("Jurnal");
            jv.lines = {{1, 5, {}, {}, db::Money::fromUnits(10), 0}, {2, {}, {}, {}, db::Money::fromUnits(-10), 0}};
            ledger::JVWriter(db).write(jv);
        }
        // An opening balance, unposted, for the list of opening balances.
        ledger::JVDocument opening;
        opening.GLYear = 2024;
        opening.GLPeriod = 1;
        opening.Source = QStringLiteral("GL");
        opening.TransType = QStringLiteral("JV");
        opening.TransDate = QDate(2024, 1, 1);
        opening.lines = {{1, {}, {}, {}, db::Money::fromUnits(5), 0}, {2, {}, {}, {}, db::Money::fromUnits(-5), 0}};
        const int64_t openingId = ledger::JVWriter(db).write(opening).JVID;
        db.exec("UPDATE JV SET IsBalance = 1 WHERE JVID = " + std::to_string(openingId));
        ledger::JournalPosting posting(db);
        posting.post(posting.unposted());
        db.exec("INSERT INTO GLBudget (GLAccountID, GLYear, ActualBudget, OpeningBal, Amount4) "
                "VALUES (2, 2025, 'B', 0, -100000)");
        ledger::registerLedgerWindows();
    }
};

TEST_F(LedgerReportsSweep, EveryReportPrintsEveryAmountWhole)
{
    std::vector<testing_support::SweptReport> table = {
        {.name = "Daftar Akun", .window = "frmGLAccounts", .count = 1, .printsAmounts = false},
        {.name = "Jurnal Umum", .window = "frmJVs", .count = 2},
        {.name = "Saldo Awal", .window = "frmJVBalances", .count = 2},
        {.name = "Mata Uang", .window = "frmCurrencies", .count = 1, .printsAmounts = false},
        {.name = "Histori Akun", .window = "frmGLHistory", .count = 1},
        {.name = "Total Buku Besar", .window = "frmGLBalances", .count = 1},
        // As balances, with a total under each amount on the row's two lines.
        {.name = "Total Buku Besar, saldo", .make = [] {
             auto* balances = ui::WindowRegistry::instance().findOrCreate<TfrmGLBalances>(QStringLiteral("frmGLBalances"));
             balances->mnuBalance->trigger();
             auto printed = testing_support::reportsOfWindow(QStringLiteral("frmGLBalances"));
             if (printed.size() != 1) throw std::runtime_error("the balances printed no list");
             return std::move(printed.front());
         }},
        {.name = "Anggaran", .window = "frmGLBudget", .count = 1},
        // The wizard's balance sheet stops at its check of the small chart (a window the sweep
        // closes); every statement format is swept below.
        {.name = "Laporan Buku Besar", .window = "frmGLReports", .count = 3},
    };
    // Every statement format, income and balance sheet.
    for (ledger::FStmtFormat format : ledger::fstmtFormats()) {
        const QString code = ledger::fstmtFormatCode(format);
        const ledger::FStmtKind kind = ledger::fstmtIsIncomeFormat(format) ? ledger::FStmtKind::IncomeStatement
                                                                          : ledger::FStmtKind::BalanceSheet;
        table.push_back({.name = code, .make = [code, kind] {
                             ledger::autoCreateFStmt(company(), kind, code);
                             ledger::StmtPrintOptions options;
                             options.stmtID = ledger::fstmtStandardId(kind);
                             options.glYear = 2025;
                             options.glPeriod = 4;
                             options.columnFormat = code;
                             return std::make_unique<TrptFinancialStmt>(company(), options, code, QString(), false);
                         }});
    }
    sweep(table);
}

// Letter is the narrower landscape page: the two-line rows of the balances and budgets hold
// the bound there too.
TEST_F(LedgerReportsSweep, TheAccountListsPrintEveryAmountWholeOnLetter)
{
    printers.pageSize = QPageSize(QPageSize::Letter);
    sweep({
        {.name = "Total Buku Besar", .window = "frmGLBalances", .count = 1},
        {.name = "Anggaran", .window = "frmGLBudget", .count = 1},
    });
}

}  // namespace
