#include "ledger/PeriodList.h"

#include <QAction>
#include <QMenu>

#include "ledger/JournalTexts.h"
#include "platform/ui/ListWindow.h"

namespace ledger {

void addPeriodField(db::Query& query)
{
    query.addCalculatedField(
        QStringLiteral("Periodppyyyy"), db::ColType::String,
        [](const db::Record& r) -> QVariant {
            return periodText(int(r.asInt(QStringLiteral("GLPeriod"))), int(r.asInt(QStringLiteral("GLYear"))));
        },
        7);
}

QString periodDescendingOrder(const QString& numberField, const QString& qualifier)
{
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
    e.mnuSortPeriodDescending =
        list.addSortEntry(QStringLiteral("mnuSortPeriodDescending"), QStringLiteral("&Descending"),
                          periodDescendingOrder(numberField), true, e.mnuSortPeriod);
    e.mnuSortJVno =
        list.addSortEntry(QStringLiteral("mnuSortJVno"), numberCaption, QStringLiteral("ORDER BY ") + numberField);
    return e;
}

}  // namespace ledger
