/*
 * Runs the sold-item pick dialog over SoldItemRows, a read-only Item table whose statement becomes
 * a join with the stock balances, limited by the TypeID parameter. Changing the type sets that
 * parameter and reopens the table. Each show by the program refills the type box, lists every type
 * again and keeps the current item. pickItemSold() gets the one dialog kept per company and sets
 * it up for the calling cell. After OK it reads the item, cost and warehouse from the current row.
 */
#include "receivables/ItemSoldSearchForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>

#include <stdexcept>

#include "core/CompanyPicker.h"
#include "core/LookUpsData.h"
#include "core/Session.h"
#include "inventory/ItemSearchForm.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "receivables/SellingPrice.h"

namespace receivables {

namespace {

const QString ItemTypeParam = QStringLiteral("TypeID");

}  // namespace

SoldItemRows::SoldItemRows(db::Database& db) : db::Table(db, QStringLiteral("Item"))
{
    setReadOnly(true);
    // The parameter starts at 0, meaning every type.
    setParam(ItemTypeParam, 0);
}

QString SoldItemRows::statementText() const
{
    // The table's own text sorts by the chosen box's field; the rows come from the join.
    QString sql = db::Table::statementText();
    // The swap happens only when the base text holds exactly SELECT * FROM "Item". The subquery is
    // aliased "Item", so the table's own sorting still names its columns. The left join gives one
    // row per balance row.
    sql.replace(QStringLiteral("SELECT * FROM \"Item\""), QStringLiteral("SELECT * FROM (SELECT I.*, B.WarehouseID\n"
                                                                         "FROM Item I\n"
                                                                         "LEFT JOIN IBalance B ON B.ItemID = I.ItemID\n"
                                                                         "WHERE I.DeletedAt IS NULL AND I.Sold =1\n"
                                                                         "AND (:TypeID = 0 OR I.ItemTypeID = :TypeID)\n"
                                                                         "ORDER BY I.ItemDescription) AS \"Item\""));
    return sql;
}

TfrmItemSoldSearch::TfrmItemSoldSearch(db::Database& db, QWidget* parent)
    : ui::PickDialog(parent, SearchBoxes::Own), qryItem(db)
{
    setObjectName(QString::fromLatin1(InstanceName));
    setWindowTitle(QStringLiteral("Item"));
    // TypeName is looked up from the item type table through ItemTypeID.
    qryItem.addLookupField(QStringLiteral("TypeName"), db::ColType::String, QStringLiteral("ItemTypeID"),
                           core::dmLookUps().tblItemType(), QStringLiteral("ItemTypeID"), QStringLiteral("TypeName"),
                           30);

    editFindItemNo = addSearchBox(QStringLiteral("editFindItemNo"), QStringLiteral("ItemNo"), false);
    editFindItemDescription = addSearchBox(QStringLiteral("editFindItemDescription"), QStringLiteral("ItemDescription"),
                                           true, QStringLiteral("ItemDescription1"));
    cboItemType = addFilterCombo(QStringLiteral("cboItemType"), 183, [this] { setTypeFilter(0); });
    // The box's item data holds the type identifier.
    connect(cboItemType, &QComboBox::activated, this,
            [this](int index) { setTypeFilter(cboItemType->itemData(index).toInt()); });

    setSource(qryItem, QStringLiteral("ItemID"), QStringLiteral("ItemNo"), QStringLiteral("ItemDescription"));
    addColumn(QStringLiteral("ItemNo"), QStringLiteral("Item no."), 124);
    addColumn(QStringLiteral("ItemDescription"), QStringLiteral("Description"), 218);
    addColumn(QStringLiteral("TypeName"), QStringLiteral("Tipe"), 164);
    // A single click on a row takes it as if OK had been pressed.
    connect(grid, &QTableView::clicked, this, [this] { btnOKClick(); });
    btnOK->setText(QStringLiteral("&OK"));
    btnCancel->setText(QStringLiteral("&Cancel"));
    fitToColumns(10);
    sortByName();
    // The table is opened last, after the lookup field, columns and sort are set.
    qryItem.open();
}

qint64 TfrmItemSoldSearch::ItemID() const { return currentKey().toLongLong(); }

// Item 0 sets a null key.
void TfrmItemSoldSearch::setItemID(qint64 id) { setKey(id == 0 ? QVariant() : QVariant(id)); }

db::Money TfrmItemSoldSearch::UnitCost() const
{
    const qint64 id = ItemID();
    // Item 0 gives 0 without asking the database.
    return id == 0 ? db::Money() : itemUnitCost(qryItem.database(), id);
}

qint64 TfrmItemSoldSearch::WarehouseID() const
{
    // Gives 0 while the table is closed or has no current row.
    return qryItem.isActive() && qryItem.currentRow() >= 0 ? qryItem.asInt(QStringLiteral("WarehouseID")) : 0;
}

void TfrmItemSoldSearch::setIndexFieldName(const QString& field)
{
    if (field == QLatin1String("ItemNo"))
        sortByCode();
    else
        sortByName();
}

void TfrmItemSoldSearch::setTypeFilter(int itemTypeId)
{
    // Type 0 also clears the box's selection.
    if (itemTypeId == 0) cboItemType->setCurrentIndex(-1);
    // The same type on an already open table needs no new query.
    if (qryItem.param(ItemTypeParam).toInt() == itemTypeId && qryItem.isActive()) return;
    qryItem.setParam(ItemTypeParam, itemTypeId);
    qryItem.close();
    qryItem.open();
}

QString TfrmItemSoldSearch::suspendedMessage(const db::Record& row) const
{
    return inventory::itemSuspendedMessage(row);
}

void TfrmItemSoldSearch::showEvent(QShowEvent* event)
{
    // Only shows started by the program run this, not the ones the window system sends.
    if (!event->spontaneous()) {
        ui::reportFailures(this, [&] {
            ui::fillCombo(cboItemType, core::dmLookUps().tblItemType(), QStringLiteral("ItemTypeID"),
                          QStringLiteral("TypeName"));
            cboItemType->setToolTip(cboItemType->count() == 0 ? QStringLiteral("Filter tipe item") : QString());
            // Every sold item is listed again.
            const QVariant key = this->key();
            setTypeFilter(0);
            setKey(key);
        });
        // A lower-case letter typed in the caller's cell arrives as its key, upper case.
        if (PassedKey >= QLatin1Char('a') && PassedKey <= QLatin1Char('z')) PassedKey = PassedKey.toUpper();
    }
    ui::PickDialog::showEvent(event);
}

namespace {

const QString PickerName = QString::fromLatin1(TfrmItemSoldSearch::InstanceName);

}  // namespace

void registerItemSoldSearchWindow()
{
    ui::WindowRegistry::instance().registerFactory(PickerName, core::companyWindow<TfrmItemSoldSearch>());
}

TfrmItemSoldSearch& frmItemSoldSearch() { return core::companyPicker<TfrmItemSoldSearch>(PickerName); }

std::optional<ItemSold> pickItemSold(QTableView* grid, const QModelIndex& cell, const ItemSoldPick& pick)
{
    TfrmItemSoldSearch* picker;
    {
        // The wait cursor lasts while the dialog is found or created and set up, and is gone
        // before exec().
        ui::WaitCursor wait;
        picker = &frmItemSoldSearch();
        picker->setIndexFieldName(pick.byDescription ? QStringLiteral("ItemDescription") : QStringLiteral("ItemNo"));
        picker->AllowSuspended = pick.allowSuspended;
        picker->setItemID(pick.currentItemId);
        picker->PassedKey = pick.passedKey;
        picker->placeUnderCell(grid, cell.row(), cell.column());
    }
    if (picker->exec() != QDialog::Accepted) return std::nullopt;
    // Unit cost and warehouse are read from the row current when the dialog closes.
    return ItemSold{picker->ItemID(), picker->UnitCost(), picker->WarehouseID()};
}

}  // namespace receivables
