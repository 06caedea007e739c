#pragma once
// The account columns of a document's lines grid, as every ledger document's lines show them:
// the account code ("Kode Akun"), the codes of the three sub-account lists and, where the grid
// has it, the account's name with its sub-accounts' names. The cells are not typed into: a
// printable key opens the column's picker under the cell with the key in its search box, a
// double click or a click inside the cell opens it too (each cell draws a small "..." button
// as the place to click), and Delete empties the cell (on the name column, the account and
// its sub-accounts). The chosen account or sub-account goes into the current line, or into a
// new one when the grid has none.
//
// The editor owns the lines and hands the grid's hooks over:
//   accounts_ = new ledger::AccountLineColumns(lines, this);
//   accounts_->addColumns(*linesModel(), /*nameWidth=*/220);   // after its own leading columns
//   linesModel()->attachView(linesGrid());
//   accounts_->attach(linesGrid());
//   accounts_->beforePick = [this] { ... throw to refuse ... };
//   bool lineKeyTyped(int c, QChar k) override { return accounts_->keyTyped(c, k); }   // and
//   lineDoubleClick / lineClicked / lineDeleteKey likewise.

#include <QObject>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "platform/db/Query.h"

class QTableView;

namespace ui {
class DatasetModel;
}

namespace ledger {

class AccountLineColumns : public QObject {
    Q_OBJECT
public:
    // Declares on `lines` (with GLAccountID and SubAccount1ID to SubAccount3ID, each name led
    // by `prefix`: "WriteOff" for WriteOffGLAccountID …) the looked-up fields GLAccount,
    // AccountName, SubAccount1..3 and SubAccountName1..3, and the calculated AccountNamewSubs.
    AccountLineColumns(db::Query& lines, QObject* parent, const QString& prefix = {});
    ~AccountLineColumns() override;

    // Adds to `model`, after the columns it has, the code column "Kode Akun", the columns
    // "Sub1" to "Sub3" and, with a nameWidth above 0, the name column "Nama"; all read-only.
    void addColumns(ui::DatasetModel& model, int nameWidth = 0);
    // The grid showing the model (attached to it already): the pick buttons and the clicks.
    void attach(QTableView* grid);

    // Run before a picker opens or a cell is emptied; throws to refuse (after telling the user).
    std::function<void()> beforePick;

    bool isPickColumn(int column) const;
    // The grid's hooks; each returns true when the column is one of these and the key or click
    // was taken.
    bool keyTyped(int column, QChar key);
    bool doubleClick(int column);
    // A click inside a cell of these columns (the editor's lineClicked) opens its picker.
    bool clicked(const QModelIndex& cell);
    // Delete in a cell (the line already in edit): empties what the column shows.
    void deleteKey(int column);
    // A line's rule before it is stored (from the editor's lineBeforePost): a line without an
    // account is refused with the focus on its code cell.
    void requireAccount(db::Dataset& line);

private:
    enum Offset { Account, Sub1, Sub2, Sub3, Name };
    QString accountField() const;
    QString subField(int list) const;
    // The column's offset from the code column, or -1 for another column.
    int offsetOf(int column) const;
    void pick(int column, int passedKey);
    std::optional<QVariant> choose(int offset, int column, const QVariant& current, int passedKey);

    db::Query& lines_;
    QString prefix_;
    db::Query tblGLAccnt_;
    std::array<std::unique_ptr<db::Query>, 3> tblGLAcSub_;
    ui::DatasetModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    int firstColumn_ = -1;
    bool withName_ = false;
};

}  // namespace ledger
