/*
 * Does the aging arithmetic: turns dates into days, days into one of four columns, and converts
 * amounts to the company's currency. Whether a party prints is decided from per-party figures that
 * are loaded only on the first test while a minimum is set, then cached in figures_. readFigures
 * builds those figures with one grouped query over all open invoices.
 */
#include "core/AgingCalculator.h"

#include "core/ExchangeConversion.h"
#include "platform/db/DatasetField.h"
#include "platform/report/DataSource.h"

namespace core {

int AgingCalculator::age(const QDate& asOf, const QDate& invoiceDate)
{
    // A missing date on either side gives age 0, which falls in column 1.
    if (!asOf.isValid() || !invoiceDate.isValid()) return 0;
    return static_cast<int>(invoiceDate.daysTo(asOf));
}

int AgingCalculator::bucketOf(int age)
{
    // The bounds are inclusive: 30 days gives column 1, 31 gives 2, 90 gives 3, and 91 gives 4.
    if (age <= 30) return 1;
    if (age <= 60) return 2;
    if (age <= 90) return 3;
    return 4;
}

db::Money AgingCalculator::domestic(db::Money owing, double rate)
{
    return ExchangeConversion(rate, ExchangeConversion::Rule::Report).convert(owing);
}

bool AgingCalculator::prints(qint64 partyId)
{
    if (!hasMinimums()) return true;
    // The figures are read once. Without a source the map is empty, so every party then fails the
    // test.
    if (!figures_) figures_ = source_ ? source_() : Figures();
    const auto found = figures_->find(partyId);
    // A party with no open invoices has no entry and does not print.
    if (found == figures_->end()) return false;
    const PartyFigures& f = found->second;
    if (minOwing > db::Money() && minOwing > f.totalOwing) return false;
    // An oldest date that is missing ages to 0, so it fails any minimum above 0.
    if (minDays > 0 && ageOf(f.oldestInvoice) < minDays) return false;
    return true;
}

AgingCalculator::Figures AgingCalculator::readFigures(db::Database& db, const QString& invoices,
                                                      const QString& partyColumn)
{
    // Table and column names are the caller's constants, never typed by a user.
    report::SqlDataSource rows(db, QStringLiteral("SELECT %1, SUM(Owing) SumOfOwing, MIN(InvoiceDate) "
                                                  "MinOfInvoiceDate FROM %2 WHERE Owing <> 0 AND DeletedAt IS NULL "
                                                  "GROUP BY %1")
                                       .arg(partyColumn, invoices));
    rows.setMoneyFields({QStringLiteral("SumOfOwing")});
    rows.setDateFields({QStringLiteral("MinOfInvoiceDate")});
    rows.open();
    Figures out;
    for (rows.first(); !rows.eof(); rows.next()) {
        const QVariant total = rows.value(1);
        // GROUP BY yields one row per party, so no key is written twice; a null sum becomes zero
        // money.
        out[rows.value(0).toLongLong()] = {total.isNull() ? db::Money() : db::variantToMoney(total),
                                           rows.value(2).toDate()};
    }
    return out;
}

}  // namespace core
