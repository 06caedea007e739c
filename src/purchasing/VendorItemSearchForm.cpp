/*
 * Builds and serves the shared vendor-item pick dialog over a read-only `VendItem` table, with the
 * stock item's description looked up from the lookups data. The vendor and item filters live in
 * `vendorId_` and `itemId_`, and every change to them goes through `applyFilter`, which installs
 * one record predicate on the table. `pickVendorItem` is the entry point for document lines: it
 * finds or creates the single instance through the window registry, checks that the vendor has
 * live items, then sets vendor, order, suspended policy, current row and typed key in that order
 * before running the dialog modally. `refreshVendorItemPicker` re-reads the table of an existing,
 * open instance.
 */
#include "purchasing/VendorItemSearchForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>

#include <stdexcept>

#include "core/LookUpsData.h"
#include "core/Session.h"
#include "platform/db/Database.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace purchasing {

namespace {

// The registry key and the dialog's object name are the same string, so `findOrCreate` and `find`
// reach this one instance.
const QString PickerName = QString::fromLatin1(TfrmVendorItemSearch::InstanceName);
const QString VItemNo = QStringLiteral("VItemNo");
const QString VItemDescription = QStringLiteral("VItemDescription");

}  // namespace

TfrmVendorItemSearch::TfrmVendorItemSearch(db::Database& db, QWidget* parent)
    : ui::PickDialog(parent, SearchBoxes::Own), tblVendItem(db, QStringLiteral("VendItem"))
{
    setObjectName(PickerName);
    setWindowTitle(QStringLiteral("Item Supplier"));
    setWindowFlag(Qt::Tool);
    // The picker only chooses rows; edits go through the vendor item editor.
    tblVendItem.setReadOnly(true);
    // Adds "ItemDescription" as a lookup column: the row's ItemID is matched against the item
    // table's ItemID. The width 40 is passed with it.
    tblVendItem.addLookupField(QStringLiteral("ItemDescription"), db::ColType::String, QStringLiteral("ItemID"),
                               core::dmLookUps().tblItem(), QStringLiteral("ItemID"), QStringLiteral("ItemDescription"),
                               40);

    // Both search boxes use the case-insensitive flag (`true`) and are bound to their fields, so
    // typing in either one searches the rows.
    editFindVItemNo = addSearchBox(QStringLiteral("editFindVItemNo"), VItemNo, true, QStringLiteral("VItemNo1"));
    editFindVItemDescription = addSearchBox(QStringLiteral("editFindVItemDescription"), VItemDescription, true,
                                            QStringLiteral("VItemDescription1"));
    // Clearing the filter combo drops the item filter, so every item of the vendor shows again.
    cboItem = addFilterCombo(QStringLiteral("cboItem"), 237, [this] { setItemFilter(0); });
    cboItem->setToolTip(QStringLiteral("Item Filter"));
    // `activated` fires only on a user choice, so `setItemFilter` setting the index itself does
    // not loop back through this handler.
    connect(cboItem, &QComboBox::activated, this,
            [this](int index) { setItemFilter(cboItem->itemData(index).toLongLong()); });

    setSource(tblVendItem, QStringLiteral("VItemID"), VItemNo, VItemDescription);
    addColumn(VItemNo, QStringLiteral("Vendor's Item no."), 124);
    addColumn(VItemDescription, QStringLiteral("Description"), 218);
    addColumn(QStringLiteral("ItemDescription"), QStringLiteral("Item"), 218);
    // A click on a row chooses it.
    connect(grid, &QTableView::clicked, this, [this] { btnOKClick(); });
    btnOK->setText(QStringLiteral("&OK"));
    btnCancel->setText(QStringLiteral("&Cancel"));
    // The filter is installed before `open`, so the first read already hides deleted rows.
    fitToColumns(10);
    sortByCode();
    applyFilter();
    tblVendItem.open();
}

void TfrmVendorItemSearch::fillItems()
{
    ui::fillCombo(cboItem, core::dmLookUps().tblItem(), QStringLiteral("ItemID"), QStringLiteral("ItemDescription"));
}

void TfrmVendorItemSearch::applyFilter()
{
    // Deleted vendor items are never offered: a new line must not name one.
    tblVendItem.setFilter([vendor = vendorId_, item = itemId_](const db::Record& r) {
        // One predicate does all three tests. `vendor <= 0` or `item == 0` turns its test off, so
        // with both off every live vendor item passes.
        return r.isNull(QStringLiteral("DeletedAt")) &&
               (vendor <= 0 || r.asInt(QStringLiteral("VendorID")) == vendor) &&
               (item == 0 || r.asInt(QStringLiteral("ItemID")) == item);
    });
}

qint64 TfrmVendorItemSearch::VItemID() const { return currentKey().toLongLong(); }

// An id of 0 becomes an empty key, which per the header moves to the first row.
void TfrmVendorItemSearch::setVItemID(qint64 id) { setKey(id == 0 ? QVariant() : QVariant(id)); }

void TfrmVendorItemSearch::setVendorID(qint64 vendorId)
{
    vendorId_ = vendorId;
    // A new vendor's items need not include the old item choice, so the item filter and its combo
    // are reset before the filter is rebuilt.
    itemId_ = 0;
    cboItem->setCurrentIndex(-1);
    applyFilter();
}

void TfrmVendorItemSearch::setItemFilter(qint64 itemId)
{
    itemId_ = itemId;
    // Syncs the combo only when it disagrees. A stale index would otherwise show a different item
    // than the one filtering the rows.
    if (itemId == 0)
        cboItem->setCurrentIndex(-1);
    else if (cboItem->currentData().toLongLong() != itemId)
        cboItem->setCurrentIndex(cboItem->findData(itemId));
    applyFilter();
}

void TfrmVendorItemSearch::setIndexFieldNames(const QString& field)
{
    // Any field other than "VItemDescription" sorts by code.
    if (field == VItemDescription)
        sortByName();
    else
        sortByCode();
}

QString TfrmVendorItemSearch::suspendedMessage(const db::Record& row) const
{
    // Built from the row's number and description, for a row that is suspended.
    return QStringLiteral("Item supplier '") + row.asString(VItemNo) + QStringLiteral(": ") +
           row.asString(VItemDescription) + QStringLiteral("'") + QStringLiteral(" telah ditangguhkan.");
}

void TfrmVendorItemSearch::showEvent(QShowEvent* event)
{
    // Only shows that the program itself causes refill and reset the box. A spontaneous show, such
    // as a restore from minimised, keeps the user's current item filter.
    if (!event->spontaneous())
        ui::reportFailures(this, [&] {
            // The item box starts empty; the opener's vendor and vendor item stay.
            fillItems();
            // The item filter from the last use is dropped, and the cursor is moved back to the
            // current key so the opener's vendor item stays selected after the rows widen.
            if (itemId_ != 0) {
                setItemFilter(0);
                locateKey(key());
            }
            cboItem->setCurrentIndex(-1);
        });
    ui::PickDialog::showEvent(event);
}

void TfrmVendorItemSearch::done(int result)
{
    // Closes an open item drop-down so it does not outlive the dialog.
    cboItem->hidePopup();
    ui::PickDialog::done(result);
}

// ---------------------------------------------------------------------------------------

void registerVendorItemSearchWindow()
{
    ui::WindowRegistry::instance().registerFactory(PickerName, core::companyWindow<TfrmVendorItemSearch>());
}

TfrmVendorItemSearch& frmVendorItemSearch()
{
    auto& registry = ui::WindowRegistry::instance();
    // Registers lazily, so the first call works even when registration was never run at start-up.
    if (!registry.hasFactory(PickerName)) registerVendorItemSearchWindow();
    auto* picker = registry.findOrCreate<TfrmVendorItemSearch>(PickerName);
    // A null result means no company window can be made. The message says no company database is
    // open.
    if (!picker) throw std::runtime_error("Tidak ada database perusahaan yang terbuka.");
    return *picker;
}

void refreshVendorItemPicker()
{
    // Does nothing when the picker has never been made or its table is closed; a later open reads
    // fresh rows anyway.
    if (auto* picker = ui::WindowRegistry::instance().find<TfrmVendorItemSearch>(PickerName))
        if (picker->tblVendItem.isActive()) picker->tblVendItem.refresh();
}

std::optional<qint64> pickVendorItem(QWidget* grid, const QModelIndex& cell, const VendorItemPick& pick)
{
    TfrmVendorItemSearch* picker;
    {
        // The wait cursor covers only the set-up. It is released before the information box and
        // before `exec`, where the scope ends.
        ui::WaitCursor wait;
        picker = &frmVendorItemSearch();
        // The check runs only for one vendor. With vendor 0 every vendor's items are offered and
        // nothing is checked.
        if (pick.vendorId > 0) {
            // An empty list would leave the user guessing: say what is missing and where it is made.
            db::Statement any(*core::Session::current().database(),
                              "SELECT 1 FROM VendItem WHERE VendorID = :v AND DeletedAt IS NULL LIMIT 1");
            any.bind(":v", int64_t(pick.vendorId));
            if (!any.step()) {
                // The wait cursor is released before the message so the user does not see a busy
                // pointer over it.
                wait.release();
                ui::showInformation(QStringLiteral("Supplier %1 belum mempunyai item supplier.\r\rTambahkan item "
                                                   "supplier-nya lewat menu Data > Item Supplier.")
                                        .arg(pick.vendorName),
                                    grid);
                return std::nullopt;
            }
        }
        // The vendor is set first because `setVendorID` clears the item filter and rebuilds the
        // row filter. The current vendor item is then located among the rows that remain.
        picker->setVendorID(pick.vendorId);
        picker->setWindowTitle(pick.vendorId > 0 ? QStringLiteral("Item Supplier - ") + pick.vendorName
                                                 : QStringLiteral("Item Supplier"));
        picker->setIndexFieldNames(pick.byDescription ? VItemDescription : VItemNo);
        picker->AllowSuspended = pick.allowSuspended;
        picker->setVItemID(pick.currentVItemId);
        // A letter is replayed as its key, which types the capital.
        picker->PassedKey = pick.passedKey.toUpper();
        // A table cell places the dialog under that cell. Any other widget, or an invalid cell,
        // places it under the widget. A null grid leaves the position unchanged.
        auto* table = qobject_cast<QTableView*>(grid);
        if (table && cell.isValid())
            picker->placeUnderCell(table, cell.row(), cell.column());
        else if (grid)
            picker->placeUnder(grid);
    }
    if (picker->exec() != QDialog::Accepted) return std::nullopt;
    // The key is read after `exec` returns, so it is the row chosen with OK or with a row click.
    return picker->key().toLongLong();
}

}  // namespace purchasing
