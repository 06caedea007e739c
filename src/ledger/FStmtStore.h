#pragma once
// Writing financial statement definitions: a statement is saved and deleted whole, with its
// lines, ranges and memberships, each in one transaction; and the standard income statement
// and balance sheet are built from the chart of accounts.

#include <QString>

#include <vector>

#include "ledger/FStmtDefinition.h"

namespace db {
class Database;
}

namespace ledger {

// Writes the statement, replacing every line, range and membership it had, in one
// transaction. A new statement takes its `StmtID` from the counter `FStmtCtl`, raised first
// to fstmtFirstUserId() when it is below (an empty counter included), and `statement.stmtId`
// is set once the write has committed. Refuses a
// statement without title or format (ui::InputError), a membership in a line that is not a
// total line; a statement deleted meanwhile by another user fails with db::DbError -6.
int saveFStmt(db::Database& db, FStmtStatement& statement);

// Deletes the statement with its lines, ranges and memberships in one transaction.
void deleteFStmt(db::Database& db, int stmtId);

enum class FStmtKind { IncomeStatement, BalanceSheet };

// The standard statements' numbers: the income statement is 0, the balance sheet 1. A
// user's statements are numbered from fstmtFirstUserId() (2) up.
int fstmtStandardId(FStmtKind kind);
int fstmtFirstUserId();

struct FStmtAccount {
    QString account;  // GLAccount
    QString name;     // AccountName
    int type = 0;     // 1 asset, 2 liability, 3 revenue, 4 expense, 5 equity
};

// The chart as the templates take it, and N, the number of its rows (deleted ones included),
// above which the total lines are numbered.
struct FStmtChart {
    std::vector<FStmtAccount> accounts;
    int rowCount = 0;
};

// The designer's reading: every account in account-number order, deleted ones included.
FStmtChart readFStmtChartByNumber(db::Database& db);
// The standard statements' reading: accounts in name order, deleted ones left out.
FStmtChart readFStmtChartByName(db::Database& db);

// Replaces the lines of `statement` (in memory) with the standard template of `kind`: one
// detail line per account, section totals and a grand total at `Seq` N+100 onwards. The
// title and format are kept when they already suit the kind, else set to its standard ones.
void buildFStmt(FStmtStatement& statement, FStmtKind kind, const FStmtChart& chart);

// Rebuilds the standard statement of `kind` (0 or 1) with `columnFormat` and stores it, in
// one transaction; a missing statement is created under its standard number. The wizard runs
// it before it checks and prints a standard statement, so the statement follows the chart. A
// statement stored there under another title (a user's, numbered so by an earlier version)
// is first saved as a new statement of its own.
void autoCreateFStmt(db::Database& db, FStmtKind kind, const QString& columnFormat);

}  // namespace ledger
