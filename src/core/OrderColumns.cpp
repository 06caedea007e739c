/*
 * Adds the order status column to a list window, showing each row's stored status number as its
 * name.
 */
#include "core/OrderColumns.h"

#include "core/SharedRoutines.h"
#include "platform/db/Query.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ListWindow.h"

namespace core {

int addOrderStatusColumn(ui::ListWindow& list, int width)
{
    // The field's display text comes from OrderStatusName, so the column shows a name rather than
    // the stored number.
    list.query().declareField(QStringLiteral("OrderStatus")).onGetText = [](const db::Record& r) {
        return OrderStatusName(int(r.asInt(QStringLiteral("OrderStatus"))));
    };
    const int column = list.addColumn(QStringLiteral("OrderStatus"), QStringLiteral("Status"), width);
    list.model()->column(column).alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return column;
}

}  // namespace core
