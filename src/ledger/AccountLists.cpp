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
    if (list < 1 || list > 3) throw std::out_of_range("Sub akun " + std::to_string(list) + " tidak ada.");
    return lists[list - 1];
}

// The table name comes from the fixed lists above, never from input.
int64_t largestKeyPlusOne(db::Database& db, const QString& table, const char* keyField)
{
    auto st = db.prepare("SELECT max(" + std::string(keyField) + ") FROM " + table.toStdString());
    return (st.step() && !st.isNull(0) ? st.getInt64(0) : 0) + 1;
}

}  // namespace

const QString& subAccountTable(int list) { return codeList(list).table; }

int64_t nextAccountKey(db::Database& db) { return largestKeyPlusOne(db, QStringLiteral("GLAccnt"), "GLAccountID"); }

int64_t nextSubAccountKey(db::Database& db, int list)
{
    return largestKeyPlusOne(db, codeList(list).table, "SubAccountID");
}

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
