#pragma once
// Financial statement definitions: a statement (`FStmt`) is an ordered list of lines
// (`FStmtLin`); detail lines add up account ranges (`FStmtLAc`) and are added into total
// lines (`FStmtLTo`). This is the one model of those rows: the designer edits a `Statement`
// in memory and saves it whole, the automatic creation builds one, the print and the
// validation read one. Lines, ranges and memberships refer to a line by its `Seq`, which
// never changes; `LineNo` is only the order.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace ledger {

// The five line types, stored as their texts.
enum class FStmtLineType { Heading, Detail, DetailRevenue, Total, TotalRevenue };

// "Heading", "Detail", "Detail Pendapatan", "Total", "Total Pendapatan".
QString fstmtLineTypeText(FStmtLineType type);
const QStringList& fstmtLineTypeTexts();
// The type a stored text names (exactly as spelt); none for any other text.
std::optional<FStmtLineType> fstmtLineTypeFromText(const QString& text);
// Detail lines hold ranges and may be added into totals; total lines add their members.
bool fstmtHasRanges(FStmtLineType type);
bool fstmtIsTotal(FStmtLineType type);
// "Detail Pendapatan" and "Total Pendapatan": sign reversed on income-statement formats.
bool fstmtIsRevenue(FStmtLineType type);

// How a line of a type prints: caption left (report units), bold caption, band height, a thin
// rule above each printed amount.
struct FStmtLineLayout {
    int captionLeft = 0;
    bool bold = false;
    int bandHeight = 0;
    bool ruleAbove = false;
};
FStmtLineLayout fstmtLineLayout(FStmtLineType type);

// The seven column formats. Each is stored as one code (its text in `ColumnFormat`) and
// shown with one caption, in the designer as in the wizard.
enum class FStmtFormat {
    IncomeStandard,
    IncomeComparePeriod,
    IncomeCompareYear,
    IncomeCompareBudget,
    BalanceStandard,
    BalanceCompareYear,
    BalanceCompareBudget,
};
// The stored code, e.g. "Laba Rugi: Perbandingan periode".
QString fstmtFormatCode(FStmtFormat format);
// The caption users see (the same words as the code).
QString fstmtFormatCaption(FStmtFormat format);
// All seven, in the designer's order (income statement first).
const std::vector<FStmtFormat>& fstmtFormats();
// The format a stored text names; the older "Compare period/year/budget" spellings name the
// same formats. None for any other text.
std::optional<FStmtFormat> fstmtFormatFromCode(const QString& code);
// The income-statement formats (their codes begin with "Laba Rugi").
bool fstmtIsIncomeFormat(FStmtFormat format);

// One account range of a detail line. An empty `accountTo` means the single account
// `accountFrom`; the comparison is on the account number as text.
struct FStmtRange {
    QString accountFrom;
    QString accountTo;
    bool covers(const QString& account) const;
    bool operator==(const FStmtRange&) const = default;
};

struct FStmtLine {
    int seq = 0;      // identity within the statement, from 1
    int lineNo = 0;   // print order
    QString heading;  // may be empty (a blank line)
    FStmtLineType type = FStmtLineType::Heading;
    std::vector<FStmtRange> ranges;  // detail lines only, in the order of `accountFrom`
    std::vector<int> totals;         // `Seq` of the total lines this line is added into, as entered
    bool operator==(const FStmtLine&) const = default;
};

struct FStmtStatement {
    std::optional<int> stmtId;  // none until a new statement is saved
    QString title;
    QString columnFormat;          // the stored text; see fstmtFormatFromCode
    std::vector<FStmtLine> lines;  // in `LineNo` order

    std::optional<FStmtFormat> format() const { return fstmtFormatFromCode(columnFormat); }
    const FStmtLine* line(int seq) const;
    FStmtLine* line(int seq);
    // The lines added into the total line `totalSeq`, in print order.
    std::vector<const FStmtLine*> membersOf(int totalSeq) const;
    bool operator==(const FStmtStatement&) const = default;
};

// `StmtIDSeq` / `StmtIDTotalLineSeq`: "3-12" for statement 3, line 12.
QString fstmtSeqKey(int stmtId, int seq);

// Reads statement `stmtId` with its lines (by `LineNo`, then `Seq`), ranges and memberships;
// none when it is not stored. A line type outside the five is read as a heading.
std::optional<FStmtStatement> loadFStmt(db::Database& db, int stmtId);

}  // namespace ledger
