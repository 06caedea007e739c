/*
 * Maps the sub-account list numbers 1 to 3 to their table and data-module lookup names. After a
 * change, it re-reads the data module's lookup and the matching picker table.
 */
#include "ledger/AccountLists.h"

#include <stdexcept>

#include "core/LookUpsData.h"
#include "ledger/AccountPickers.h"
#include "platform/db/Database.h"

namespace ledger {

namespace {

struct CodeList {
    QString table;
    QString lookup;
};

const CodeList& codeList(int list)
{
    static const CodeList lists[] = {
        {QStringLiteral("GLAcSub1"), QStringLiteral("tblGLAcSub1")},
        {QStringLiteral("GLAcSub2"), QStringLiteral("tblGLAcSub2")},
        {QStringLiteral("GLAcSub3"), QStringLiteral("tblGLAcSub3")},
    };
    // The list number is checked before indexing, so 0 or 4 throws std::out_of_range instead of
    // reading outside the array.
    if (list < 1 || list > 3) throw std::out_of_range("Sub akun " + std::to_string(list) + " tidak ada.");
    return lists[list - 1];
}

}  // namespace

const QString& subAccountTable(int list) { return codeList(list).table; }

void accountsChanged()
{
    core::dmLookUps().refreshIfOpen(QStringLiteral("tblGLAccnt"));
    refreshAccountPicker();
}

void subAccountsChanged(int list)
{
    core::dmLookUps().refreshIfOpen(codeList(list).lookup);
    refreshSubAccountPicker(list);
}

}  // namespace ledger
