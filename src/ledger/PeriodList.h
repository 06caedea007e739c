#pragma once
// What the lists of period documents (journal vouchers, bank vouchers and transfers) share:
// the sort entries "Periode" with "&Ascending" and "&Descending" and the number's own entry,
// the descending period order marked at start. (Their period column: VoucherPrintColumns.h.)

#include <QString>

class QAction;
class QMenu;

namespace ui {
class ListWindow;
}

namespace ledger {

struct PeriodSortEntries {
    QMenu* mnuSortPeriod;
    QAction* mnuSortPeriodAscending;
    QAction* mnuSortPeriodDescending;
    QAction* mnuSortJVno;
};

// The order lines compare `GLYear`, `GLPeriod` and then `numberField`; `numberCaption` is the
// number entry's caption ("No. JV").
PeriodSortEntries addPeriodSortEntries(ui::ListWindow& list, const QString& numberField, const QString& numberCaption);

// "ORDER BY GLYear DESC, GLPeriod DESC, " and the number: the order such a list starts in.
QString periodDescendingOrder(const QString& numberField, const QString& qualifier = {});

}  // namespace ledger
