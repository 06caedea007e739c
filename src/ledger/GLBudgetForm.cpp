/*
 * Builds the budget list window on the shared account-amounts window. budgetList supplies the
 * GLBudget columns and the live-row join, and the constructor adds the amount columns, two sort
 * entries and the totals and history commands. The overrides decide what delete, print and the
 * editor do for the current row. registerBudgetWindows makes the window and its filter dialog
 * known to the window registry and installs the budget opener among the shared account views,
 * which the constructor also reads to enable its own commands. Deleting only stamps DeletedAt, and
 * the join condition then drops the row from the list.
 */
#include "ledger/GLBudgetForm.h"

#include <QAction>
#include <QMenu>

#include "core/BS1Form.h"
#include "core/Security.h"
#include "core/Session.h"
#include "ledger/GLAccountsForm.h"
#include "ledger/GLBudgetAccountForm.h"
#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/report/ListReport.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace {

// Object name of the window, its registry key, and the key the budget account view opens the list
// under.
const QString kInstance = QStringLiteral("frmGLBudget");
// Registry key of the filter dialog; the list settings carry it so the list reaches the dialog by
// name.
const QString kFilterDialog = QStringLiteral("frmGLBudgetFilter");
const QString kTitle = QStringLiteral("Anggaran");
// A credit shows as its absolute value followed by "CR".
const QString kBudgetFormat = QStringLiteral("#,###,##0.00#;#,###,##0.00#CR");

// The budget columns are spliced into the shared account-amounts query, in which "b" is the alias
// of GLBudget; the last argument is added to the join condition.
ui::ListSettings budgetList()
{
    // Only live budget rows join: a deleted budget leaves the list.
    ui::ListSettings s = ledger::accountAmountsList(
        kTitle, kFilterDialog,
        QStringLiteral("b.SubAccount1ID, b.SubAccount2ID, b.SubAccount3ID, b.GLYear, b.OpeningBal, b.Amount1, b.Amount2, "
                       "b.Amount3, b.Amount4, b.Amount5, b.Amount6, b.Amount7, b.Amount8, b.Amount9, b.Amount10, "
                       "b.Amount11, b.Amount12,"),
        QStringLiteral("GLBudget"), QStringLiteral("b"), QStringLiteral(" AND b.DeletedAt IS NULL"));
    // Soft deletion: the row is not removed, deleteRow below only stamps DeletedAt on it.
    s.deleteMode = ui::DeleteMode::Soft;
    s.hasEditor = true;
    return s;
}

}  // namespace

namespace ledger {

void registerBudgetWindows()
{
    auto& registry = ui::WindowRegistry::instance();
    registry.registerFactory(kInstance, core::companyWindow<TfrmGLBudget>());
    // Unlike the window, the filter dialog is registered with program lifetime.
    registry.registerFactory(kFilterDialog, [] { return new TfrmGLBudgetFilter; }, ui::Lifetime::Program);
    // The current views are read, only the budget entry is set, and they are written back, so any
    // openers other modules installed are kept.
    AccountViews views = accountViews();
    // The budget view opens this window's list at the given account.
    views.budget = [](int64_t glAccountId) { openAccountListAt(kInstance, glAccountId); };
    setAccountViews(std::move(views));
}

}  // namespace ledger

// ---------------------------------------------------------------------------------------

TfrmGLBudget::TfrmGLBudget(db::Database& db, QWidget* parent) : ledger::AccountAmountsWindow(db, budgetList(), parent)
{
    // Same name as the registry key.
    setObjectName(kInstance);
    // Wide enough for a four-digit year and "200,000.00CR" in the desktop font.
    addAmountColumns(44, 100, 100, QStringLiteral("Amount"), kBudgetFormat);
    // One order builder serves both entries; its flag is false for the account order and true for
    // the name order below.
    mnuSortAccountno = addSortEntry(QStringLiteral("mnuSortAccountno"), QStringLiteral("&Kode Akun"), ledger::accountAmountsOrder(QStringLiteral("b"), false), true);
    mnuSortName = addSortEntry(QStringLiteral("mnuSortName"), QStringLiteral("&Nama"), ledger::accountAmountsOrder(QStringLiteral("b"), true));

    // Each command is one action added to both the Data menu and the grid popup, so enabling or
    // disabling it applies in both places.
    mnuTotals = ui::namedAction(this, "mnuTotals", QStringLiteral("&Total"));
    mnuHistory = ui::namedAction(this, "mnuHistory", QStringLiteral("&Histori"));
    connect(mnuTotals, &QAction::triggered, this, &TfrmGLBudget::mnuTotalsClick);
    connect(mnuHistory, &QAction::triggered, this, &TfrmGLBudget::mnuHistoryClick);
    mnuData->addSeparator();
    mnuData->addAction(mnuTotals);
    mnuData->addAction(mnuHistory);
    popupGrid->addAction(mnuTotals);
    popupGrid->addAction(mnuHistory);
    const ledger::AccountViews& views = ledger::accountViews();
    // A view no module has installed leaves its command disabled. The state is read only here, so
    // a view installed after the window exists does not enable it.
    mnuTotals->setEnabled(bool(views.totals));
    mnuHistory->setEnabled(bool(views.history));
    // The list is loaded last, once the columns and sort entries are in place.
    openList();
}

void TfrmGLBudget::mnuTotalsClick()
{
    // Both commands pass the current account's opener from the shared account views, with a name
    // and a caption, to openAccountView.
    openAccountView(QStringLiteral("GLBalances"), QStringLiteral("GL Totals"), ledger::accountViews().totals);
}

void TfrmGLBudget::mnuHistoryClick()
{
    openAccountView(QStringLiteral("GLHistory"), QStringLiteral("GL History"), ledger::accountViews().history);
}

bool TfrmGLBudget::confirmDelete()
{
    // A row without a budget has nothing to delete.
    if (query().isNull(QStringLiteral("GLYear"))) throw db::Abort();
    // The answer decides the delete; the prompt names the year, the account code with sub-accounts
    // and the account name of the current row.
    return ui::confirmDeletion(QStringLiteral("Hapus ") + query().asString(QStringLiteral("GLYear")) +
                                   QStringLiteral(" angaran untuk ") + QStringLiteral("'") +
                                   query().asString(QStringLiteral("GLAccountwSubs")) + QStringLiteral(": ") +
                                   query().asString(QStringLiteral("AccountNamewSubs")) + QStringLiteral("'") +
                                   QStringLiteral("?"),
                               this);
}

// Each sub-account column goes through IFNULL(…, 0), so a NULL in the table compares as 0, the
// value the editor writes for a missing sub-account. For example, a budget with only sub-account 1
// set to 5 matches the binds 5, 0 and 0.
void TfrmGLBudget::deleteRow()
{
    // The one budget row of the current line; the account's other budgets stay.
    auto st = query().database().prepare(
        "UPDATE GLBudget SET DeletedAt = :now WHERE GLAccountID = :account AND IFNULL(SubAccount1ID, 0) = :sub1"
        " AND IFNULL(SubAccount2ID, 0) = :sub2 AND IFNULL(SubAccount3ID, 0) = :sub3 AND GLYear = :year");
    // The deletion time comes from the shared clock.
    st.bind(":now", QVariant(db::Clock::instance().now()))
        .bind(":account", query().value(QStringLiteral("GLAccountID")))
        .bind(":sub1", static_cast<int64_t>(query().asInt(QStringLiteral("SubAccount1ID"))))
        .bind(":sub2", static_cast<int64_t>(query().asInt(QStringLiteral("SubAccount2ID"))))
        .bind(":sub3", static_cast<int64_t>(query().asInt(QStringLiteral("SubAccount3ID"))))
        .bind(":year", query().value(QStringLiteral("GLYear")));
    st.exec();
}

std::unique_ptr<ui::RecordEditor> TfrmGLBudget::createEditor()
{
    // The editor receives the current account; editorKey decides whether it loads an existing
    // budget.
    return std::make_unique<TfrmGLBudgetAccount>(query().database(), currentAccount());
}

QVariantList TfrmGLBudget::editorKey() const
{
    const db::Query& q = query();
    // The key is empty when the query is inactive, has no current row, or the row is an account
    // line without a budget.
    if (!q.isActive() || q.currentRow() < 0 || q.isNull(QStringLiteral("GLYear"))) return {};
    // The editor writes 0 for a missing sub-account, so that is what the key holds.
    return {q.value(QStringLiteral("GLAccountID")), q.asInt(QStringLiteral("SubAccount1ID")),
            q.asInt(QStringLiteral("SubAccount2ID")), q.asInt(QStringLiteral("SubAccount3ID")),
            q.value(QStringLiteral("GLYear"))};
}

void TfrmGLBudget::printList()
{
    // Prints the rows of the current query, with its filter and order, in the shared
    // account-amounts layout and with the grid's amount format, on the A4 report setup.
    report::ListReport::preview(ledger::accountAmountsLayout(kTitle, QStringLiteral("Amount"), kBudgetFormat), query(),
                                TfrmBS1::quickReportA4());
}

// Adds nothing to the shared account/year filter beyond its own key and caption.
TfrmGLBudgetFilter::TfrmGLBudgetFilter(QWidget* parent)
    : ledger::AccountYearFilter(kFilterDialog, QStringLiteral("Filter Anggaran"), parent)
{
}
