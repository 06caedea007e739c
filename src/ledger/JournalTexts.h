#pragma once
// Texts the ledger's windows and reports show for vouchers and accounts, made the same way
// everywhere they appear (journal list and prints, trial balance, general ledger, budget,
// totals and history windows).

#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/db/Money.h"

namespace ledger {

// The period and year as "3/2025" (`Periodppyyyy`).
QString periodText(int glPeriod, int glYear);
// The source and type as "GL JV" (`SourceType`).
QString sourceTypeText(const QString& source, const QString& transType);
// `GLAccountwSubs`: the account number, then "-" and each set sub-account code, a missing
// code before a set one written as "- " ("1101- - -C3"). `subCodes` holds up to three codes,
// an empty one meaning none.
QString accountWithSubs(const QString& account, const QStringList& subCodes);
// `AccountNamewSubs`: the account name, then " - " and each sub-account name that is set.
QString accountNameWithSubs(const QString& accountName, const QStringList& subNames);

// The debit and credit columns of a signed line amount: the debit shows a positive amount,
// the credit the negated amount of any other (a zero amount is a 0.00 credit); the other
// column stays empty.
QVariant debitColumn(db::Money amount);
QVariant creditColumn(db::Money amount);

// A voucher's totals line: "Debit: 1,000.00   Kredit: (1,000.00)".
QString voucherTotalsText(db::Money debits, db::Money credits);

}  // namespace ledger
