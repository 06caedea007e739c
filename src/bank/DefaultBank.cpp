/*
 * Finds the default bank as the first row of the bank lookup whose currency is the company's
 * default currency, so the lookup's order decides between several such banks.
 */
#include "bank/DefaultBank.h"

#include "core/LookUpsData.h"
#include "core/Session.h"
#include "platform/db/Dataset.h"

namespace bank {

std::optional<qint64> defaultBankId(const db::Dataset& banks, qint64 defaultCurrencyId)
{
    // A currency key of 0 or below gives no bank without searching.
    if (defaultCurrencyId < 1) return std::nullopt;
    const int row = banks.findRow(QStringLiteral("CurrencyID"), {defaultCurrencyId});
    if (row < 0) return std::nullopt;
    return banks.record(row).asInt(QStringLiteral("BankID"));
}

std::optional<qint64> companyDefaultBankId()
{
    return defaultBankId(core::dmLookUps().tblBank(),
                         core::Session::current().company().number(QStringLiteral("DefaultCurrencyID")));
}

}  // namespace bank
