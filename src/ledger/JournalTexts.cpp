/*
 * Builds the display texts for vouchers and accounts from their parts: period and year, source and
 * type, an account joined with its sub-account codes or names, a signed amount split into debit
 * and credit columns, and a voucher's totals line.
 */
#include "ledger/JournalTexts.h"

#include "platform/ui/Formats.h"

namespace ledger {

QString periodText(int glPeriod, int glYear) { return QString::number(glPeriod) + QLatin1Char('/') + QString::number(glYear); }

QString sourceTypeText(const QString& source, const QString& transType)
{
    return source + QLatin1Char(' ') + transType;
}

QString accountWithSubs(const QString& account, const QStringList& subCodes)
{
    QString text = account;
    for (int i = 0; i < subCodes.size(); ++i) {
        if (!subCodes[i].isEmpty()) {
            text += QLatin1Char('-') + subCodes[i];
            continue;
        }
        // An empty code is written as "- " only if a later code is set: with {"", "", "C3"} the
        // steps add "- ", "- ", "-C3", so trailing empty codes add nothing.
        for (int later = i + 1; later < subCodes.size(); ++later)
            if (!subCodes[later].isEmpty()) {
                text += QStringLiteral("- ");
                break;
            }
    }
    return text;
}

QString accountNameWithSubs(const QString& accountName, const QStringList& subNames)
{
    QString text = accountName;
    for (const QString& name : subNames)
        if (!name.isEmpty()) text += QStringLiteral(" - ") + name;
    return text;
}

QVariant debitColumn(db::Money amount) { return amount > db::Money() ? QVariant::fromValue(amount) : QVariant(); }

// The test mirrors debitColumn's, so each amount fills exactly one of the two columns.
QVariant creditColumn(db::Money amount) { return amount > db::Money() ? QVariant() : QVariant::fromValue(-amount); }

QString voucherTotalsText(db::Money debits, db::Money credits)
{
    return QStringLiteral("Debit: ") + ui::formatMoney(debits, ui::MoneyFormat) + QStringLiteral("   Kredit: ") +
           ui::formatMoney(credits, ui::MoneyFormat);
}

}  // namespace ledger
