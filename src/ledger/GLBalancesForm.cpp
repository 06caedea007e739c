/*
 * Supplies the ledger totals window, a list over GLActual built by the shared account-amounts
 * window. On top of it, this code adds a display-mode radio group, calculated type-word and period
 * fields, sort entries, and the budget and history commands. Each period cell is computed per row
 * by totalsPeriods from the row's stored amounts, its opening balance, its account type and the
 * checked mode. Switching the mode therefore re-runs the query; it never changes stored data.
 * registerBalancesWindows must run first, both to make the window openable by name and to route
 * the chart's totals command to it. Printing adds column totals only when a mode is forced.
 */
#include "ledger/GLBalancesForm.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include "core/BS1Form.h"
#include "core/Security.h"
#include "core/Session.h"
#include "ledger/GLAccountsForm.h"
#include "platform/report/ListReport.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/ListOpening.h"
#include "platform/ui/Formats.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowRegistry.h"

namespace {

const QString kInstance = QStringLiteral("frmGLBalances");
const QString kFilterDialog = QStringLiteral("frmGLBalancesFilter");
const QString kTitle = QStringLiteral("Total Buku Besar");

std::vector<ui::ExportColumn> exportColumns()
{
    // The export carries the stored Amount1..Amount12 under the headings Periode1..12, not the
    // mode-dependent Period cells shown in the grid.
    std::vector<ui::ExportColumn> c = ledger::accountExportColumns();
    c.insert(c.end(), {
        {QStringLiteral("AccountTypeWord"), QStringLiteral("Tipe Akun"), true},
        {QStringLiteral("GLYear"), QStringLiteral("Tahun")},
        {QStringLiteral("OpeningBal"), QStringLiteral("Saldo Awal")},
    });
    for (int p = 1; p <= 12; ++p) c.push_back({QStringLiteral("Amount%1").arg(p), QStringLiteral("Periode%1").arg(p)});
    return c;
}

ui::ListSettings balancesList()
{
    // The extra columns come from GLActual under the alias "a", and the sort orders built later
    // use the same alias.
    ui::ListSettings s = ledger::accountAmountsList(
        kTitle, kFilterDialog,
        QStringLiteral("a.GLYear, a.OpeningBal, a.Amount1, a.Amount2, a.Amount3, a.Amount4, a.Amount5, a.Amount6, "
                       "a.Amount7, a.Amount8, a.Amount9, a.Amount10, a.Amount11, a.Amount12,"),
        QStringLiteral("GLActual"), QStringLiteral("a"));
    s.exportColumns = exportColumns();
    s.exportFileName = kTitle;
    return s;
}

std::optional<db::Money> moneyOf(const QVariant& v)
{
    // An invalid or null value stays empty instead of becoming 0. This lets totalsPeriods tell a
    // period with no amount from a period with an amount of 0.
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return db::variantToMoney(v);
}

}  // namespace

namespace ledger {

std::array<std::optional<db::Money>, 12> totalsPeriods(TotalsMode mode, int accountType,
                                                       std::optional<db::Money> opening,
                                                       const std::array<std::optional<db::Money>, 12>& amounts)
{
    // For example, Auto with type 3 or 4 returns the amounts unchanged, while Auto with type 1, 2
    // or 5 falls through to running balances, as do Balance and any other type.
    const bool netChange =
        mode == TotalsMode::NetChange || (mode == TotalsMode::Auto && (accountType == 3 || accountType == 4));
    if (netChange) return amounts;
    std::array<std::optional<db::Money>, 12> periods;
    // Worked example: opening 100 with amounts {empty, 50, -150, empty…} gives 100, 150, 0, then
    // blanks. The third cell shows 0 because it has an amount; the later cells are blank because
    // they have none and the balance is exactly 0.
    db::Money running = opening.value_or(db::Money());
    for (size_t p = 0; p < 12; ++p) {
        running += amounts[p].value_or(db::Money());
        if (amounts[p] || running != db::Money()) periods[p] = running;
    }
    return periods;
}

QString exportTypeWord(int accountType)
{
    static const QStringList words = {QStringLiteral("Aktiva"), QStringLiteral("Pasiva"), QStringLiteral("Pendapatan"),
                                      QStringLiteral("Pengeluaran"), QStringLiteral("Modal")};
    // Any type outside 1 to 5 returns an empty string rather than indexing outside the five words.
    return accountType >= 1 && accountType <= 5 ? words[accountType - 1] : QString();
}

void registerBalancesWindows()
{
    auto& registry = ui::WindowRegistry::instance();
    registry.registerFactory(kInstance, core::companyWindow<TfrmGLBalances>());
    // The filter dialog is registered with program lifetime, unlike the window itself, which is
    // registered through core::companyWindow.
    registry.registerFactory(kFilterDialog, [] { return new TfrmGLBalancesFilter; }, ui::Lifetime::Program);
    // Only the totals entry is replaced. Whatever history and budget entries other modules have
    // already set are copied back unchanged.
    AccountViews views = accountViews();
    views.totals = [](int64_t glAccountId) { openAccountListAt(kInstance, glAccountId); };
    setAccountViews(std::move(views));
}

}  // namespace ledger

// ---------------------------------------------------------------------------------------

TfrmGLBalances::TfrmGLBalances(db::Database& db, QWidget* parent)
    : ledger::AccountAmountsWindow(db, balancesList(), parent)
{
    setObjectName(kInstance);
    // The display mode: a radio group in the Data menu, automatic at start.
    auto* modes = new QActionGroup(this);
    const auto modeEntry = [&](const char* name, const QString& caption) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(true);
        modes->addAction(a);
        // Any mode entry re-runs the query inside guarded, so every calculated Period field is
        // recomputed with the mode that is now checked.
        connect(a, &QAction::triggered, this, [this] { guarded([&] { rerunQuery(); }); });
        return a;
    };
    mnuAuto = modeEntry("mnuAuto", QStringLiteral("&Auto (Saldo or Laba Rugi)"));
    mnuBalance = modeEntry("mnuBalance", QStringLiteral("&Saldo"));
    mnuNetChange = modeEntry("mnuNetChange", QStringLiteral("&Laba Rugi"));
    // The three actions share one QActionGroup, so checking Auto leaves the other two unchecked.
    // mode() falls back to Auto when neither of the others is checked.
    mnuAuto->setChecked(true);
    // The mode entries go above the Data menu's existing first entry, followed by a separator. If
    // the menu is empty, `first` is null and both calls append instead.
    QAction* first = mnuData->actions().isEmpty() ? nullptr : mnuData->actions().first();
    mnuData->insertActions(first, {mnuAuto, mnuBalance, mnuNetChange});
    mnuData->insertSeparator(first);

    query().addCalculatedField(QStringLiteral("AccountTypeWord"), db::ColType::String, [](const db::Record& r) {
        return QVariant(ledger::exportTypeWord(int(r.asInt(QStringLiteral("AccountType")))));
    });
    // The period cells of a row, computed once per row and mode.
    for (int p = 1; p <= 12; ++p) {
        // Each Period field rebuilds all twelve cells from the row and keeps only its own. mode()
        // is read at compute time, which is why a mode change only needs the query re-run.
        query().addCalculatedField(
            QStringLiteral("Period%1").arg(p), db::ColType::Currency,
            [this, p](const db::Record& r) {
                std::array<std::optional<db::Money>, 12> amounts;
                for (int i = 0; i < 12; ++i) amounts[size_t(i)] = moneyOf(r.value(QStringLiteral("Amount%1").arg(i + 1)));
                const auto periods = ledger::totalsPeriods(mode(), int(r.asInt(QStringLiteral("AccountType"))),
                                                           moneyOf(r.value(QStringLiteral("OpeningBal"))), amounts);
                const auto& cell = periods[size_t(p - 1)];
                return cell ? db::moneyValue(*cell) : QVariant();
            });
    }
    // The grid's amount columns use the "Period" prefix, so what they show follows the checked
    // mode.
    addAmountColumns(38, 85, 78, QStringLiteral("Period"), ui::MoneyFormat);

    // Account-number order is the default, marked by the trailing true. The name entry orders by
    // name instead.
    mnuSortAccountno = addSortEntry(QStringLiteral("mnuSortAccountno"), QStringLiteral("No. &Akun"), ledger::accountAmountsOrder(QStringLiteral("a"), false), true);
    mnuSortName = addSortEntry(QStringLiteral("mnuSortName"), QStringLiteral("&Nama"), ledger::accountAmountsOrder(QStringLiteral("a"), true));

    mnuBudget = ui::namedAction(this, "mnuBudget", QStringLiteral("&Anggaran"));
    mnuHistory = ui::namedAction(this, "mnuHistory", QStringLiteral("&Histori"));
    connect(mnuBudget, &QAction::triggered, this, &TfrmGLBalances::mnuBudgetClick);
    connect(mnuHistory, &QAction::triggered, this, &TfrmGLBalances::mnuHistoryClick);
    mnuData->addSeparator();
    mnuData->addAction(mnuBudget);
    mnuData->addAction(mnuHistory);
    popupGrid->addAction(mnuBudget);
    popupGrid->addAction(mnuHistory);
    btnHistory = new QPushButton(QStringLiteral("Histori"), panelButtons);
    btnHistory->setObjectName(QStringLiteral("btnHistory"));
    connect(btnHistory, &QPushButton::clicked, mnuHistory, &QAction::trigger);
    // The History button goes first in the button panel, but only when that panel's layout is a
    // box layout.
    if (auto* buttons = qobject_cast<QBoxLayout*>(panelButtons->layout())) buttons->insertWidget(0, btnHistory);
    // The windows behind these commands come with their modules.
    const ledger::AccountViews& views = ledger::accountViews();
    // The enabled states are read once, here. A view that a module sets after this window is
    // created does not enable these commands. Budget has a menu entry but no button.
    mnuHistory->setEnabled(bool(views.history));
    btnHistory->setEnabled(bool(views.history));
    mnuBudget->setEnabled(bool(views.budget));
    openList();
}

ledger::TotalsMode TfrmGLBalances::mode() const
{
    if (mnuNetChange->isChecked()) return ledger::TotalsMode::NetChange;
    if (mnuBalance->isChecked()) return ledger::TotalsMode::Balance;
    return ledger::TotalsMode::Auto;
}

// The account id is wrapped as a qlonglong variant for ui::showListAt to position the list.
void TfrmGLBalances::locateAccount(int64_t glAccountId) { ui::showListAt(*this, QVariant::fromValue<qlonglong>(glAccountId)); }

void TfrmGLBalances::mnuHistoryClick()
{
    // Passes the right name and title to the shared check, and the history view set by its module;
    // the budget command below does the same with its own entry.
    openAccountView(QStringLiteral("GLHistory"), QStringLiteral("GL History"), ledger::accountViews().history);
}

void TfrmGLBalances::mnuBudgetClick()
{
    openAccountView(QStringLiteral("GLBudget"), QStringLiteral("GL Budget"), ledger::accountViews().budget);
}

bool TfrmGLBalances::rowActivated()
{
    // Enter and a double click open the history of the row.
    mnuHistoryClick();
    return true;
}

void TfrmGLBalances::printList()
{
    report::ListLayout l = ledger::accountAmountsLayout(kTitle, QStringLiteral("Period"), ui::MoneyFormat);
    // Balances and net changes mixed in one column would make a meaningless sum.
    if (mode() != ledger::TotalsMode::Auto) {
        l.totals << QStringLiteral("OpeningBal");
        for (int p = 1; p <= 12; ++p) l.totals << QStringLiteral("Period%1").arg(p);
    }
    // The preview runs over the window's own query, so it prints the current filter, order and
    // mode.
    report::ListReport::preview(l, query(), TfrmBS1::quickReportA4());
}

// The filter is the shared account-and-year filter under this window's own dialog name and title.
TfrmGLBalancesFilter::TfrmGLBalancesFilter(QWidget* parent)
    : ledger::AccountYearFilter(kFilterDialog, QStringLiteral("Filter Saldo"), parent)
{
}
