#pragma once
// The first rows of a new company: the company record, the home currency, the cash and
// main bank accounts, an optional sales tax, the default chart of accounts, a warehouse, a
// carrier and a price list. The new-company wizard gathers the input; this writes it.

#include <QString>

#include <vector>

#include "platform/db/Database.h"

namespace core {

struct DefaultAccount {
    int id;                  // GLAccountID (fixed, not counted)
    const char* number;      // GLAccount
    const char* name;        // AccountName; nullptr: the main bank's name
    int type;                // 1 asset, 2 liability, 3 revenue, 4 expense, 5 equity
    bool retainedEarnings;
};

// The default chart of 46 accounts, in the order it is written.
const std::vector<DefaultAccount>& defaultChartOfAccounts();

struct NewCompany {
    QString companyName;
    int fiscalYear = 0;
    QString addressLine1, addressLine2, addressLine3;
    QString bankName;       // the main bank; also the name of its ledger account
    QString currencyName;   // the home currency
    QString taxName;        // empty: no tax row
    double taxRate = 0;
};

// True when the main bank's name is already the name of a first row it must differ from:
// the cash account "Kas" (a bank and an account) or any other default account.
bool bankNameTaken(const QString& bankName);

// Writes every first row in one transaction: a failure throws and writes nothing.
void writeFirstRows(db::Database& db, const NewCompany& company);

}  // namespace core
