#pragma once
// The status column the purchase and production order lists share.

namespace ui {
class ListWindow;
}

namespace core {

// "Status": the order's status by its name (OrderStatusName), left-aligned.
int addOrderStatusColumn(ui::ListWindow& list, int width);

}  // namespace core
