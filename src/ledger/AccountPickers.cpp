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

template <class Picker> Picker& findOrCreate()
{
    if (Picker* p = existing<Picker>()) return *p;
    db::Database* db = core::Session::current().database();
    if (!db) throw std::runtime_error("Tidak ada database perusahaan yang terbuka.");
    auto* picker = new Picker(*db);
    ui::WindowRegistry::instance().add(picker, QString::fromLatin1(Picker::InstanceName), ui::Lifetime::Company);
    return *picker;
}

QChar passedChar(int passedKey) { return passedKey > 27 ? QChar(passedKey) : QChar(); }

// Steps 2 to 4 for the account picker; the caller places it.
TfrmGLAccountSearch& preparedAccountPicker(int currentAccountId, int passedKey, bool byName, bool allowSuspended)
{
    TfrmGLAccountSearch& picker = frmGLAccountSearch();
    if (picker.typeFilterOn()) picker.setTypeFilter(0);
    picker.AllowSuspended = allowSuspended;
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

TfrmGLAccountSearch& frmGLAccountSearch() { return findOrCreate<TfrmGLAccountSearch>(); }
TfrmGLAccountSubSearch& frmGLAccountSubSearch() { return findOrCreate<TfrmGLAccountSubSearch>(); }

std::optional<int> pickAccountForCell(QTableView* grid, const QModelIndex& cell, int currentAccountId,
                                      int passedKey, bool byName, bool allowSuspended)
{
    TfrmGLAccountSearch* picker;
    {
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
        picker->useList(list);
        picker->AllowSuspended = false;
        picker->setSubAccountID(currentSubAccountId);
        picker->PassedKey = passedChar(passedKey);
        picker->placeUnderCell(grid, cell.row(), cell.column());
    }
    if (picker->exec() != QDialog::Accepted) return std::nullopt;
    return picker->key();
}

void refreshAccountPicker()
{
    if (TfrmGLAccountSearch* picker = existing<TfrmGLAccountSearch>())
        if (picker->tblGLAccnt.isActive()) picker->tblGLAccnt.refresh();
}

void refreshSubAccountPicker(int list)
{
    if (TfrmGLAccountSubSearch* picker = existing<TfrmGLAccountSubSearch>())
        if (db::Table* table = picker->openTable(list)) table->refresh();
}

}  // namespace ledger
