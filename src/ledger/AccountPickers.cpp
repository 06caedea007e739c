/*
 * Gets the account and sub-account pickers from the window registry, registering their factories
 * on first use, and runs one modal choice with each. The account path first resets the picker: it
 * clears the type filter and sets the suspended rule, sort order, current key and typed key. It
 * then places the picker under a cell or edit while a wait cursor shows. Finally it runs exec and
 * returns the key only on OK. The refresh functions touch only pickers that already exist, so they
 * never create one.
 */
#include "ledger/AccountPickers.h"

#include <QTableView>

#include <stdexcept>

#include "core/Session.h"
#include "ledger/GLAccountSearchForm.h"
#include "ledger/GLAccountSubSearchForm.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowRegistry.h"

namespace ledger {

namespace {

template <class Picker> Picker* existing()
{
    return ui::WindowRegistry::instance().find<Picker>(QString::fromLatin1(Picker::InstanceName));
}

template <class Picker> void registerPicker()
{
    ui::WindowRegistry::instance().registerFactory(QString::fromLatin1(Picker::InstanceName),
                                                   core::companyWindow<Picker>());
}

template <class Picker> Picker& findOrCreate()
{
    // The factory is registered here as well, so first use works even without
    // registerPickerWindows.
    if (!ui::WindowRegistry::instance().hasFactory(QString::fromLatin1(Picker::InstanceName))) registerPicker<Picker>();
    auto* picker = ui::WindowRegistry::instance().findOrCreate<Picker>(QString::fromLatin1(Picker::InstanceName));
    // If the registry yields no picker, a runtime_error goes to the caller.
    if (!picker) throw std::runtime_error("Tidak ada database perusahaan yang terbuka.");
    return *picker;
}

// Codes of 27 or less give a null QChar. So 0 means no key, while 97 ('a') reaches the search box.
QChar passedChar(int passedKey) { return passedKey > 27 ? QChar(passedKey) : QChar(); }

// Steps 2 to 4 for the account picker; the caller places it.
TfrmGLAccountSearch& preparedAccountPicker(int currentAccountId, int passedKey, bool byName, bool allowSuspended)
{
    TfrmGLAccountSearch& picker = frmGLAccountSearch();
    // The picker is reused from call to call, so a type filter left by an earlier use is cleared.
    if (picker.typeFilterOn()) picker.setTypeFilter(0);
    picker.AllowSuspended = allowSuspended;
    // Name cells sort the picker by AccountName; every other caller sorts it by GLAccount.
    picker.setIndexFieldNames(byName ? QStringLiteral("AccountName") : QStringLiteral("GLAccount"));
    picker.setGLAccountID(currentAccountId);
    picker.PassedKey = passedChar(passedKey);
    return picker;
}

std::optional<int> chosenAccount(TfrmGLAccountSearch& picker)
{
    if (picker.exec() != QDialog::Accepted) return std::nullopt;
    return picker.key().toInt();
}

}  // namespace

void registerPickerWindows()
{
    registerPicker<TfrmGLAccountSearch>();
    registerPicker<TfrmGLAccountSubSearch>();
}

TfrmGLAccountSearch& frmGLAccountSearch() { return findOrCreate<TfrmGLAccountSearch>(); }
TfrmGLAccountSubSearch& frmGLAccountSubSearch() { return findOrCreate<TfrmGLAccountSubSearch>(); }

std::optional<int> pickAccountForCell(QTableView* grid, const QModelIndex& cell, int currentAccountId,
                                      int passedKey, bool byName, bool allowSuspended)
{
    TfrmGLAccountSearch* picker;
    {
        // The wait cursor covers only the preparation; the inner scope ends it before the modal
        // exec starts.
        ui::WaitCursor wait;
        picker = &preparedAccountPicker(currentAccountId, passedKey, byName, allowSuspended);
        picker->placeUnderCell(grid, cell.row(), cell.column());
    }
    return chosenAccount(*picker);
}

std::optional<int> pickAccountForEdit(QWidget* edit, int currentAccountId, int passedKey, bool allowSuspended)
{
    TfrmGLAccountSearch* picker;
    {
        ui::WaitCursor wait;
        picker = &preparedAccountPicker(currentAccountId, passedKey, false, allowSuspended);
        picker->placeUnder(edit);
    }
    return chosenAccount(*picker);
}

std::optional<QVariant> pickSubAccountForCell(QTableView* grid, const QModelIndex& cell, int list,
                                              const QVariant& currentSubAccountId, int passedKey)
{
    TfrmGLAccountSubSearch* picker;
    {
        ui::WaitCursor wait;
        picker = &frmGLAccountSubSearch();
        // Every setting is made again on each call, because one picker serves all three lists.
        picker->useList(list);
        picker->AllowSuspended = false;
        picker->setSubAccountID(currentSubAccountId);
        picker->PassedKey = passedChar(passedKey);
        picker->placeUnderCell(grid, cell.row(), cell.column());
    }
    // Cancel gives nullopt. OK gives the key as it is, which can be an invalid QVariant.
    if (picker->exec() != QDialog::Accepted) return std::nullopt;
    return picker->key();
}

void refreshAccountPicker()
{
    // Only a picker that was already created and has its table open is re-read.
    if (TfrmGLAccountSearch* picker = existing<TfrmGLAccountSearch>())
        if (picker->tblGLAccnt.isActive()) picker->tblGLAccnt.refresh();
}

void refreshSubAccountPicker(int list)
{
    if (TfrmGLAccountSubSearch* picker = existing<TfrmGLAccountSubSearch>())
        if (db::Table* table = picker->openTable(list)) table->refresh();
}

}  // namespace ledger
