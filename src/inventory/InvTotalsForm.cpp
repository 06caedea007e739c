/*
 * Builds the stock totals list over IBalance joined to items and warehouses, along with its filter
 * dialog and the entry points other windows use. The list's statement has an empty fifth line
 * where the filter's conditions go and a sixth line holding the order, which the sort entries
 * swap. Each row gets a computed QtyAvailable, which both the Stok column and the orange low-stock
 * painting read. The menu, the popup, the button and activating a row all reach mnuHistoryClick,
 * which opens the row's history. The print takes the list's current statement and parameters.
 */
#include "inventory/InvTotalsForm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

#include "core/BS1Form.h"
#include "core/ModuleLinks.h"
#include "core/Session.h"
#include "inventory/InvHistoryForm.h"
#include "inventory/InvTotalsReport.h"
#include "inventory/ItemsForm.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/Formats.h"
#include "platform/ui/ListOpening.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace {

const QString ListName = QStringLiteral("frmInvTotals");
const QString FilterName = QStringLiteral("frmInvTotalsFilter");
const QString FindName = QStringLiteral("frmItemsFind");
// Warehouse name orders the rows of one item, since an item has a balance row per warehouse.
const QString OrderItemNo = QStringLiteral("ORDER BY I.ItemNo, W.WarehouseName");
const QString OrderDescription = QStringLiteral("ORDER BY I.ItemDescription, W.WarehouseName");
const QColor LowStock(255, 128, 0);

ui::ListSettings totalsList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Total Inventori");
    s.sql = {
        QStringLiteral("SELECT B.ItemID, B.WarehouseID, B.QtyOnHand, B.QtyShippedNotYetUpd, I.ItemNo, "
                       "I.ItemDescription, W.WarehouseName, I.MinimumQty"),
        QStringLiteral("FROM IBalance B"),
        QStringLiteral("LEFT JOIN Item I ON B.ItemID = I.ItemID"),
        QStringLiteral("JOIN Warehse W ON B.WarehouseID = W.WarehouseID"),
        QString(),
        OrderItemNo,
    };
    // Counted from 1: the empty fifth line takes the filter's conditions, and the sixth, the ORDER
    // BY, is the line the sort entries replace.
    s.conditionLine = 5;
    s.orderLine = 6;
    s.filterDialog = FilterName;
    s.findDialog = FindName;
    // No editor and no delete, so the window only reads.
    s.hasEditor = false;
    s.hasPrint = true;
    s.deleteMode = ui::DeleteMode::None;
    return s;
}

// Rows at or below their minimum stock in orange with black text; the current row keeps the
// selection's colours.
class LowStockDelegate : public QStyledItemDelegate {
public:
    LowStockDelegate(const TfrmInvTotals& list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Rows that are not low keep the style set by the base call.
        if (!list_.isLowStock(index.row())) return;
        option->backgroundBrush = LowStock;
        option->palette.setColor(QPalette::Text, Qt::black);
    }

private:
    const TfrmInvTotals& list_;
};

}  // namespace

namespace inventory {

// Each id above 0 adds one bound condition, and 0 or less adds none, so (0, 0) gives an unfiltered
// list. For example, (12, 0) gives only (B.ItemID = :fItemID) with fItemID 12.
ui::FilterConditions stockTotalsConditions(qint64 itemId, qint64 warehouseId)
{
    ui::FilterConditions c;
    if (itemId > 0) c.add(QStringLiteral("(B.ItemID = :fItemID)"), {{QStringLiteral("fItemID"), itemId}});
    if (warehouseId > 0)
        c.add(QStringLiteral("(B.WarehouseID = :fWarehouseID)"), {{QStringLiteral("fWarehouseID"), warehouseId}});
    return c;
}

// The dialog is reset to the item through the callback, and the same item condition is passed
// ready-made, so the list and the dialog agree on the filter.
QWidget* openInvTotalsFor(qint64 itemId)
{
    return openStockViewFiltered(
        ListName, FilterName, QStringLiteral("InvTotals"), QStringLiteral("Inventory Totals"),
        [&](StockFilterDialog& d) { d.setItemID(itemId); }, stockTotalsConditions(itemId, 0));
}

void registerInvTotalsWindows()
{
    auto& registry = ui::WindowRegistry::instance();
    registry.registerFactory(ListName, core::companyWindow<TfrmInvTotals>());
    registry.registerFactory(FilterName, []() -> QWidget* { return new TfrmInvTotalsFilter; });
    // Other modules reach the window through moduleLinks and the item windows through itemViews.
    // Both end in openInvTotalsFor and ignore the window it returns.
    core::moduleLinks().openInvTotalsFor = [](qint64 itemId) { openInvTotalsFor(itemId); };
    // itemViews is read, changed and written back, so the other views already set there are kept.
    ItemViews views = itemViews();
    views.totals = [](qint64 itemId) { openInvTotalsFor(itemId); };
    setItemViews(std::move(views));
}

}  // namespace inventory

// ---------------------------------------------------------------------------------------
// List window

TfrmInvTotals::TfrmInvTotals(db::Database& db, QWidget* parent) : ui::ListWindow(db, totalsList(), parent)
{
    setObjectName(ListName);
    // A row is a balance: refresh comes back to it by item and warehouse.
    query().setKeyFields(QStringLiteral("ItemID;WarehouseID"));
    // QtyAvailable is worked out per record from QtyOnHand and QtyShippedNotYetUpd, so the
    // statement needs no such column.
    query().addCalculatedField(QStringLiteral("QtyAvailable"), db::ColType::Float, [](const db::Record& r) {
        return inventory::quantityAvailable(r.value(QStringLiteral("QtyOnHand")),
                                            r.value(QStringLiteral("QtyShippedNotYetUpd")));
    });
    query().declareField(QStringLiteral("QtyAvailable")).setDisplayFormat(ui::MoneyFormat);
    addColumn(QStringLiteral("ItemNo"), QStringLiteral("No. Item"), 90);
    addColumn(QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi"), 220);
    addColumn(QStringLiteral("WarehouseName"), QStringLiteral("Gudang"), 120);
    addColumn(QStringLiteral("QtyAvailable"), QStringLiteral("Stok"), 80);
    // The delegate keeps a reference to this window and asks it about each row it paints; it is
    // parented to the grid.
    grid()->setItemDelegate(new LowStockDelegate(*this, grid()));

    mnuSortItemNo = addSortEntry(QStringLiteral("mnuSortItemNo"), QStringLiteral("No. Item"), OrderItemNo, true);
    mnuSortDescription =
        addSortEntry(QStringLiteral("mnuSortDescription"), QStringLiteral("Deskripsi"), OrderDescription);

    mnuHistory = ui::namedAction(this, "mnuHistory", QStringLiteral("&Histori"));
    connect(mnuHistory, &QAction::triggered, this, &TfrmInvTotals::mnuHistoryClick);
    mnuData->addSeparator();
    mnuData->addAction(mnuHistory);
    auto* popupHistory = ui::namedAction(this, "mnuPopupHistory", QStringLiteral("Histori"));
    // The popup entry triggers mnuHistory, so the menu, the popup and the button share one
    // handler.
    connect(popupHistory, &QAction::triggered, mnuHistory, &QAction::trigger);
    popupGrid->addAction(popupHistory);

    auto* buttons = static_cast<QHBoxLayout*>(panelButtons->layout());
    btnHistory = ui::commandButton(panelButtons, "btnHistory", QStringLiteral("Histori"), mnuHistory);
    buttons->insertWidget(buttons->count() - 1, btnHistory);  // left of the stretch
    lblMinimum = ui::named(new QLabel(QStringLiteral("[Orange] Stok Min"), panelButtons), "lblMinimum");
    buttons->addWidget(lblMinimum);
    openList();
}

bool TfrmInvTotals::isLowStock(int row) const
{
    // A row outside the query, such as -1, is never low.
    if (row < 0 || row >= query().recordCount()) return false;
    const db::Record r = query().record(row);
    // A minimum of 0 or less means no minimum, so such items are never painted. The tolerance
    // means that with a minimum of 5, an available 5.0000000001 still counts as low.
    const double minimum = r.asDouble(QStringLiteral("MinimumQty"));
    const QVariant available = r.value(QStringLiteral("QtyAvailable"));
    // The balances keep six decimals: a difference below that is no difference.
    return minimum > 0 && !available.isNull() && db::variantToDouble(available) <= minimum + 1e-9;
}

void TfrmInvTotals::mnuHistoryClick()
{
    // With no current row there is no balance to show the history for.
    if (!hasRow()) return;
    const qint64 item = query().asInt(QStringLiteral("ItemID"));
    const qint64 warehouse = query().asInt(QStringLiteral("WarehouseID"));
    // The history opens filtered to the row's item and warehouse.
    inventory::openInvHistoryFor(item, warehouse);
}

bool TfrmInvTotals::rowActivated()
{
    mnuHistoryClick();
    return true;
}

void TfrmInvTotals::printList()
{
    std::unique_ptr<report::Report> report;
    {
        ui::WaitCursor wait;
        // listStatement and listParameters carry the current filter and order, so the print lists
        // the rows as the window shows them.
        report = std::make_unique<TrptInvTotals>(query().database(), listStatement(), listParameters(),
                                                 TfrmBS1::quickReportA4());
    }
    // The preview opens after the wait cursor's scope has ended.
    TfrmPreview::preview(std::move(report));
}

// ---------------------------------------------------------------------------------------
// Filter

TfrmInvTotalsFilter::TfrmInvTotalsFilter(QWidget* parent)
    : inventory::StockFilterDialog(FilterName, QStringLiteral("Filter Stok Persediaan"),
                                   QStringLiteral(" tidak ditemukan."), parent)
{
    resize(360, 150);
}

ui::FilterConditions TfrmInvTotalsFilter::conditions() const
{
    // checkItemNumber runs before ItemID is read; it is not const, hence the cast.
    const_cast<TfrmInvTotalsFilter*>(this)->checkItemNumber();
    return inventory::stockTotalsConditions(ItemID(), WarehouseID());
}

ui::ListWindow* TfrmInvTotalsFilter::filteredList()
{
    // The main menu shows this dialog before the list: "Filter" makes the list when needed.
    if (list()) return list();
    return ui::WindowRegistry::instance().findOrCreate<TfrmInvTotals>(ListName);
}

void TfrmInvTotalsFilter::listFiltered(ui::ListWindow& list)
{
    editItem->setFocus();
    ui::showListAt(list, QVariant());
}
