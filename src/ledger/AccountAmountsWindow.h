#pragma once
// What the totals and budget windows share: one row per account (and sub-accounts and year)
// with the opening balance and twelve period amounts; the account and name columns built with
// the sub-accounts; the key columns (account, name, year) kept in view while the amount
// columns step left and right; a filter on account type and year.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/report/ListReport.h"
#include "platform/ui/ListDialogs.h"
#include "platform/ui/ListWindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace ledger {

// The account column: the number, then for each sub-account slot "-" and its code when set,
// "- " when only a later one is set, nothing otherwise.
QString accountWithSubs(const QString& account, const QString& sub1, const QString& sub2, const QString& sub3);
// The name, then " - " and the name of each set sub-account.
QString nameWithSubs(const QString& name, const QString& sub1, const QString& sub2, const QString& sub3);

// The calculated fields of both: "GLAccountwSubs" and "AccountNamewSubs" from GLAccount,
// AccountName and SubAccount1..3 with their names.
void addAccountNameFields(db::Query& query);

// The export's first cells of both: the account, its three sub-accounts and their names.
std::vector<ui::ExportColumn> accountExportColumns();

// The scrolling rule of the amount columns. The key columns stay; the amount columns after
// them are hidden from the left as the user steps right, so the hidden columns always run from
// the first amount column up to some column. State: how many are hidden.
class FrozenAmountColumns {
public:
    FrozenAmountColumns(int firstAmount, int lastAmount) : first_(firstAmount), last_(lastAmount) {}

    // A step right hides the next amount column (never the last, so one always shows); a step
    // left shows the last hidden one again.
    void stepRight();
    void stepLeft();
    // A click on a row other than the current one shows every column again.
    void showAll() { hidden_ = 0; }

    int hiddenCount() const { return hidden_; }
    bool isHidden(int column) const { return column >= first_ && column < first_ + hidden_; }

private:
    int first_;
    int last_;
    int hidden_ = 0;
};

// A four-digit year typed into a filter: digits only, 0 to 2050; anything else is refused with
// a message (the text never reaches the SQL).
int readFilterYear(const QString& text);
// A period typed into a filter: 1 to 12, else refused the same way.
int readFilterPeriod(const QString& text);

// The list both windows read: every live account joined to the rows of `table` (alias
// `alias`, `join` the extra join condition) with their sub-accounts; `rowColumns` is the second
// line (the row's own fields); condition line 11, order line 12.
ui::ListSettings accountAmountsList(const QString& title, const QString& filterDialog, const QString& rowColumns,
                                    const QString& table, const QString& alias, const QString& join = {});
// The order lines by account number and by name, the year last.
QString accountAmountsOrder(const QString& alias, bool byName);
// The list report of both: landscape, each account on two lines (number, year, opening balance
// and periods 1-6; name and periods 7-12), the amounts the `periodField` columns in `format`.
report::ListLayout accountAmountsLayout(const QString& title, const QString& periodField, const QString& format);

// What the commands that open the totals or budget window at an account do (rights checked by
// the caller): the window found or created, its filter dialog reset, the filter cleared and
// the list re-read, the account's first row made current (else the first row), shown.
void openAccountListAt(const QString& instance, int64_t glAccountId);

// The base of the two windows. Its query returns GLAccountID, GLAccount, AccountName,
// AccountType, GLYear, OpeningBal, Amount1..Amount12, SubAccount1..3 and SubAccount1Name..3.
class AccountAmountsWindow : public ui::ListWindow {
    Q_OBJECT
public:
    AccountAmountsWindow(db::Database& db, ui::ListSettings settings, QWidget* parent = nullptr);

    // The columns: "Kode Akun", "Nama", "Tahun", "Saldo Awal" and twelve period columns over
    // `periodField` + 1..12 ("Amount", or the computed "Period").
    void addAmountColumns(int yearWidth, int amountWidth, int periodWidth, const QString& periodField,
                          const QString& amountFormat);

    const FrozenAmountColumns& frozen() const { return frozen_; }
    void stepAmountColumns(bool right);
    std::optional<int64_t> currentAccount() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The rights check, then the window of the current account (nothing without one).
    void openAccountView(const QString& right, const QString& title, const std::function<void(int64_t)>& view);

private:
    void applyHidden();
    // Grid columns: 0 account, 1 name, 2 year, 3 opening balance, 4 to 15 the periods.
    FrozenAmountColumns frozen_{3, 15};
};

// The filter dialog of both windows: "Tipe:" and "Tahun:" with "Semua".
class AccountYearFilter : public ui::FilterDialog {
    Q_OBJECT
public:
    AccountYearFilter(const QString& instance, const QString& caption, QWidget* parent = nullptr);

    QComboBox* cboAccountType;   // "Asset" … "Equity" for the types 1 to 5
    QLineEdit* editYear;
    QCheckBox* chkYearAll;

    // The year the box proposes when "Semua" is unchecked; -1 (the default) reads the
    // company's fiscal year.
    static int& fiscalYear();

protected:
    ui::FilterConditions conditions() const override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ledger
