/*
 * Builds the period, account-with-sub-accounts and age values in two ways. One way is as report
 * column computations that read the current row through report::Context. The other is as
 * calculated fields added to a list window's db::Query, which read a db::Record. Both ways go
 * through periodText and ageOf, so a list window and a printed report of the same rows show the
 * same text.
 */
#include "ledger/VoucherPrintColumns.h"

#include "ledger/JournalTexts.h"
#include "platform/db/Clock.h"
#include "platform/db/Query.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ListWindow.h"

namespace ledger {

namespace {

// Reads the three numbered fields the pattern names, in order 1 to 3; "SubAccount%1Name" gives
// SubAccount1Name, SubAccount2Name and SubAccount3Name.
QStringList valuesOf(const report::Context& c, const char* pattern)
{
    QStringList out;
    for (int i = 1; i <= 3; ++i) out << c.value(QString::fromLatin1(pattern).arg(i)).toString();
    return out;
}

// Whole days from `date` to today; empty without a date.
QVariant ageOf(const QDate& date)
{
    // Counts from the date to today, so a date ten days back gives 10 and a date in the future a
    // negative count; an invalid date gives a null value rather than 0.
    return date.isValid() ? QVariant(qint64(date.daysTo(db::Clock::instance().today()))) : QVariant();
}

}  // namespace

QVariant periodValue(const report::Context& c)
{
    return periodText(c.value(QStringLiteral("GLPeriod")).toInt(), c.value(QStringLiteral("GLYear")).toInt());
}

// Each column is built in a named object: copying out of the chained calls' reference makes
// the compiler warn about the computed value.
report::ListColumn periodColumn(double width)
{
    report::ListColumn column(QStringLiteral("Periodppyyyy"), QStringLiteral("Periode"), width);
    column.compute = periodValue;
    return column;
}

report::ListColumn accountWithSubsColumn(double width)
{
    report::ListColumn column(QStringLiteral("GLAccountwSubs"), QStringLiteral("Kode Akun"), width);
    column.compute = [](const report::Context& c) -> QVariant {
        return accountWithSubs(c.value(QStringLiteral("GLAccount")).toString(), valuesOf(c, "SubAccount%1"));
    };
    return column;
}

report::ListColumn accountNameWithSubsColumn(double width)
{
    report::ListColumn column(QStringLiteral("AccountNamewSubs"), QStringLiteral("Nama"), width);
    column.stretch = true;
    column.compute = [](const report::Context& c) -> QVariant {
        return accountNameWithSubs(c.value(QStringLiteral("AccountName")).toString(), valuesOf(c, "SubAccount%1Name"));
    };
    return column;
}

void addPeriodField(db::Query& query)
{
    // The size 7 fits the widest text, a two-digit period with a four-digit year such as
    // "12/2025".
    query.addCalculatedField(
        QStringLiteral("Periodppyyyy"), db::ColType::String,
        [](const db::Record& r) -> QVariant {
            return periodText(int(r.asInt(QStringLiteral("GLPeriod"))), int(r.asInt(QStringLiteral("GLYear"))));
        },
        7);
}

int addPeriodColumn(ui::ListWindow& list, int width, Qt::Alignment alignment)
{
    addPeriodField(list.query());
    const int column = list.addColumn(QStringLiteral("Periodppyyyy"), QStringLiteral("Periode"), width);
    // An empty alignment, the default, leaves the model's own alignment of the column unchanged.
    if (alignment) list.model()->column(column).alignment = alignment;
    return column;
}

void addAgeField(db::Query& query, const QString& dateField)
{
    query.addCalculatedField(
        QStringLiteral("Age"), db::ColType::Integer,
        [dateField](const db::Record& r) -> QVariant { return ageOf(r.asDate(dateField)); }, 0);
}

report::ListColumn ageColumn(const QString& dateField, double width)
{
    report::ListColumn column(QStringLiteral("Age"), QStringLiteral("Umur"), width, Qt::AlignHCenter);
    // Computed from the report row itself, so a list report needs no calculated Age field in its
    // query.
    column.compute = [dateField](const report::Context& c) -> QVariant { return ageOf(c.value(dateField).toDate()); };
    return column;
}

}  // namespace ledger
