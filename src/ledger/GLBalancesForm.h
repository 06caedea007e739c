#pragma once
// The ledger totals window ("Total Buku Besar"): one row per totals row of GLActual (account,
// sub-accounts and year; an account without totals once with an empty year), the opening
// balance and the twelve periods shown as running balances or as net changes; filter on type
// and year, find, sort, print, export, and the history and budget of the current account.

#include <array>
#include <functional>
#include <optional>

#include "ledger/AccountAmountsWindow.h"
#include "platform/db/Money.h"

namespace ledger {

enum class TotalsMode { Auto, Balance, NetChange };

// The twelve period cells of a row: net change shows each period's amount; balance the running
// balance from the opening balance, a period without an amount staying blank while the balance
// is exactly 0. Auto shows revenue and expense (types 3, 4) as net change, the rest as balance.
std::array<std::optional<db::Money>, 12> totalsPeriods(TotalsMode mode, int accountType,
                                                       std::optional<db::Money> opening,
                                                       const std::array<std::optional<db::Money>, 12>& amounts);

// The export's word for an account type: "Aktiva" … "Modal"; empty for any other value.
QString exportTypeWord(int accountType);

// Registers the window and its filter dialog and plugs the chart's "Total" command into it.
void registerBalancesWindows();

}  // namespace ledger

class TfrmGLBalances : public ledger::AccountAmountsWindow {
    Q_OBJECT
public:
    explicit TfrmGLBalances(db::Database& db, QWidget* parent = nullptr);

    ledger::TotalsMode mode() const;

    QAction* mnuAuto;
    QAction* mnuBalance;
    QAction* mnuNetChange;
    QAction* mnuSortAccountno;
    QAction* mnuSortName;
    QAction* mnuBudget;
    QAction* mnuHistory;
    QPushButton* btnHistory;

    // Moves to the first row of the account (the first row when it is not listed).
    void locateAccount(int64_t glAccountId);

public slots:
    void mnuHistoryClick();
    void mnuBudgetClick();

protected:
    void printList() override;
    bool rowActivated() override;
};

class TfrmGLBalancesFilter : public ledger::AccountYearFilter {
    Q_OBJECT
public:
    explicit TfrmGLBalancesFilter(QWidget* parent = nullptr);
};
