#pragma once
// The print of a financial statement definition: its lines in line order, each with up to six
// amount columns taken from the ledger totals (and budgets) of the chosen year and period, in
// one of seven column formats. Detail lines add up their account ranges, total lines re-add
// the ranges of the lines attached to them; revenue lines change sign on the income-statement
// formats.
//
// Item names, for the page model: "LineHeading" and "Column1" to "Column6" per line (a column
// the format leaves empty prints nothing), "Rule1" to "Rule6" above the amounts of a total
// line; "Heading1" to "Heading6" for the column headings; "title", "lblPeriod",
// "lblSubaccounts" and "lblCompany" in the title band.

#include <QString>

#include <array>
#include <optional>
#include <vector>

#include "platform/db/Money.h"
#include "platform/report/Report.h"

namespace db {
class Database;
}

namespace ledger {

// The computed columns of a statement line.
enum class StmtColumn {
    ActChgThisMon,
    ActChgLastMon,
    ActChgThisMonLastYr,
    ActChgYTD,
    ActChgYTDLastYr,
    ActBalThisMon,
    ActBalThisMonLastYr,
    BudChgThisMon,
    BudChgYTD,
    BudBalThisMon,
    Variance1,
    Variance2,
};

struct StmtFormatColumn {
    StmtColumn column;
    QString heading;
};

// The printed columns of a stored column format, left to right (at most six); a text that
// names none of the seven formats has none, and its statement prints captions only.
std::vector<StmtFormatColumn> statementColumns(const QString& columnFormat);

// What to print: the statement, the year and period, and the sub-accounts (0 = all).
struct StmtPrintOptions {
    qint64 stmtID = 0;
    int glYear = 0;
    int glPeriod = 1;
    std::array<qint64, 3> subAccountIDs{0, 0, 0};
    QString columnFormat;
};

// One printed line: its caption and type and the amounts of the format's columns (none for a
// heading line or a format without columns).
struct StmtPrintLine {
    QString heading;
    QString lineType;
    std::vector<db::Money> amounts;
};

// The statement's lines in line order with their columns computed; exact money sums. With
// sub-accounts chosen, the actual figures are the history lines carrying them and the budget
// figures the budget rows carrying them.
std::vector<StmtPrintLine> statementPrintLines(db::Database& db, const StmtPrintOptions& options);

}  // namespace ledger

class TrptFinancialStmt : public report::Report {
public:
    // The title comes from `StmtTitle`, the sub-account line from `subAccountsCaption` (the
    // names of the chosen sub-accounts, joined by " - ").
    TrptFinancialStmt(db::Database& db, const ledger::StmtPrintOptions& options, const QString& StmtTitle,
                      const QString& subAccountsCaption, bool quickReportA4);
};
