/*
 * Builds the printed chart of accounts as a list report. The layout is fixed at four columns, and
 * its rows are read straight from GLAccnt using the caller's condition and order lines.
 */
#include "ledger/GLAccountsReport.h"

#include <QStringList>

#include "ledger/AccountTypes.h"

namespace {

report::ListLayout accountsLayout()
{
    report::ListLayout l;
    l.title = QStringLiteral("Akun Perkiraan");
    l.columns = {
        {QStringLiteral("GLAccount"), QStringLiteral("No. Akun"), 80},
        {QStringLiteral("AccountName"), QStringLiteral("Nama"), 260},
        report::ListColumn(QStringLiteral("AccountTypeName"), QStringLiteral("Tipe"), 80)
            .computedBy([](const report::Context& c) {
                // The type name is not selected from the table. Each row's AccountType number is
                // turned into its name when the report is rendered.
                return QVariant(ledger::AccountTypeName(c.value(QStringLiteral("AccountType")).toInt()));
            }),
        report::ListColumn(QStringLiteral("Notes"), QStringLiteral("Catatan"), 280).growing(),
    };
    return l;
}

}  // namespace

// The query is joined line by line after "FROM GLAccnt", so `condition` and `order` must each be a
// whole clause or empty. An empty one only adds a blank line.
TrptGLAccounts::TrptGLAccounts(db::Database& db, const QString& condition, const QString& order,
                               const QVariantMap& params, bool quickReportA4)
    : report::ListReport(accountsLayout(),
                         sqlRows(db,
                                 QStringList{QStringLiteral("SELECT GLAccount, AccountName, AccountType, Notes"),
                                             QStringLiteral("FROM GLAccnt"), condition, order}
                                     .join(QLatin1Char('\n')),
                                 params),
                         quickReportA4)
{
}
