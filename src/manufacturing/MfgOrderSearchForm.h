#pragma once
// The production order pick dialog ("Order"): the outstanding orders (status 2) by number,
// with a find box matching the start of the number (a character that matches none beeps and
// is dropped) and a filter of the items that have outstanding orders. Created once per company
// and kept; the production receipt entry chooses its order with it (pickMfgOrder).

#include <optional>

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/PickDialog.h"

class QComboBox;

class TfrmMfgOrderSearch : public ui::PickDialog {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmMfgOrderSearch";

    explicit TfrmMfgOrderSearch(db::Database& db, QWidget* parent = nullptr);

    // The current row's order (0 when there is none). Writing moves to that order, or to the
    // first row when it is not shown (not outstanding, or another item's).
    qint64 OrderID() const;
    void setOrderID(qint64 id);

    // The item filter: that item's outstanding orders; 0 shows every outstanding order.
    void setItemFilter(qint64 itemId);
    // Back to every outstanding order, with the orders re-read (the opener's first step).
    void reset();

    db::Table tblMOrder;
    db::Query qryItem;  // the items with outstanding orders
    QLineEdit* editFindOrderNo;
    QComboBox* cboItem;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    db::Query items_;  // every item, for the descriptions
};

namespace manufacturing {

void registerMfgOrderSearchWindow();

// Finds or creates the dialog, resets it, places it under `edit`, shows it modally and hands
// back the chosen OrderID on OK, nothing on Cancel. `typed`, a character typed in the opener's
// box, goes into the dialog's find box.
std::optional<qint64> pickMfgOrder(QWidget* edit, qint64 currentOrderId, QChar typed = QChar());

}  // namespace manufacturing
