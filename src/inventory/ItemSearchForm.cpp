/*
 * The item pick dialog shows the read-only Item table with a type name looked up through
 * ItemTypeID, two search boxes and a type combo. Each company keeps one picker, made by the
 * registered factory and found again by frmItemSearch. Because that one picker is reused, pickItem
 * resets its filter, order, flags and starting row on every call before showing it modally. The
 * three public pick functions differ only in where the dialog is placed. pickItemIntoLine also
 * writes the chosen ItemID into the caller's lines. The type filter and the caller's filter both
 * go through setItemFilter, so whichever is set last is the only one in force.
 */
#include "inventory/ItemSearchForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>

#include <stdexcept>

#include "core/CompanyPicker.h"
#include "core/LookUpsData.h"
#include "core/Session.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace inventory {

namespace {

// A soft-deleted row has a DeletedAt value; this predicate is the picker's default row filter.
bool live(const db::Record& r) { return r.isNull(QStringLiteral("DeletedAt")); }

}  // namespace

bool isLiveMaterial(const db::Record& item) { return item.asBool(QStringLiteral("Material")) && live(item); }

bool isLiveManufactured(const db::Record& item) { return item.asBool(QStringLiteral("Manufactured")) && live(item); }

TfrmItemSearch::TfrmItemSearch(db::Database& db, QWidget* parent)
    : ui::PickDialog(parent, SearchBoxes::Own), tblItem(db, QStringLiteral("Item"))
{
    setObjectName(QString::fromLatin1(InstanceName));
    setWindowTitle(QStringLiteral("Item"));
    tblItem.setReadOnly(true);
    // This adds the TypeName column shown at 143, taken from the lookups' item type table by
    // matching ItemTypeID.
    tblItem.addLookupField(QStringLiteral("TypeName"), db::ColType::String, QStringLiteral("ItemTypeID"),
                           core::dmLookUps().tblItemType(), QStringLiteral("ItemTypeID"), QStringLiteral("TypeName"),
                           30);

    editFindItemNo = addSearchBox(QStringLiteral("editFindItemNo"), QStringLiteral("ItemNo"), false);
    editFindItemDescription = addSearchBox(QStringLiteral("editFindItemDescription"), QStringLiteral("ItemDescription"),
                                           true, QStringLiteral("ItemDescription1"));
    // The callback calls setTypeFilter(0), which removes the row filter altogether and clears the
    // combo's selection.
    cboItemType = addFilterCombo(QStringLiteral("cboItemType"), 183, [this] { setTypeFilter(0); });
    cboItemType->setToolTip(QStringLiteral("Filter tipe item"));
    // Qt emits activated only for a user's choice, so the setCurrentIndex calls in setTypeFilter
    // do not start this handler again.
    connect(cboItemType, &QComboBox::activated, this,
            [this](int index) { setTypeFilter(cboItemType->itemData(index).toInt()); });

    setSource(tblItem, QStringLiteral("ItemID"), QStringLiteral("ItemNo"), QStringLiteral("ItemDescription"));
    addColumn(QStringLiteral("ItemNo"), QStringLiteral("Item no."), 124);
    addColumn(QStringLiteral("ItemDescription"), QStringLiteral("Description"), 218);
    addColumn(QStringLiteral("TypeName"), QStringLiteral("Tipe"), 164);
    // A click on a row chooses it.
    connect(grid, &QTableView::clicked, this, [this] { btnOKClick(); });
    btnCancel->setText(QStringLiteral("&Cancel"));
    fitToColumns(10);
    sortByCode();
    // The filter is set before open, so the first read already hides deleted items.
    setItemFilter(live);
    tblItem.open();
}

void TfrmItemSearch::fillTypes()
{
    ui::fillCombo(cboItemType, core::dmLookUps().tblItemType(), QStringLiteral("ItemTypeID"),
                  QStringLiteral("TypeName"));
}

// With no current row the key is null, and toLongLong gives 0.
qint64 TfrmItemSearch::ItemID() const { return currentKey().toLongLong(); }

// Both 0 and an item that is not shown leave the dialog on the first row.
void TfrmItemSearch::setItemID(qint64 id) { setKey(id == 0 ? QVariant() : QVariant(id)); }

double TfrmItemSearch::QtyProducedPerBatch() const
{
    // A closed table or one with no current row gives 0 instead of reading a field.
    return tblItem.isActive() && tblItem.currentRow() >= 0 ? tblItem.asDouble(QStringLiteral("QtyProducedPerBatch"))
                                                           : 0;
}

bool TfrmItemSearch::MtlResPerBatch() const
{
    return tblItem.isActive() && tblItem.currentRow() >= 0 && tblItem.asBool(QStringLiteral("MtlResPerBatch"));
}

void TfrmItemSearch::setItemFilter(std::function<bool(const db::Record&)> predicate)
{
    // An empty predicate clears the filter only when one is on. A non-empty one replaces the
    // filter that was there.
    if (predicate)
        tblItem.setFilter(std::move(predicate));
    else if (tblItem.isFiltered())
        tblItem.clearFilter();
}

void TfrmItemSearch::setTypeFilter(int itemTypeId)
{
    // Clearing the type filter does not bring back the caller's filter, so deleted items become
    // visible too.
    if (itemTypeId == 0) {
        setItemFilter(nullptr);
        cboItemType->setCurrentIndex(-1);
        return;
    }
    // While this filter is on, only the type is tested: neither the live check nor the caller's
    // rows apply.
    setItemFilter([itemTypeId](const db::Record& r) { return r.asInt(QStringLiteral("ItemTypeID")) == itemTypeId; });
    // When the call comes from code, the combo is brought into line with the filter. A type the
    // combo lacks gives findData -1, which leaves the combo with no selection.
    if (cboItemType->currentData().toInt() != itemTypeId)
        cboItemType->setCurrentIndex(cboItemType->findData(itemTypeId));
}

void TfrmItemSearch::setIndexFieldNames(const QString& field)
{
    // Any other field name, including an empty one, sorts by item number.
    if (field == QLatin1String("ItemDescription"))
        sortByName();
    else
        sortByCode();
}

// An item "A1" described as "Bolt" gives "Item 'A1: Bolt' ditangguhkan."
QString itemSuspendedMessage(const db::Record& item)
{
    return QStringLiteral("Item '") + item.asString(QStringLiteral("ItemNo")) + QStringLiteral(": ") +
           item.asString(QStringLiteral("ItemDescription")) + QStringLiteral("'") + QStringLiteral(" ditangguhkan.");
}

QString TfrmItemSearch::suspendedMessage(const db::Record& row) const { return itemSuspendedMessage(row); }

QString TfrmItemSearch::deletedMessage(const db::Record& row) const
{
    return QStringLiteral("Item '") + row.asString(QStringLiteral("ItemNo")) + QStringLiteral(": ") +
           row.asString(QStringLiteral("ItemDescription")) + QStringLiteral("' telah dihapus dan tidak dapat dipilih.");
}

void TfrmItemSearch::showEvent(QShowEvent* event)
{
    // Spontaneous shows come from the window system, for example restoring a minimised window. The
    // types are re-read only when code shows the dialog, and a failure is reported without
    // stopping the show.
    if (!event->spontaneous()) ui::reportFailures(this, [&] { fillTypes(); });
    ui::PickDialog::showEvent(event);
}

// ---------------------------------------------------------------------------------------

namespace {

const QString PickerName = QString::fromLatin1(TfrmItemSearch::InstanceName);

}  // namespace

void registerItemSearchWindow()
{
    ui::WindowRegistry::instance().registerFactory(PickerName, core::companyWindow<TfrmItemSearch>());
}

TfrmItemSearch& frmItemSearch()
{
    return core::companyPicker<TfrmItemSearch>(PickerName);
}

void refreshItemPicker()
{
    // find does not create the picker, so nothing happens before its first use.
    if (auto* picker = ui::WindowRegistry::instance().find<TfrmItemSearch>(PickerName))
        if (picker->tblItem.isActive()) picker->tblItem.refresh();
}

namespace {

// Sets the picker up for the caller, lets `place` put it under the caller's control, shows it.
std::optional<qint64> pickItem(const ItemPick& pick, const std::function<void(TfrmItemSearch&)>& place)
{
    // Setup runs inside its own block so the wait cursor is gone before the modal loop starts.
    TfrmItemSearch* picker;
    {
        ui::WaitCursor wait;
        picker = &frmItemSearch();
        // Every setting is written on every call, because the kept picker still holds whatever the
        // previous caller left in it.
        picker->setItemFilter(pick.rows ? pick.rows : live);
        picker->setIndexFieldNames(pick.byDescription ? QStringLiteral("ItemDescription") : QStringLiteral("ItemNo"));
        picker->AllowFilter = pick.allowFilter;
        picker->AllowSuspended = pick.allowSuspended;
        picker->setItemID(pick.currentItemId);
        picker->PassedKey = pick.passedKey;
        place(*picker);
    }
    // Cancel or closing the dialog gives nothing; OK gives the key of the chosen row.
    if (picker->exec() != QDialog::Accepted) return std::nullopt;
    return picker->key().toLongLong();
}

}  // namespace

std::optional<qint64> pickItemForCell(QTableView* grid, const QModelIndex& cell, const ItemPick& pick)
{
    return pickItem(pick, [&](TfrmItemSearch& p) { p.placeUnderCell(grid, cell.row(), cell.column()); });
}

std::optional<qint64> pickItemIntoLine(QTableView* grid, db::Dataset& lines, int column, const QString& field,
                                       ItemPick pick)
{
    // A line counts as current when the dataset is being edited or has a current row.
    const bool onLine = lines.isEditing() || lines.currentRow() >= 0;
    pick.currentItemId = onLine ? lines.asInt(field) : 0;
    // With no current row, currentRow is -1, so the dialog is placed under grid row 0.
    const std::optional<qint64> chosen =
        pickItemForCell(grid, grid->model()->index(std::max(lines.currentRow(), 0), column), pick);
    // A cancelled pick leaves the lines dataset untouched.
    if (!chosen) return chosen;
    // The dataset is first appended to or put into edit, and only then is the chosen ItemID stored
    // in the field.
    if (!onLine)
        lines.append();
    else if (!lines.isEditing())
        lines.edit();
    lines.setValue(field, *chosen);
    return chosen;
}

std::optional<qint64> pickItemForEdit(QWidget* edit, const ItemPick& pick)
{
    return pickItem(pick, [&](TfrmItemSearch& p) { p.placeUnder(edit); });
}

}  // namespace inventory
