/*
 * Adds account and sub-account lookups to a lines query and turns the matching grid columns into
 * cells driven by pickers. The constructor opens one account table and three sub-account tables,
 * then declares the looked-up and calculated fields on the lines. addColumns lays out the code
 * column, Sub1 to Sub3 and an optional name column side by side, and attach gives them the
 * pick-button delegate. The key and click hooks map a grid column to its offset from the code
 * column. pick then opens the right picker through choose and writes the chosen key into the
 * current line. offsetOf returns -1 for every column until addColumns has set firstColumn_, so the
 * hooks take nothing before it runs.
 */
#include "ledger/AccountLineColumns.h"

#include <QTableView>

#include "ledger/AccountPickers.h"
#include "ledger/JournalTexts.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PickButtonDelegate.h"

namespace ledger {

namespace {

// The message requireAccount passes to ui::refuseAt when a line has no account.
const QString AccountRequired =
    QStringLiteral("Data 'Kode Akun' harus diisi...\rLakukan perubahan atau tekan Esc untuk membatalkan");

}  // namespace

// The prefix leads every field name; for example, prefix "WriteOff" gives WriteOffGLAccountID.
QString AccountLineColumns::accountField() const { return prefix_ + QStringLiteral("GLAccountID"); }

// With prefix "WriteOff" and list 2 this gives WriteOffSubAccount2ID.
QString AccountLineColumns::subField(int list) const { return prefix_ + QStringLiteral("SubAccount%1ID").arg(list); }

AccountLineColumns::AccountLineColumns(db::Query& lines, QObject* parent, const QString& prefix)
    : QObject(parent),
      lines_(lines),
      prefix_(prefix),
      tblGLAccnt_(lines.database(),
                  {QStringLiteral("SELECT GLAccountID, GLAccount, AccountName"), QStringLiteral("FROM GLAccnt")})
{
    // There is one statement per sub-account list, indexed by list - 1.
    static const char* const subStatements[] = {
        "SELECT SubAccountID, SubAccount, SubAccountName FROM GLAcSub1",
        "SELECT SubAccountID, SubAccount, SubAccountName FROM GLAcSub2",
        "SELECT SubAccountID, SubAccount, SubAccountName FROM GLAcSub3",
    };
    tblGLAccnt_.open();
    // GLAccount and AccountName both follow accountField through tblGLAccnt_, so changing the
    // line's key changes both looked-up values.
    lines.addLookupField(QStringLiteral("GLAccount"), db::ColType::String, accountField(), tblGLAccnt_,
                         QStringLiteral("GLAccountID"), QStringLiteral("GLAccount"), 10);
    lines.addLookupField(QStringLiteral("AccountName"), db::ColType::String, accountField(), tblGLAccnt_,
                         QStringLiteral("GLAccountID"), QStringLiteral("AccountName"), 50);
    for (int list = 1; list <= 3; ++list) {
        auto& sub = tblGLAcSub_[static_cast<size_t>(list - 1)];
        sub = std::make_unique<db::Query>(lines.database(), QStringList{QString::fromLatin1(subStatements[list - 1])});
        sub->open();
        lines.addLookupField(QStringLiteral("SubAccount%1").arg(list), db::ColType::String, subField(list), *sub,
                             QStringLiteral("SubAccountID"), QStringLiteral("SubAccount"), 5);
        lines.addLookupField(QStringLiteral("SubAccountName%1").arg(list), db::ColType::String, subField(list), *sub,
                             QStringLiteral("SubAccountID"), QStringLiteral("SubAccountName"), 12);
    }
    // Only lists whose key is set add a name. A line with sub-accounts 1 and 3 set passes two
    // names to accountNameWithSubs.
    lines.addCalculatedField(
        QStringLiteral("AccountNamewSubs"), db::ColType::String,
        [this](const db::Record& r) -> QVariant {
            QStringList subNames;
            for (int list = 1; list <= 3; ++list)
                if (!r.isNull(subField(list))) subNames << r.asString(QStringLiteral("SubAccountName%1").arg(list));
            return accountNameWithSubs(r.asString(QStringLiteral("AccountName")), subNames);
        },
        89);
}

AccountLineColumns::~AccountLineColumns() = default;

void AccountLineColumns::addColumns(ui::DatasetModel& model, int nameWidth)
{
    model_ = &model;
    // A nameWidth of 0 or less leaves out the name column, and with it the offset Name.
    withName_ = nameWidth > 0;
    firstColumn_ = model.addColumn(QStringLiteral("GLAccount"), QStringLiteral("Kode Akun"), 90);
    for (int list = 1; list <= 3; ++list)
        model.addColumn(QStringLiteral("SubAccount%1").arg(list), QStringLiteral("Sub%1").arg(list), 56);
    if (withName_) model.addColumn(QStringLiteral("AccountNamewSubs"), QStringLiteral("Nama"), nameWidth);
    // The columns are added in the order of Offset, so firstColumn_ plus an offset gives each
    // column. For example, firstColumn_ 3 with a name column covers columns 3 to 7.
    for (int c = firstColumn_; c <= firstColumn_ + (withName_ ? Name : Sub3); ++c) model.column(c).readOnly = true;
}

void AccountLineColumns::attach(QTableView* grid)
{
    grid_ = grid;
    // A single delegate, created with the grid as its parent, serves every account column.
    auto* pickButton = new ui::PickButtonDelegate(grid);
    for (int c = firstColumn_; c <= firstColumn_ + (withName_ ? Name : Sub3); ++c)
        grid->setItemDelegateForColumn(c, pickButton);
}

int AccountLineColumns::offsetOf(int column) const
{
    if (firstColumn_ < 0) return -1;
    const int offset = column - firstColumn_;
    // For example, with firstColumn_ 3 and no name column, column 6 gives Sub3 and column 7 gives
    // -1.
    return offset >= Account && offset <= (withName_ ? Name : Sub3) ? offset : -1;
}

bool AccountLineColumns::isPickColumn(int column) const { return offsetOf(column) >= 0; }

void AccountLineColumns::deleteKey(int column)
{
    const int offset = offsetOf(column);
    // The code and name columns clear the account. A sub column clears only its own list, since
    // offsets 1 to 3 equal the list numbers.
    if (offset == Account || offset == Name) lines_.clearValue(accountField());
    if (offset >= Sub1 && offset <= Sub3) lines_.clearValue(subField(offset));
    // The name column also clears all three sub-accounts, because it shows their names too.
    if (offset == Name)
        for (int list = 1; list <= 3; ++list) lines_.clearValue(subField(list));
}

void AccountLineColumns::requireAccount(db::Dataset& line)
{
    if (!line.isNull(accountField())) return;
    // The current cell moves to the line's code cell before the refusal, but only when the grid,
    // the model and a current row all exist.
    if (grid_ && model_ && line.currentRow() >= 0)
        grid_->setCurrentIndex(model_->index(line.currentRow(), firstColumn_));
    ui::refuseAt(grid_, AccountRequired);
}

bool AccountLineColumns::keyTyped(int column, QChar key)
{
    if (!isPickColumn(column)) return false;
    pick(column, key.unicode());
    return true;  // the typed character goes to the picker's search box, not into the cell
}

bool AccountLineColumns::doubleClick(int column)
{
    if (!isPickColumn(column)) return false;
    pick(column, 0);
    return true;
}

bool AccountLineColumns::clicked(const QModelIndex& cell)
{
    if (!isPickColumn(cell.column())) return false;
    grid_->setCurrentIndex(cell);
    pick(cell.column(), 0);
    return true;
}

void AccountLineColumns::pick(int column, int passedKey)
{
    const int offset = offsetOf(column);
    try {
        // beforePick may throw to refuse. The catch below reports the error, and nothing is opened
        // or written.
        if (beforePick) beforePick();
        // With no row and no edit in progress, the picker starts from an empty value and the
        // choice goes into a newly appended line.
        const bool onLine = lines_.isEditing() || lines_.currentRow() >= 0;
        // The code and name columns write the account, the others their list's sub-account.
        const bool account = offset == Account || offset == Name;
        const QString field = account ? accountField() : subField(offset);
        const std::optional<QVariant> chosen =
            choose(offset, column, onLine ? lines_.value(field) : QVariant(), passedKey);
        // Cancel leaves the lines untouched: nothing is appended and no edit is started.
        if (!chosen) return;
        if (!onLine)
            lines_.append();
        else if (!lines_.isEditing())
            lines_.edit();
        lines_.setValue(field, *chosen);
        // An account or code added since the editor opened is looked up once more.
        const QString code = account ? QStringLiteral("GLAccount") : QStringLiteral("SubAccount%1").arg(offset);
        // A key that is set but has an empty looked-up code is missing from the table. After
        // re-reading the table, the whole row is repainted because the code, name and
        // AccountNamewSubs cells all depend on it.
        if (!chosen->isNull() && lines_.isNull(code)) {
            if (account)
                tblGLAccnt_.refresh();
            else
                tblGLAcSub_[static_cast<size_t>(offset - Sub1)]->refresh();
            if (model_)
                emit model_->dataChanged(model_->index(lines_.currentRow(), 0),
                                         model_->index(lines_.currentRow(), model_->columnCount() - 1));
        }
    } catch (const std::exception& e) {
        // Errors from beforePick, the pickers or the lines are shown to the user instead of
        // leaving the grid hook.
        ui::reportError(e, grid_ ? grid_->window() : nullptr);
    }
}

std::optional<QVariant> AccountLineColumns::choose(int offset, int column, const QVariant& current, int passedKey)
{
    // With no current row, the picker is placed under row 0 of the column.
    const QModelIndex cell = model_->index(std::max(lines_.currentRow(), 0), column);
    if (offset == Account || offset == Name) {
        // The Name column asks the picker to sort by name. The current key is passed as an int.
        const std::optional<int> id =
            pickAccountForCell(grid_, cell, int(db::variantToInt(current)), passedKey, offset == Name);
        if (!id) return std::nullopt;
        return QVariant(qlonglong(*id));
    }
    // For sub columns the offset is the list number. The picker's result is returned as it is,
    // including an invalid QVariant.
    return pickSubAccountForCell(grid_, cell, offset, current, passedKey);
}

}  // namespace ledger
