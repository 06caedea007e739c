/*
 * validateStatement loads the statement and decides between income statement and balance sheet
 * from its format. It gathers pointers to every range of every line, then walks every GLAccnt row
 * in number order. For each account it counts the ranges that cover it and files the account into
 * the missing, more-than-once or wrong-type lists. deletedWithAmounts decides up front which
 * deleted accounts still fail the check. The caller of TfrmFStmtValidation sets StmtID and GLYear,
 * then calls Validate(), which runs the check and fills three short read-only grids.
 */
#include "ledger/FStmtValidationForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>
#include <map>
#include <set>

#include "ledger/FStmtDefinition.h"
#include "ledger/TrialBalanceReport.h"
#include "platform/db/Database.h"
#include "platform/ui/ScreenScale.h"

namespace ledger {

namespace {

// The deleted accounts that still carry an amount in `year`: a balance at the year's start or
// after one of its periods (balance sheet), a period amount (income statement); every
// sub-account row of the account added up.
std::set<qint64> deletedWithAmounts(db::Database& db, int year, bool income)
{
    // Keyed by GLAccountID: slot 0 holds the opening balance and slots 1 to 12 the periods; NULL
    // amounts add nothing.
    std::map<qint64, std::array<db::Money, 13>> sums;
    auto st = db.prepare(
        "SELECT t.GLAccountID, t.OpeningBal, t.Amount1, t.Amount2, t.Amount3, t.Amount4, t.Amount5, t.Amount6, "
        "t.Amount7, t.Amount8, t.Amount9, t.Amount10, t.Amount11, t.Amount12 "
        "FROM GLActual t JOIN GLAccnt a ON a.GLAccountID = t.GLAccountID "
        "WHERE a.DeletedAt IS NOT NULL AND t.GLYear = :year");
    st.bind(":year", year);
    while (st.step()) {
        std::array<db::Money, 13>& into = sums[st.getInt64(0)];
        for (int p = 0; p <= 12; ++p)
            if (!st.isNull(1 + p)) into[static_cast<size_t>(p)] += st.getMoney(1 + p);
    }
    std::set<qint64> out;
    for (const auto& [id, amounts] : sums) {
        db::Money balance;
        // Income: each period is taken on its own from period 1, and the opening balance is
        // ignored. Balance sheet: a running total starting from the opening balance. Example:
        // opening 0, period 3 +50, period 4 -50 gives running totals 0, 0, 0, 50, so the account
        // is kept at period 3.
        for (int p = income ? 1 : 0; p <= 12; ++p) {
            balance = income ? amounts[static_cast<size_t>(p)] : balance + amounts[static_cast<size_t>(p)];
            if (balance != db::Money()) {
                out.insert(id);
                break;
            }
        }
    }
    return out;
}

}  // namespace

StmtValidation validateStatement(db::Database& db, qint64 stmtID, int glYear)
{
    StmtValidation v;
    // A statement that is not found leaves the title empty, gives no ranges and the balance-sheet
    // reading, so every account is listed as missing.
    const std::optional<FStmtStatement> statement = loadFStmt(db, static_cast<int>(stmtID));
    if (statement) v.title = statement->title;
    const std::optional<FStmtFormat> format = statement ? statement->format() : std::nullopt;
    // An unrecognised format counts as an income statement only when its text starts with "Laba
    // Rugi".
    const bool income = format ? fstmtIsIncomeFormat(*format)
                               : statement && statement->columnFormat.startsWith(QLatin1String("Laba Rugi"));
    v.statementType = income ? QStringLiteral("Laba Rugi") : QStringLiteral("Neraca");
    // Pointers into `statement`, which lives until the function returns.
    std::vector<const FStmtRange*> ranges;
    if (statement)
        for (const FStmtLine& line : statement->lines)
            for (const FStmtRange& range : line.ranges) ranges.push_back(&range);
    const std::set<qint64> stillCarrying = deletedWithAmounts(db, glYear, income);
    auto st = db.prepare(
        "SELECT GLAccount, AccountName, AccountType, DeletedAt, GLAccountID FROM GLAccnt ORDER BY GLAccount");
    while (st.step()) {
        const QString number = st.isNull(0) ? QString() : st.getText(0);
        const int type = st.isNull(2) ? 0 : st.getInt(2);
        const bool deleted = !st.isNull(3);
        int covering = 0;
        for (const FStmtRange* range : ranges)
            if (range->covers(number)) ++covering;
        const auto list = [&](std::vector<ValidationAccount>& into) {
            const QString name = st.isNull(1) ? QString() : st.getText(1);
            into.push_back(
                {number, deleted ? name + QStringLiteral(" (dihapus)") : name, trialBalanceTypeName(type), deleted});
            // An account that is not deleted always fails the check; a deleted one fails only when
            // it carries an amount in the year.
            if (!deleted || stillCarrying.count(st.getInt64(4))) v.valid = false;
        };
        // A balance sheet must cover every account; an income statement only revenue (3) and
        // expense (4) accounts. One account can land in several lists: covered twice by an income
        // statement as type 1, it goes into both moreThanOnce and wrongType.
        if (covering == 0 && (!income || type == 3 || type == 4)) list(v.missing);
        if (covering > 1) list(v.moreThanOnce);
        if (covering >= 1 && income && (type == 1 || type == 2 || type == 5)) list(v.wrongType);
    }
    return v;
}

}  // namespace ledger

namespace {

// Rows are chosen whole, cells cannot be edited, and column widths follow the screen scale.
QTableWidget* accountList(const char* name, QWidget* parent)
{
    auto* grid = new QTableWidget(0, 3, parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setHorizontalHeaderLabels({QStringLiteral("Kode Akun"), QStringLiteral("Nama"), QStringLiteral("Tipe")});
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    const ui::ScreenScale& scale = ui::ScreenScale::instance();
    const int widths[] = {70, 293, 92};
    for (int i = 0; i < 3; ++i) grid->setColumnWidth(i, scale.column(widths[i]));
    if (!scale.columnsAsDesigned()) grid->horizontalHeader()->setStretchLastSection(true);
    const int row = scale.round(18);
    grid->verticalHeader()->setDefaultSectionSize(row);
    // The heading row and two accounts; more by scrolling.
    grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height() + 2 * row + 2 * grid->frameWidth());
    return grid;
}

void fill(QTableWidget* grid, const std::vector<ledger::ValidationAccount>& accounts)
{
    // Replaces every row; the deleted mark reaches the grid only through the name text.
    grid->setRowCount(static_cast<int>(accounts.size()));
    for (int r = 0; r < grid->rowCount(); ++r) {
        const ledger::ValidationAccount& a = accounts[r];
        const QString cells[] = {a.account, a.name, a.typeName};
        for (int c = 0; c < 3; ++c) grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}

}  // namespace

TfrmFStmtValidation::TfrmFStmtValidation(db::Database& db, QWidget* parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmFStmtValidation"));
    setWindowTitle(QStringLiteral("Validasi Financial Statement"));
    // The dialog is not deleted on close, so `valid` and `StatementType` stay readable after
    // exec().
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    grdMissing = accountList("grdMissing", this);
    grdMoreThanOnce = accountList("grdMoreThanOnce", this);
    grdAccountType = accountList("grdAccountType", this);
    const std::pair<const char*, QTableWidget*> lists[] = {{"Akun yang tidak ada:", grdMissing},
                                                           {"Akun yang lebih dari satu:", grdMoreThanOnce},
                                                           {"Tipe Akun yang tidak sesuai:", grdAccountType}};
    for (const auto& [caption, grid] : lists) {
        layout->addWidget(new QLabel(QString::fromLatin1(caption), this));
        layout->addWidget(grid);
    }
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Batal"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The width is scaled from 500; the height is what the layout asks for.
    resize(ui::ScreenScale::instance().round(500), sizeHint().height());
}

void TfrmFStmtValidation::Validate()
{
    // StmtID and GLYear must be set before this call.
    const ledger::StmtValidation v = ledger::validateStatement(db_, StmtID, GLYear);
    setWindowTitle(QStringLiteral("Validasi laporan keuangan: ") + v.title);
    StatementType = v.statementType;
    valid = v.valid;
    fill(grdMissing, v.missing);
    fill(grdMoreThanOnce, v.moreThanOnce);
    fill(grdAccountType, v.wrongType);
}
