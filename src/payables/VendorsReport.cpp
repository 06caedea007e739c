/*
 * The printed vendor list has a fixed four-column layout. Its rows come from a query assembled
 * from its own select and from lines plus the caller's condition and order lines, with the
 * caller's parameter values bound.
 */
#include "payables/VendorsReport.h"

#include <QStringList>

namespace {

report::ListLayout vendorsLayout()
{
    using report::ListColumn;
    report::ListLayout l;
    l.title = QStringLiteral("Supplier");
    l.columns = {
        ListColumn(QStringLiteral("VendorNo"), QStringLiteral("No. Supplier"), 80),
        ListColumn(QStringLiteral("VendorName"), QStringLiteral("Nama"), 190),
        ListColumn(QStringLiteral("Phone"), QStringLiteral("Telepon"), 100),
        ListColumn(QStringLiteral("Notes"), QStringLiteral("Catatan"), 340).growing(),
    };
    return l;
}

}  // namespace

// The caller's condition must use the alias V. For example, the list's "WHERE V.DeletedAt IS NULL"
// and "ORDER BY VendorName" make a four-line statement.
TrptVendors::TrptVendors(db::Database& db, const QString& condition, const QString& order, const QVariantMap& params,
                         bool quickReportA4)
    : report::ListReport(vendorsLayout(),
                         sqlRows(db,
                                 QStringList{QStringLiteral("SELECT V.VendorNo, V.VendorName, V.Phone, V.Notes"),
                                             QStringLiteral("FROM Vendor V"), condition, order}
                                     .join(QLatin1Char('\n')),
                                 params),
                         quickReportA4)
{}
