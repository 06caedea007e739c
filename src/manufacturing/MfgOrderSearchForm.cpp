/*
 * Implements the pick dialog over MOrder. The constructor sets up a read-only order table that
 * shows only outstanding orders, an item-description lookup taken from a second query, a find box
 * on the order number and an item filter combo. Each show started by the program re-runs the query
 * of items with outstanding orders to refill the combo, and clears the find box. pickMfgOrder
 * keeps one registered instance and resets it only when it already existed. It then seeds the
 * current order and the typed key, runs the dialog modally and reads OrderID on acceptance.
 */
#include "manufacturing/MfgOrderSearchForm.h"

#include <QComboBox>
#include <QShowEvent>
#include <QTableView>

#include "core/Session.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace {

const QString PickerName = QString::fromLatin1(TfrmMfgOrderSearch::InstanceName);

bool outstanding(const db::Record& r) { return r.asInt(QStringLiteral("OrderStatus")) == 2; }

}  // namespace

TfrmMfgOrderSearch::TfrmMfgOrderSearch(db::Database& db, QWidget* parent)
    : ui::PickDialog(parent, SearchBoxes::Own),
      tblMOrder(db, QStringLiteral("MOrder")),
      qryItem(db, {QStringLiteral("SELECT DISTINCT I.ItemID, I.ItemDescription"), QStringLiteral("FROM MOrder O"),
                   QStringLiteral("INNER JOIN Item I ON I.ItemID = O.ItemID"),
                   QStringLiteral("WHERE O.OrderStatus = 2"), QStringLiteral("ORDER BY I.ItemDescription")}),
      items_(db, {QStringLiteral("SELECT ItemID, ItemDescription"), QStringLiteral("FROM Item")})
{
    setObjectName(PickerName);
    setWindowTitle(QStringLiteral("Order"));
    tblMOrder.setReadOnly(true);
    // items_ is opened here, before the lookup column that takes its descriptions from it is added
    // and before tblMOrder opens at the end.
    items_.open();
    tblMOrder.addLookupField(QStringLiteral("ItemDescription"), db::ColType::String, QStringLiteral("ItemID"), items_,
                             QStringLiteral("ItemID"), QStringLiteral("ItemDescription"), 40);

    editFindOrderNo = addSearchBox(QStringLiteral("editFindOrderNo"), QStringLiteral("MfgOrderNo"), false,
                                   QStringLiteral("MfgOrderNo"));
    // Clearing the combo drops the item filter; choosing an entry filters by the ItemID that
    // fillCombo stored as that entry's data.
    cboItem = addFilterCombo(QStringLiteral("cboItem"), 238, [this] { setItemFilter(0); });
    connect(cboItem, &QComboBox::activated, this,
            [this](int index) { setItemFilter(cboItem->itemData(index).toLongLong()); });

    setSource(tblMOrder, QStringLiteral("OrderID"), QStringLiteral("MfgOrderNo"), QStringLiteral("MfgOrderNo"));
    addColumn(QStringLiteral("MfgOrderNo"), QStringLiteral("Order no."), 64);
    addColumn(QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi"), 220);
    // A click on a row chooses it.
    connect(grid, &QTableView::clicked, this, [this] { btnOKClick(); });
    btnCancel->setText(QStringLiteral("&Cancel"));
    fitToColumns(10);
    sortByCode();
    // The outstanding filter is set before open, so the grid starts with only outstanding orders.
    tblMOrder.setFilter(outstanding);
    tblMOrder.open();
}

qint64 TfrmMfgOrderSearch::OrderID() const { return currentKey().toLongLong(); }

void TfrmMfgOrderSearch::setOrderID(qint64 id) { setKey(id == 0 ? QVariant() : QVariant(id)); }

void TfrmMfgOrderSearch::setItemFilter(qint64 itemId)
{
    // An id above zero narrows the outstanding filter to that item; zero or less restores the
    // plain filter and also blanks the combo's selection.
    if (itemId > 0)
        tblMOrder.setFilter(
            [itemId](const db::Record& r) { return outstanding(r) && r.asInt(QStringLiteral("ItemID")) == itemId; });
    else
        tblMOrder.setFilter(outstanding);
    // Moving to the first row happens only when some order passes the filter.
    if (!tblMOrder.isEmpty()) tblMOrder.first();
    if (itemId <= 0) cboItem->setCurrentIndex(-1);
}

void TfrmMfgOrderSearch::reset()
{
    setItemFilter(0);
    items_.refresh();
    tblMOrder.refresh();
}

void TfrmMfgOrderSearch::showEvent(QShowEvent* event)
{
    // Only shows started by the program refill the combo and clear the find box; a show from the
    // window system keeps what the user left.
    if (!event->spontaneous()) {
        ui::reportFailures(this, [&] {
            ui::WaitCursor wait;
            // Closing before opening makes the query run again, so items whose orders changed
            // since the last show appear.
            qryItem.close();
            qryItem.open();
            ui::fillCombo(cboItem, qryItem, QStringLiteral("ItemID"), QStringLiteral("ItemDescription"));
            cboItem->setToolTip(qryItem.isEmpty() ? QStringLiteral("Item Filter") : QString());
        });
        editFindOrderNo->clear();
    }
    ui::PickDialog::showEvent(event);
    if (!event->spontaneous()) editFindOrderNo->setFocus(Qt::OtherFocusReason);
}

void TfrmMfgOrderSearch::done(int result)
{
    // An open item dropdown is closed first so it does not stay up after the dialog closes.
    cboItem->hidePopup();
    ui::PickDialog::done(result);
}

namespace manufacturing {

void registerMfgOrderSearchWindow()
{
    ui::WindowRegistry::instance().registerFactory(PickerName, core::companyWindow<TfrmMfgOrderSearch>());
}

std::optional<qint64> pickMfgOrder(QWidget* edit, qint64 currentOrderId, QChar typed)
{
    TfrmMfgOrderSearch* picker;
    {
        ui::WaitCursor wait;
        auto& registry = ui::WindowRegistry::instance();
        if (!registry.hasFactory(PickerName)) registerMfgOrderSearchWindow();
        // This is checked before findOrCreate: a newly built dialog is already in its initial
        // state, so only a reused one is reset.
        const bool existed = registry.find(PickerName) != nullptr;
        picker = registry.findOrCreate<TfrmMfgOrderSearch>(PickerName);
        if (!picker) throw std::runtime_error("Tidak ada database perusahaan yang terbuka.");
        if (existed) picker->reset();
        picker->setOrderID(currentOrderId);
        picker->PassedKey = typed;
        if (edit) picker->placeUnder(edit);
    }
    // The wait cursor ends with the block above, so the modal dialog runs with the normal cursor.
    if (picker->exec() != QDialog::Accepted) return std::nullopt;
    return picker->OrderID();
}

}  // namespace manufacturing
