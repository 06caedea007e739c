#include "platform/ui/ListOpening.h"

#include "platform/ui/ListWindow.h"

namespace ui {

void showListAt(ListWindow& list, const QVariant& key)
{
    if (list.isMinimized()) list.showNormal();
    if (list.isVisible()) list.FormShow();
    list.show();
    // After the show step, which goes to the first row.
    if (key.isValid() && !key.isNull() && list.query().isActive() &&
        !list.query().locate(list.settings().keyField, key))
        list.query().first();
    list.raise();
    list.activateWindow();
}

}  // namespace ui
