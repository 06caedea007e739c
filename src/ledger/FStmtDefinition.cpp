/*
 * Maps financial-statement line types and column formats to and from their stored texts, gives
 * each line type its print layout, and reads a whole statement from the database. The text lookups
 * use the enum value as an index, so the order of both tables must match the order of their enums.
 * loadFStmt reads the statement row, then its lines, then attaches ranges and total memberships to
 * the lines found by Seq. Rows whose Seq has no line are passed over.
 */
#include "ledger/FStmtDefinition.h"

#include <algorithm>
#include <array>

#include "platform/db/Database.h"

namespace ledger {

namespace {

struct FormatNames {
    FStmtFormat format;
    QString code;
    QString olderCode;  // how earlier designers stored the comparison formats
};

// Entries must stay in FStmtFormat's order, because fstmtFormatCode indexes by the enum value and
// fstmtFormats lists formats in this order. std::array::at throws std::out_of_range for a value
// outside the seven.
const std::array<FormatNames, 7>& formatNames()
{
    static const std::array<FormatNames, 7> names{{
        {FStmtFormat::IncomeStandard, QStringLiteral("Laba Rugi: Standar"), {}},
        {FStmtFormat::IncomeComparePeriod, QStringLiteral("Laba Rugi: Perbandingan periode"),
         QStringLiteral("Laba Rugi: Compare period")},
        {FStmtFormat::IncomeCompareYear, QStringLiteral("Laba Rugi: Perbandingan tahun"),
         QStringLiteral("Laba Rugi: Compare year")},
        {FStmtFormat::IncomeCompareBudget, QStringLiteral("Laba Rugi: Perbandingan anggaran"),
         QStringLiteral("Laba Rugi: Compare budget")},
        {FStmtFormat::BalanceStandard, QStringLiteral("Neraca: Standar"), {}},
        {FStmtFormat::BalanceCompareYear, QStringLiteral("Neraca: Perbandingan tahun"),
         QStringLiteral("Neraca: Compare year")},
        {FStmtFormat::BalanceCompareBudget, QStringLiteral("Neraca: Perbandingan anggaran"),
         QStringLiteral("Neraca: Compare budget")},
    }};
    return names;
}

}  // namespace

const QStringList& fstmtLineTypeTexts()
{
    // The text at index i names the FStmtLineType whose value is i. Texts are matched exactly, so
    // "detail" or "Detail " names no type.
    static const QStringList texts{QStringLiteral("Heading"), QStringLiteral("Detail"),
                                   QStringLiteral("Detail Pendapatan"), QStringLiteral("Total"),
                                   QStringLiteral("Total Pendapatan")};
    return texts;
}

QString fstmtLineTypeText(FStmtLineType type) { return fstmtLineTypeTexts().at(static_cast<int>(type)); }

std::optional<FStmtLineType> fstmtLineTypeFromText(const QString& text)
{
    const qsizetype i = fstmtLineTypeTexts().indexOf(text);
    if (i < 0) return std::nullopt;
    return static_cast<FStmtLineType>(i);
}

bool fstmtHasRanges(FStmtLineType type)
{
    return type == FStmtLineType::Detail || type == FStmtLineType::DetailRevenue;
}

bool fstmtIsTotal(FStmtLineType type) { return type == FStmtLineType::Total || type == FStmtLineType::TotalRevenue; }

bool fstmtIsRevenue(FStmtLineType type)
{
    return type == FStmtLineType::DetailRevenue || type == FStmtLineType::TotalRevenue;
}

FStmtLineLayout fstmtLineLayout(FStmtLineType type)
{
    // Headings print furthest left and in bold. Totals sit at 24 with a rule above their amounts,
    // and detail lines sit at 36 with the smallest band.
    if (type == FStmtLineType::Heading) return {12, true, 18, false};
    if (fstmtIsTotal(type)) return {24, false, 20, true};
    return {36, false, 16, false};
}

QString fstmtFormatCode(FStmtFormat format) { return formatNames().at(static_cast<size_t>(format)).code; }

QString fstmtFormatCaption(FStmtFormat format) { return fstmtFormatCode(format); }

const std::vector<FStmtFormat>& fstmtFormats()
{
    // Built once, on the first call, from formatNames, so the two lists stay in the same order.
    static const std::vector<FStmtFormat> all = [] {
        std::vector<FStmtFormat> v;
        for (const FormatNames& n : formatNames()) v.push_back(n.format);
        return v;
    }();
    return all;
}

std::optional<FStmtFormat> fstmtFormatFromCode(const QString& code)
{
    for (const FormatNames& n : formatNames())
        if (code == n.code || (!n.olderCode.isEmpty() && code == n.olderCode)) return n.format;
    return std::nullopt;
}

bool fstmtIsIncomeFormat(FStmtFormat format)
{
    // Relies on the four income formats being declared first: IncomeStandard to
    // IncomeCompareBudget are 0 to 3, and the balance formats are 4 to 6.
    return static_cast<int>(format) <= static_cast<int>(FStmtFormat::IncomeCompareBudget);
}

bool FStmtRange::covers(const QString& account) const
{
    // The comparison is ordinal on the text, not numeric. With the range "1100" to "1199", "1150"
    // is covered. "12" is not, because it sorts after "1199", and "11" is not, because a prefix
    // sorts before "1100".
    const QString& to = accountTo.isEmpty() ? accountFrom : accountTo;
    return QString::compare(account, accountFrom) >= 0 && QString::compare(account, to) <= 0;
}

const FStmtLine* FStmtStatement::line(int seq) const
{
    // A linear search by Seq, which is the line's identity, so the line's position in the vector
    // plays no part.
    auto it = std::find_if(lines.begin(), lines.end(), [seq](const FStmtLine& l) { return l.seq == seq; });
    return it == lines.end() ? nullptr : &*it;
}

// The non-const overload reuses the const search and casts const away, which is valid because
// *this is non-const here.
FStmtLine* FStmtStatement::line(int seq) { return const_cast<FStmtLine*>(std::as_const(*this).line(seq)); }

std::vector<const FStmtLine*> FStmtStatement::membersOf(int totalSeq) const
{
    std::vector<const FStmtLine*> members;
    // Lines are scanned in vector order, which is print order, so members come back in print
    // order.
    for (const FStmtLine& l : lines)
        if (std::find(l.totals.begin(), l.totals.end(), totalSeq) != l.totals.end()) members.push_back(&l);
    return members;
}

QString fstmtSeqKey(int stmtId, int seq) { return QString::number(stmtId) + QLatin1Char('-') + QString::number(seq); }

std::optional<FStmtStatement> loadFStmt(db::Database& db, int stmtId)
{
    db::Statement head = db.prepare("SELECT StmtTitle, ColumnFormat FROM FStmt WHERE StmtID = :id");
    head.bind(":id", stmtId);
    // With no FStmt row nothing is returned, rather than an empty statement.
    if (!head.step()) return std::nullopt;
    FStmtStatement s;
    s.stmtId = stmtId;
    s.title = head.getText(0);
    s.columnFormat = head.getText(1);

    db::Statement lines =
        db.prepare("SELECT Seq, LineNo, LineHeading, LineType FROM FStmtLin WHERE StmtID = :id ORDER BY LineNo, Seq");
    lines.bind(":id", stmtId);
    while (lines.step()) {
        FStmtLine l;
        l.seq = lines.getInt(0);
        l.lineNo = lines.getInt(1);
        l.heading = lines.getText(2);
        l.type = fstmtLineTypeFromText(lines.getText(3)).value_or(FStmtLineType::Heading);
        s.lines.push_back(std::move(l));
    }

    db::Statement ranges =
        db.prepare("SELECT Seq, AccountFrom, AccountTo FROM FStmtLAc WHERE StmtID = :id ORDER BY Seq, AccountFrom");
    ranges.bind(":id", stmtId);
    while (ranges.step())
        if (FStmtLine* l = s.line(ranges.getInt(0))) l->ranges.push_back({ranges.getText(1), ranges.getText(2)});

    db::Statement totals =
        db.prepare("SELECT Seq, TotalLineSeq FROM FStmtLTo WHERE StmtID = :id ORDER BY Seq, SeqEntered");
    totals.bind(":id", stmtId);
    // Ordering by SeqEntered keeps each line's memberships in the order they were entered.
    while (totals.step())
        if (FStmtLine* l = s.line(totals.getInt(0))) l->totals.push_back(totals.getInt(1));
    return s;
}

}  // namespace ledger
