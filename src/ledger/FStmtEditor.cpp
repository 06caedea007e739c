/*
 * Applies the editing rules to a statement held in memory. Lines are addressed by Seq; ranges and
 * memberships are addressed by their index within a line. The constructor keeps a copy of the
 * statement as opened and sets the next Seq and LineNo above the highest ones in use. appendLine
 * takes and advances both counters, so Seq values are not reused while the editor exists. Refusals
 * are thrown as ui::InputError before anything changes, while an unknown Seq is a ProgramError.
 * save hands the statement to saveFStmt and then makes it the new opened copy.
 */
#include "ledger/FStmtEditor.h"

#include <algorithm>

#include "platform/db/Diagnostics.h"
#include "platform/ui/Messages.h"

namespace ledger {

namespace {

const QString NotAType = QStringLiteral("Pilih item dari daftar yang ada.");
const QString DetailInUse = QStringLiteral(
    "Untuk mengubah detai baris menjadi header atau total, Anda harus menghapus "
    "properti detail baris (total dan akun).");
const QString FromRequired =
    QStringLiteral("Data 'Dari Akun' harus diisi...\rLakukan perubahan atau tekan Esc untuk membatalkan");
const QString FromTwice = QStringLiteral(
    "'Dari Akun' sudah didefinisikan...\rMasukkan nomer akun yang berbeda atau tekan Esc untuk membatalkan.");
const QString TotalTwice = QStringLiteral("'Total' telah didefinisikan");
const QString OnlyDetailsInTotals = QStringLiteral("Hanya baris detail yang dapat ditambahkan pada baris total.");
const QString NotATotal = QStringLiteral("Pilih baris total dari daftar yang ada.");

}  // namespace

FStmtEditor::FStmtEditor(FStmtStatement statement) : s_(std::move(statement)), opened_(s_)
{
    for (const FStmtLine& l : s_.lines) {
        // With Seqs 1, 2 and 5, the next line gets 6 rather than 3.
        nextSeq_ = std::max(nextSeq_, l.seq + 1);
        nextLineNo_ = std::max(nextLineNo_, l.lineNo + 1);
    }
}

const FStmtLine* FStmtEditor::lineAt(int row) const
{
    return row >= 0 && row < static_cast<int>(s_.lines.size()) ? &s_.lines[static_cast<size_t>(row)] : nullptr;
}

int FStmtEditor::rowOf(int seq) const
{
    for (size_t i = 0; i < s_.lines.size(); ++i)
        if (s_.lines[i].seq == seq) return static_cast<int>(i);
    return -1;
}

FStmtLine& FStmtEditor::line(int seq)
{
    FStmtLine* l = s_.line(seq);
    // A miss means the caller holds a Seq that is not in the statement, which is treated as a
    // program error rather than as a user refusal.
    if (!l) throw diag::ProgramError("no statement line with Seq " + std::to_string(seq));
    return *l;
}

int FStmtEditor::appendLine(FStmtLineType type, const QString& heading)
{
    FStmtLine l;
    l.seq = nextSeq_++;
    l.lineNo = nextLineNo_++;
    l.type = type;
    l.heading = heading;
    s_.lines.push_back(std::move(l));
    return s_.lines.back().seq;
}

void FStmtEditor::setHeading(int seq, const QString& heading) { line(seq).heading = heading; }

void FStmtEditor::setType(int seq, const QString& typeText)
{
    const std::optional<FStmtLineType> type = fstmtLineTypeFromText(typeText);
    if (!type) throw ui::InputError(NotAType);
    FStmtLine& l = line(seq);
    // Switching between Detail and DetailRevenue is allowed, since both hold ranges. Leaving the
    // detail types is refused, but only while ranges or memberships remain.
    if (fstmtHasRanges(l.type) && !fstmtHasRanges(*type) && (!l.ranges.empty() || !l.totals.empty()))
        throw ui::InputError(DetailInUse);
    const bool wasTotal = fstmtIsTotal(l.type);
    l.type = *type;
    // Members of a line that is no longer a total would add into nothing.
    if (wasTotal && !fstmtIsTotal(*type))
        for (FStmtLine& other : s_.lines) std::erase(other.totals, seq);
}

void FStmtEditor::deleteLine(int seq)
{
    const int row = rowOf(seq);
    if (row < 0) return;
    // Memberships pointing at this line are first removed from every line. A Seq that is not found
    // changes nothing.
    for (FStmtLine& other : s_.lines) std::erase(other.totals, seq);
    s_.lines.erase(s_.lines.begin() + row);
}

bool FStmtEditor::swapWith(int seq, int step)
{
    const int row = rowOf(seq);
    const int other = row + step;
    if (row < 0 || other < 0 || other >= static_cast<int>(s_.lines.size())) return false;
    FStmtLine& a = s_.lines[static_cast<size_t>(row)];
    FStmtLine& b = s_.lines[static_cast<size_t>(other)];
    // LineNo values stay with the positions. Say row 2 holds A with LineNo 2 and row 3 holds B
    // with LineNo 3. After both swaps, row 2 holds B with LineNo 2 and row 3 holds A with LineNo
    // 3, so vector order still matches LineNo order.
    std::swap(a.lineNo, b.lineNo);
    std::swap(a, b);
    return true;
}

bool FStmtEditor::moveUp(int seq) { return swapWith(seq, -1); }

bool FStmtEditor::moveDown(int seq) { return swapWith(seq, 1); }

int FStmtEditor::placeRange(FStmtLine& l, const FStmtRange& range, int skipIndex)
{
    // All checks come before any change, so a refused range leaves the line untouched. When
    // changing a range, skipIndex leaves the range being replaced out of the duplicate test, so
    // keeping the same start is accepted.
    if (range.accountFrom.trimmed().isEmpty()) throw ui::InputError(FromRequired);
    for (int i = 0; i < static_cast<int>(l.ranges.size()); ++i)
        if (i != skipIndex && l.ranges[static_cast<size_t>(i)].accountFrom == range.accountFrom)
            throw ui::InputError(FromTwice);
    if (skipIndex >= 0) l.ranges.erase(l.ranges.begin() + skipIndex);
    // The replaced range is removed before upper_bound searches, so the list stays sorted by
    // accountFrom. For example, with starts "1100" and "1300", adding "1200" is inserted at index
    // 1, which is returned.
    auto at = std::upper_bound(l.ranges.begin(), l.ranges.end(), range,
                               [](const FStmtRange& a, const FStmtRange& b) { return a.accountFrom < b.accountFrom; });
    const auto index = at - l.ranges.begin();
    l.ranges.insert(at, range);
    return static_cast<int>(index);
}

int FStmtEditor::addRange(int seq, const FStmtRange& range) { return placeRange(line(seq), range, -1); }

int FStmtEditor::changeRange(int seq, int index, const FStmtRange& range)
{
    FStmtLine& l = line(seq);
    // An index outside the list turns the change into an add.
    if (index < 0 || index >= static_cast<int>(l.ranges.size())) return addRange(seq, range);
    return placeRange(l, range, index);
}

void FStmtEditor::deleteRange(int seq, int index)
{
    FStmtLine& l = line(seq);
    // An out-of-range index is ignored.
    if (index >= 0 && index < static_cast<int>(l.ranges.size())) l.ranges.erase(l.ranges.begin() + index);
}

void FStmtEditor::checkTotal(const FStmtLine& member, int totalSeq, int skipIndex) const
{
    // A total adds the ranges of its members; a total line has none, so it cannot be a member.
    if (!fstmtHasRanges(member.type)) throw ui::InputError(OnlyDetailsInTotals);
    const FStmtLine* total = s_.line(totalSeq);
    // A Seq with no line and a line that is neither Total nor TotalRevenue are refused the same
    // way. Because a member must be a detail line, a line can never be added into itself.
    if (!total || !fstmtIsTotal(total->type)) throw ui::InputError(NotATotal);
    for (int i = 0; i < static_cast<int>(member.totals.size()); ++i)
        if (i != skipIndex && member.totals[static_cast<size_t>(i)] == totalSeq) throw ui::InputError(TotalTwice);
}

void FStmtEditor::addTotal(int seq, int totalSeq)
{
    FStmtLine& l = line(seq);
    checkTotal(l, totalSeq, -1);
    l.totals.push_back(totalSeq);
}

void FStmtEditor::changeTotal(int seq, int index, int totalSeq)
{
    FStmtLine& l = line(seq);
    if (index < 0 || index >= static_cast<int>(l.totals.size())) return addTotal(seq, totalSeq);
    // As in changeRange, the slot being replaced is skipped in the duplicate test, so choosing the
    // same total again is accepted.
    checkTotal(l, totalSeq, index);
    l.totals[static_cast<size_t>(index)] = totalSeq;
}

void FStmtEditor::deleteTotal(int seq, int index)
{
    FStmtLine& l = line(seq);
    if (index >= 0 && index < static_cast<int>(l.totals.size())) l.totals.erase(l.totals.begin() + index);
}

std::vector<const FStmtLine*> FStmtEditor::totalLines() const
{
    std::vector<const FStmtLine*> totals;
    for (const FStmtLine& l : s_.lines)
        if (fstmtIsTotal(l.type)) totals.push_back(&l);
    return totals;
}

void FStmtEditor::autoCreate(FStmtKind kind, const FStmtChart& chart)
{
    buildFStmt(s_, kind, chart);
    // The next LineNo follows the new line count. nextSeq_ only grows, so a Seq handed out before
    // the rebuild is not handed out again.
    nextLineNo_ = static_cast<int>(s_.lines.size()) + 1;
    for (const FStmtLine& l : s_.lines) nextSeq_ = std::max(nextSeq_, l.seq + 1);
}

int FStmtEditor::save(db::Database& db)
{
    const int id = saveFStmt(db, s_);
    // opened_ is set only after saveFStmt returns, which makes modified() false. If saveFStmt
    // throws, opened_ is untouched and the edits still count as unsaved.
    opened_ = s_;
    return id;
}

}  // namespace ledger
