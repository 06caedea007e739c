#pragma once
// One statement being edited in memory, with the editing rules of its lines, ranges and
// memberships. Nothing is written until save(); dropping the editor leaves the stored
// statement as it was. Refusals are ui::InputError with the system's messages.

#include "ledger/FStmtDefinition.h"
#include "ledger/FStmtStore.h"

namespace db {
class Database;
}

namespace ledger {

class FStmtEditor {
public:
    // A stored statement as loaded, or a new one (no `stmtId`, no lines).
    explicit FStmtEditor(FStmtStatement statement = {});

    const FStmtStatement& statement() const { return s_; }
    bool isNew() const { return !s_.stmtId; }
    // Whether anything differs from what was opened.
    bool modified() const { return !(s_ == opened_); }
    // Whether the statement's own fields (title, format) differ from what was opened.
    bool headerModified() const { return s_.title != opened_.title || s_.columnFormat != opened_.columnFormat; }

    void setTitle(const QString& title) { s_.title = title; }
    void setColumnFormat(const QString& code) { s_.columnFormat = code; }

    // The line at position `row` of the print order; null past the end.
    const FStmtLine* lineAt(int row) const;
    int rowOf(int seq) const;  // -1 when there is no such line

    // Appends a line after the last one, with the next `Seq` and `LineNo`; returns its `Seq`.
    // A new line is a heading until its type is chosen.
    int appendLine(FStmtLineType type = FStmtLineType::Heading, const QString& heading = {});
    void setHeading(int seq, const QString& heading);
    // Refuses a text that is not one of the five types, and a detail line that would stop
    // being one while it still has ranges or memberships. A total line that stops being one
    // loses the memberships that point at it.
    void setType(int seq, const QString& typeText);
    // Deletes the line with its ranges, its memberships and, for a total line, the
    // memberships of other lines in it. Its `Seq` is not given out again.
    void deleteLine(int seq);
    // Swaps the line with its neighbour in the print order; false at the first/last line.
    bool moveUp(int seq);
    bool moveDown(int seq);

    // Ranges of a detail line, kept in the order of `accountFrom`. Each returns the range's
    // new position. An empty start or one the line already has is refused.
    int addRange(int seq, const FStmtRange& range);
    int changeRange(int seq, int index, const FStmtRange& range);
    void deleteRange(int seq, int index);

    // Memberships of a detail line in total lines, in the order entered. Refused: a line that
    // is not a detail line, a target that is not a total line, a total the line is already in.
    void addTotal(int seq, int totalSeq);
    void changeTotal(int seq, int index, int totalSeq);
    void deleteTotal(int seq, int index);
    // The statement's total lines, in print order: what a membership may choose.
    std::vector<const FStmtLine*> totalLines() const;

    // Replaces every line with the standard template of `kind` (see buildFStmt).
    void autoCreate(FStmtKind kind, const FStmtChart& chart);

    // Writes the statement whole in one transaction (see saveFStmt); afterwards it counts as
    // opened. Returns its `StmtID`.
    int save(db::Database& db);

private:
    FStmtLine& line(int seq);
    void checkTotal(const FStmtLine& member, int totalSeq, int skipIndex) const;
    int placeRange(FStmtLine& l, const FStmtRange& range, int skipIndex);
    bool swapWith(int seq, int step);

    FStmtStatement s_;
    FStmtStatement opened_;
    int nextSeq_ = 1;
    int nextLineNo_ = 1;
};

}  // namespace ledger
