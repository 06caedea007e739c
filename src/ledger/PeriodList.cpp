/*
 * Builds the period sort entries the document lists share, and the descending order they start in.
 */
#include "ledger/PeriodList.h"

#include <QAction>
#include <QMenu>

#include "platform/ui/ListWindow.h"

namespace ledger {

QString periodDescendingOrder(const QString& numberField, const QString& qualifier)
{
    // `qualifier` goes before every column: "h." with "JVNumber" gives "ORDER BY h.GLYear DESC,
    // h.GLPeriod DESC, h.JVNumber DESC".
    return QStringLiteral("ORDER BY %1GLYear DESC, %1GLPeriod DESC, %1%2 DESC").arg(qualifier, numberField);
}

PeriodSortEntries addPeriodSortEntries(ui::ListWindow& list, const QString& numberField, const QString& numberCaption)
{
    PeriodSortEntries e;
    e.mnuSortPeriod = list.sortMenu()->addMenu(QStringLiteral("Periode"));
    e.mnuSortPeriod->setObjectName(QStringLiteral("mnuSortPeriod"));
    e.mnuSortPeriodAscending =
        list.addSortEntry(QStringLiteral("mnuSortPeriodAscending"), QStringLiteral("&Ascending"),
                          QStringLiteral("ORDER BY GLYear, GLPeriod, ") + numberField, false, e.mnuSortPeriod);
    // The true argument marks this entry as the order the list starts in.
    e.mnuSortPeriodDescending =
        list.addSortEntry(QStringLiteral("mnuSortPeriodDescending"), QStringLiteral("&Descending"),
                          periodDescendingOrder(numberField), true, e.mnuSortPeriod);
    // The number entry sits in the sort menu itself, outside the "Periode" submenu.
    e.mnuSortJVno =
        list.addSortEntry(QStringLiteral("mnuSortJVno"), numberCaption, QStringLiteral("ORDER BY ") + numberField);
    return e;
}

}  // namespace ledger
