#pragma once
// How an entry window lets the user choose an account or a sub-account for a grid cell or an
// edit: finds or creates the picker (one per company, released with the company's windows),
// resets what the last use left behind, sets the current choice, places the picker under the
// cell or edit, shows it modally and hands back the choice on OK only.

#include <QModelIndex>
#include <QVariant>

#include <optional>

class QTableView;
class QWidget;

namespace ledger {

class TfrmGLAccountSearch;
class TfrmGLAccountSubSearch;

// Makes the pickers known to the window registry (they are also made known on first use).
void registerPickerWindows();

// The pickers of the open company, created on first use.
TfrmGLAccountSearch& frmGLAccountSearch();
TfrmGLAccountSubSearch& frmGLAccountSubSearch();

// Finds or creates the picker, resets it, places it under the cell, shows it modally.
// Returns the chosen GLAccountID on OK, nothing on Cancel. passedKey: 0, or the code of a
// printable key typed in the cell. byName: the cell is the account-name column.
std::optional<int> pickAccountForCell(QTableView* grid, const QModelIndex& cell, int currentAccountId,
                                      int passedKey, bool byName, bool allowSuspended = false);
// The same for an account-number edit: the picker drops down under the edit, sorted by number.
std::optional<int> pickAccountForEdit(QWidget* edit, int currentAccountId, int passedKey,
                                      bool allowSuspended = false);
// list: 1..3. Returns on OK the chosen SubAccountID, or an invalid QVariant for "no
// sub-account"; nothing on Cancel.
std::optional<QVariant> pickSubAccountForCell(QTableView* grid, const QModelIndex& cell, int list,
                                              const QVariant& currentSubAccountId, int passedKey);
// After accounts / a sub-account list changed: refresh the picker's table when it exists and is open.
void refreshAccountPicker();
void refreshSubAccountPicker(int list);

}  // namespace ledger
