/*
 * Keeps financial statement definitions in FStmt and its child tables: FStmtLin for lines,
 * FStmtLAc for account ranges and FStmtLTo for a line's memberships in total lines. saveFStmt
 * checks a statement in memory and writes or updates its header row. It then deletes and rewrites
 * every child row inside one transaction, and hands the written copy back only after the commit.
 * buildFStmt fills a statement's lines from a chart through TemplateWriter, which numbers headings
 * and detail lines from 1 and total lines from the chart's row count plus 100. autoCreateFStmt
 * loads, rebuilds and saves a standard statement under its fixed number.
 */
#include "ledger/FStmtStore.h"

#include <algorithm>

#include "platform/db/Database.h"
#include "platform/db/RowWriter.h"
#include "platform/ui/Messages.h"

namespace ledger {

namespace {

const QString TitleRequired = QStringLiteral("Field 'Statement Title' must have a value");
const QString FormatRequired = QStringLiteral("Field 'Column Format' must have a value");
const QString MemberOfNonTotal = QStringLiteral("Baris '%1' ditambahkan pada baris yang bukan baris total.");
const QString TotalAsMember = QStringLiteral("Baris total '%1' tidak dapat ditambahkan pada baris total.");

// Clears the ranges, memberships and lines of one statement; the FStmt header row itself is left
// to the caller.
void deleteChildren(db::Database& db, int stmtId)
{
    for (const char* sql : {"DELETE FROM FStmtLAc WHERE StmtID = :id", "DELETE FROM FStmtLTo WHERE StmtID = :id",
                            "DELETE FROM FStmtLin WHERE StmtID = :id"})
        db.prepare(sql).bind(":id", stmtId).exec();
}

// One code per format: an older spelling is stored as its format's code.
QString storedFormat(const FStmtStatement& s)
{
    // A text that format() does not recognise is stored exactly as given.
    const std::optional<FStmtFormat> format = s.format();
    return format ? fstmtFormatCode(*format) : s.columnFormat;
}

void checkBeforeSave(const FStmtStatement& s)
{
    if (s.title.trimmed().isEmpty()) throw ui::InputError(TitleRequired);
    if (s.columnFormat.trimmed().isEmpty()) throw ui::InputError(FormatRequired);
    for (const FStmtLine& l : s.lines) {
        if (l.totals.empty()) continue;
        if (!fstmtHasRanges(l.type)) throw ui::InputError(TotalAsMember.arg(l.heading));
        for (int t : l.totals) {
            const FStmtLine* total = s.line(t);
            if (!total || !fstmtIsTotal(total->type)) throw ui::InputError(MemberOfNonTotal.arg(l.heading));
        }
    }
}

// Needs `s.stmtId` set. The three inserts are prepared once and reset before each row is bound.
// Lines go in vector order with their own LineNo, and each line's ranges and memberships are
// written right after it, keyed by the line's Seq. A membership also stores fstmtSeqKey for the
// total line.
void writeRows(db::Database& db, const FStmtStatement& s)
{
    const int id = *s.stmtId;
    db::Statement line = db.prepare(
        "INSERT INTO FStmtLin (StmtID, Seq, StmtIDSeq, LineNo, LineHeading, LineType) "
        "VALUES (:id, :seq, :key, :no, :heading, :type)");
    db::Statement range =
        db.prepare("INSERT INTO FStmtLAc (StmtID, Seq, AccountFrom, AccountTo) VALUES (:id, :seq, :from, :to)");
    db::Statement member = db.prepare(
        "INSERT INTO FStmtLTo (StmtID, Seq, TotalLineSeq, StmtIDTotalLineSeq) "
        "VALUES (:id, :seq, :total, :key)");
    for (const FStmtLine& l : s.lines) {
        line.reset();
        line.bind(":id", id)
            .bind(":seq", l.seq)
            .bind(":key", fstmtSeqKey(id, l.seq))
            .bind(":no", l.lineNo)
            .bind(":heading", l.heading)
            .bind(":type", fstmtLineTypeText(l.type));
        line.exec();
        for (const FStmtRange& r : l.ranges) {
            range.reset();
            range.bind(":id", id).bind(":seq", l.seq).bind(":from", r.accountFrom).bind(":to", r.accountTo);
            range.exec();
        }
        for (int t : l.totals) {
            member.reset();
            member.bind(":id", id).bind(":seq", l.seq).bind(":total", t).bind(":key", fstmtSeqKey(id, t));
            member.exec();
        }
    }
}

// `rowCount` counts every GLAccnt row whatever `sql` filters, so when deleted accounts are left
// out it exceeds `accounts.size()`. The query must return number, name and type in that column
// order.
FStmtChart readChart(db::Database& db, const char* sql)
{
    FStmtChart chart;
    db::Statement count = db.prepare("SELECT COUNT(*) FROM GLAccnt");
    if (count.step()) chart.rowCount = count.getInt(0);
    db::Statement st = db.prepare(sql);
    while (st.step()) chart.accounts.push_back({st.getText(0), st.getText(1), st.getInt(2)});
    return chart;
}

// The titles a standard statement of the kind goes by; the templates keep them.
bool titleSuits(const QString& title, FStmtKind kind)
{
    // Prefixes are matched case-sensitively; every kind other than the income statement is judged
    // as a balance sheet.
    if (kind == FStmtKind::IncomeStatement)
        return title.startsWith(QLatin1String("Laba")) || title.startsWith(QLatin1String("Profit"));
    return title.startsWith(QLatin1String("Neraca"));
}

// Builds the lines of a template: headings and detail lines take the next `Seq`, total
// lines their fixed one; every line takes the next `LineNo`.
class TemplateWriter {
public:
    // Holds references, so the statement and chart must outlive the writer; clearing the lines
    // makes every build start from none.
    TemplateWriter(FStmtStatement& s, const FStmtChart& chart) : s_(s), chart_(chart) { s_.lines.clear(); }

    // An empty text gives a blank spacer line.
    void heading(const QString& text) { add(nextSeq_++, text, FStmtLineType::Heading); }
    // The Seq comes from the offset alone, so detail lines can name a total before that total line
    // is added.
    void total(int offset, const QString& text, FStmtLineType type) { add(totalSeq(offset), text, type); }
    // One detail line per account of the type not placed yet, added into the totals at the
    // given offsets.
    void accounts(int accountType, FStmtLineType type, std::initializer_list<int> totals)
    {
        for (const FStmtAccount& a : chart_.accounts)
            if (a.type == accountType && !placed(a)) {
                // The name is cut to 40 characters, and the line gets one range holding only this
                // account as its start.
                FStmtLine& l = add(nextSeq_++, a.name.left(40), type);
                l.ranges.push_back({a.account, {}});
                for (int t : totals) l.totals.push_back(totalSeq(t));
            }
    }
    // One detail line with a range per account of the types, and of the accounts of
    // `namesakeType` that bear the line's own name (the new company's equity account "Laba
    // Tahun Berjalan" beside the computed result of the year): one line, never two of one name.
    void detailOver(const QString& text, std::initializer_list<int> accountTypes, std::initializer_list<int> totals,
                    int namesakeType = 0)
    {
        // Must run before accounts() for `namesakeType`, because only then are the namesakes
        // already in `placed_` and skipped there.
        FStmtLine& l = add(nextSeq_++, text, FStmtLineType::Detail);
        for (const FStmtAccount& a : chart_.accounts) {
            const bool namesake =
                a.type == namesakeType && a.name.trimmed().compare(text, Qt::CaseInsensitive) == 0;
            if (namesake) placed_.push_back(a.account);
            if (namesake || std::find(accountTypes.begin(), accountTypes.end(), a.type) != accountTypes.end())
                l.ranges.push_back({a.account, {}});
        }
        // The chart may come in name order; sorting puts the ranges in account-number order.
        std::sort(l.ranges.begin(), l.ranges.end(),
                  [](const FStmtRange& a, const FStmtRange& b) { return a.accountFrom < b.accountFrom; });
        for (int t : totals) l.totals.push_back(totalSeq(t));
    }

private:
    bool placed(const FStmtAccount& a) const
    {
        return std::find(placed_.begin(), placed_.end(), a.account) != placed_.end();
    }
    // Example: a chart of 40 rows puts the totals at Seq 140, 141 and so on. Headings and detail
    // lines stay well below, since there is at most one detail line per account plus the
    // template's few headings.
    int totalSeq(int offset) const { return chart_.rowCount + 100 + offset; }
    // The returned reference is good only until the next add(), which may reallocate the vector.
    FStmtLine& add(int seq, const QString& text, FStmtLineType type)
    {
        FStmtLine l;
        l.seq = seq;
        l.lineNo = nextLineNo_++;
        l.heading = text;
        l.type = type;
        s_.lines.push_back(std::move(l));
        return s_.lines.back();
    }

    FStmtStatement& s_;
    const FStmtChart& chart_;
    int nextSeq_ = 1;
    int nextLineNo_ = 1;
    std::vector<QString> placed_;   // accounts already on a line
};

}  // namespace

int saveFStmt(db::Database& db, FStmtStatement& s)
{
    // The check runs before the transaction opens, so a refused statement touches nothing.
    checkBeforeSave(s);
    // Writes go through a copy, so the caller's statement keeps its old state when any step
    // throws.
    FStmtStatement written = s;
    written.columnFormat = storedFormat(s);
    db::Transaction tx(db);
    if (written.stmtId) {
        db::Statement update =
            db.prepare("UPDATE FStmt SET StmtTitle = :title, ColumnFormat = :format WHERE StmtID = :id");
        update.bind(":title", written.title).bind(":format", written.columnFormat).bind(":id", *written.stmtId);
        // No row updated means the statement is gone from FStmt, which is reported as a conflict.
        if (update.exec() == 0) db::raiseConflict(db, "FStmt", {{"StmtID", *written.stmtId}});
        deleteChildren(db, *written.stmtId);
    } else {
        // The standard statements own 0 and 1 (the wizard prints them under their standard
        // titles, and a rebuild replaces their lines): a user's statement never takes them.
        written.stmtId = static_cast<int>(db::takeCounter(
            db, "FStmtCtl", "NextStmtID", [](int64_t next) { return std::max<int64_t>(next, fstmtFirstUserId()); }));
        // The header row is written before the child rows that carry its StmtID.
        db.prepare("INSERT INTO FStmt (StmtID, StmtTitle, ColumnFormat) VALUES (:id, :title, :format)")
            .bind(":id", *written.stmtId)
            .bind(":title", written.title)
            .bind(":format", written.columnFormat)
            .exec();
    }
    writeRows(db, written);
    tx.commit();
    // The caller now holds the assigned StmtID and the stored format code.
    s = std::move(written);
    return *s.stmtId;
}

void deleteFStmt(db::Database& db, int stmtId)
{
    db::Transaction tx(db);
    deleteChildren(db, stmtId);
    db.prepare("DELETE FROM FStmt WHERE StmtID = :id").bind(":id", stmtId).exec();
    tx.commit();
}

// Only the balance sheet maps to 1; any other kind maps to 0.
int fstmtStandardId(FStmtKind kind) { return kind == FStmtKind::BalanceSheet ? 1 : 0; }

int fstmtFirstUserId() { return fstmtStandardId(FStmtKind::BalanceSheet) + 1; }

FStmtChart readFStmtChartByNumber(db::Database& db)
{
    return readChart(db, "SELECT GLAccount, AccountName, AccountType FROM GLAccnt ORDER BY GLAccount");
}

FStmtChart readFStmtChartByName(db::Database& db)
{
    return readChart(db,
                     "SELECT GLAccount, AccountName, AccountType FROM GLAccnt WHERE DeletedAt IS NULL "
                     "ORDER BY AccountName, GLAccount");
}

// Income template: revenue accounts (type 3) feed totals 0 and 2, expense accounts (type 4) feed
// totals 1 and 2, and total 2 is the net result. Balance template: assets feed total 0 and
// liabilities feed totals 1 and 3. The year's result line and the other equity accounts feed
// totals 2 and 3. Example with 40 rows: Total Harta is 140, Total Kewajiban 141, Total Modal 142
// and Total Kewajiban & Modal 143.
void buildFStmt(FStmtStatement& s, FStmtKind kind, const FStmtChart& chart)
{
    using T = FStmtLineType;
    TemplateWriter w(s, chart);
    if (kind == FStmtKind::IncomeStatement) {
        if (!titleSuits(s.title, kind)) s.title = QStringLiteral("Laba/Rugi");
        // A format is kept only when it starts with the kind's prefix; otherwise the standard
        // format code replaces it.
        if (!s.columnFormat.startsWith(QLatin1String("Laba Rugi")))
            s.columnFormat = fstmtFormatCode(FStmtFormat::IncomeStandard);
        w.heading(QStringLiteral("Pendapatan"));
        w.accounts(3, T::DetailRevenue, {0, 2});
        w.total(0, QStringLiteral("Total Pendapatan"), T::TotalRevenue);
        w.heading({});
        w.heading(QStringLiteral("Biaya"));
        w.accounts(4, T::Detail, {1, 2});
        w.total(1, QStringLiteral("Total Biaya"), T::Total);
        w.heading({});
        w.total(2, QStringLiteral("Laba Bersih"), T::TotalRevenue);
        return;
    }
    if (!titleSuits(s.title, kind)) s.title = QStringLiteral("Neraca");
    if (!s.columnFormat.startsWith(QLatin1String("Neraca")))
        s.columnFormat = fstmtFormatCode(FStmtFormat::BalanceStandard);
    w.heading(QStringLiteral("HARTA"));
    w.accounts(1, T::Detail, {0});
    w.total(0, QStringLiteral("Total Harta"), T::Total);
    w.heading({});
    w.heading({});
    w.heading(QStringLiteral("KEWAJIBAN & MODAL"));
    w.heading(QStringLiteral("Kewajiban"));
    w.accounts(2, T::Detail, {1, 3});
    w.total(1, QStringLiteral("Total Kewajiban"), T::Total);
    w.heading({});
    w.heading(QStringLiteral("Modal"));
    // Placed before the equity accounts, so an equity account named like this line is counted here
    // and not given a second line of its own.
    w.detailOver(QStringLiteral("Laba tahun berjalan"), {3, 4}, {2, 3}, 5);
    w.accounts(5, T::Detail, {2, 3});
    w.total(2, QStringLiteral("Total Modal"), T::Total);
    w.total(3, QStringLiteral("Total Kewajiban & Modal"), T::Total);
}

void autoCreateFStmt(db::Database& db, FStmtKind kind, const QString& columnFormat)
{
    const int id = fstmtStandardId(kind);
    db::Transaction tx(db);
    // Loading, moving a foreign statement away and the rebuild all run inside this one
    // transaction.
    std::optional<FStmtStatement> stored = loadFStmt(db, id);
    // A statement of the user's own that an earlier version numbered 0 or 1 moves to a number
    // of its own rather than be overwritten.
    if (stored && !titleSuits(stored->title, kind)) {
        // The copy loses its number, so saveFStmt gives it a new one from the counter.
        FStmtStatement own = *stored;
        own.stmtId.reset();
        saveFStmt(db, own);
        // An empty title fails titleSuits, so buildFStmt sets the standard title.
        stored->title.clear();
    }
    FStmtStatement s = stored ? *stored : FStmtStatement{};
    // The requested format always goes in first; buildFStmt replaces it only when it does not suit
    // the kind.
    s.columnFormat = columnFormat;
    buildFStmt(s, kind, readFStmtChartByName(db));
    if (!stored) {
        // A missing statement first gets its header row under the standard number, so saveFStmt
        // below takes its update path instead of drawing a counter number.
        db.prepare("INSERT INTO FStmt (StmtID, StmtTitle, ColumnFormat) VALUES (:id, :title, :format)")
            .bind(":id", id)
            .bind(":title", s.title)
            .bind(":format", s.columnFormat)
            .exec();
        s.stmtId = id;
    }
    saveFStmt(db, s);
    tx.commit();
}

}  // namespace ledger
