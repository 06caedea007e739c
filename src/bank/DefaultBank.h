#pragma once
// The company's default bank: the first live bank, in name order, kept in the company's
// default currency. The bank book and the reconciliation open on it.

#include <optional>

#include <QtGlobal>

namespace db {
class Dataset;
}

namespace bank {

// `banks` is the data module's bank lookup (live banks by name, with `BankID` and
// `CurrencyID`). None when `defaultCurrencyId` is below 1 or no bank is kept in it.
std::optional<qint64> defaultBankId(const db::Dataset& banks, qint64 defaultCurrencyId);

// The same over the data module's lookup and the open company's record.
std::optional<qint64> companyDefaultBankId();

}  // namespace bank
