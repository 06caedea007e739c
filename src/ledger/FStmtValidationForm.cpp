#include "ledger/FStmtValidationForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ledger/FStmtDefinition.h"
#include "ledger/TrialBalanceReport.h"
#include "platform/db/Database.h"
#include "platform/ui/ScreenScale.h"

namespace ledger {

StmtValidation validateStatement(db::Database& db, qint64 stmtID)
{
    StmtValidation v;
    const std::optional<FStmtStatement> statement = loadFStmt(db, static_cast<int>(stmtID));
    if (statement) v.title = statement->title;
    const std::optional<FStmtFormat> format = statement ? statement->format() : std::nullopt;
    const bool income = format ? fstmtIsIncomeFormat(*format)
                               : statement && statement->columnFormat.startsWith(QLatin1String("Laba Rugi"));
    v.statementType = income ? QStringLiteral("Laba Rugi") : QStringLiteral("Neraca");
    std::vector<const FStmtRange*> ranges;
    if (statement)
        for (const FStmtLine& line : statement->lines)
            for (const FStmtRange& range : line.ranges) ranges.push_back(&range);
    auto st = db.prepare("SELECT GLAccount, AccountName, AccountType, DeletedAt FROM GLAccnt ORDER BY GLAccount");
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
            if (!deleted) v.valid = false;
        };
        if (covering == 0 && (!income || type == 3 || type == 4)) list(v.missing);
        if (covering > 1) list(v.moreThanOnce);
        if (covering >= 1 && income && (type == 1 || type == 2 || type == 5)) list(v.wrongType);
    }
    return v;
}

}  // namespace ledger

namespace {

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
    resize(ui::ScreenScale::instance().round(500), sizeHint().height());
}

void TfrmFStmtValidation::Validate()
{
    const ledger::StmtValidation v = ledger::validateStatement(db_, StmtID);
    setWindowTitle(QStringLiteral("Validasi laporan keuangan: ") + v.title);
    StatementType = v.statementType;
    valid = v.valid;
    fill(grdMissing, v.missing);
    fill(grdMoreThanOnce, v.moreThanOnce);
    fill(grdAccountType, v.wrongType);
}
