/*
 * A pick dialog over the `Vendor` table. It shows vendors that are not deleted, with number, name
 * and type, searches by number or name, and filters by type. A single instance is registered under
 * `InstanceName` and reused. `pickVendorForEdit` sets its sort, suspension rule, current vendor
 * and typed key before `exec`, and `pickHeaderVendor` writes the chosen id into a document header.
 * Each program-initiated show refills the type list and drops the previous type filter.
 */
#include "payables/VendorSearchForm.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>

#include <stdexcept>

#include "core/LookUpsData.h"
#include "core/Session.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace payables {

namespace {

// A deleted vendor is not offered: every editor would refuse it as unknown.
bool live(const db::Record& r) { return r.isNull(QStringLiteral("DeletedAt")); }

// The name serves as both the dialog's object name and its registry key.
const QString PickerName = QString::fromLatin1(TfrmVendorSearch::InstanceName);

}  // namespace

TfrmVendorSearch::TfrmVendorSearch(db::Database& db, QWidget* parent)
    : ui::PickDialog(parent, SearchBoxes::Own), tblVendor(db, QStringLiteral("Vendor"))
{
    setObjectName(PickerName);
    setWindowTitle(QStringLiteral("Supplier"));
    tblVendor.setReadOnly(true);
    // `TypeName` is looked up from the row's `VendorTypeID` in the vendor types table, with a
    // width of 40.
    tblVendor.addLookupField(QStringLiteral("TypeName"), db::ColType::String, QStringLiteral("VendorTypeID"),
                             core::dmLookUps().tblVendType(), QStringLiteral("VendorTypeID"),
                             QStringLiteral("TypeName"), 40);

    editFindVendorNo = addSearchBox(QStringLiteral("editFindVendorNo"), QStringLiteral("VendorNo"), false);
    editFindVendorName = addSearchBox(QStringLiteral("editFindVendorName"), QStringLiteral("VendorName"), true,
                                      QStringLiteral("VendorName1"));
    // The callback given here resets the list to all vendors that are not deleted.
    cboVendorType = addFilterCombo(QStringLiteral("cboVendorType"), 183, [this] { setTypeFilter(0); });
    // `activated` fires only on a user's choice, so the `setCurrentIndex` calls in `setTypeFilter`
    // do not loop back here.
    connect(cboVendorType, &QComboBox::activated, this,
            [this](int index) { setTypeFilter(cboVendorType->itemData(index).toInt()); });

    setSource(tblVendor, QStringLiteral("VendorID"), QStringLiteral("VendorNo"), QStringLiteral("VendorName"));
    addColumn(QStringLiteral("VendorNo"), QStringLiteral("Vendor no."), 69);
    addColumn(QStringLiteral("VendorName"), QStringLiteral("Name"), 217);
    addColumn(QStringLiteral("TypeName"), QStringLiteral("Tipe Supplier"), 164);
    // A click on a row chooses it, and so does moving to another column (Tab, arrow keys).
    // A click on a cell of another column moves there first: the click alone picks, so a
    // refusal shows once.
    connect(grid, &QTableView::clicked, this, [this] { btnOKClick(); });
    grid->viewport()->installEventFilter(this);
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                if (!before.isValid() || !now.isValid() || now.column() == before.column()) return;
                // Moves made during a mouse press are left to the following click, and moves while
                // hidden (positioning during setup) are ignored.
                if (mousePressed_ || !isVisible()) return;
                btnOKClick();
            });
    btnOK->setText(QStringLiteral("&OK"));
    btnCancel->setText(QStringLiteral("&Cancel"));
    fitToColumns(10);
    // The default sort is by number, and the deletion filter is in place before the first open.
    sortByCode();
    tblVendor.setFilter(live);
    tblVendor.open();
}

void TfrmVendorSearch::fillTypes()
{
    const db::Query& types = core::dmLookUps().tblVendType();
    ui::fillCombo(cboVendorType, types, QStringLiteral("VendorTypeID"), QStringLiteral("TypeName"));
    // The hint tells what the box is for while it has nothing to offer.
    cboVendorType->setToolTip(types.isEmpty() ? QStringLiteral("Tipe Supplier") : QString());
}

// 0 when there is no current key, since an empty `QVariant` converts to 0.
qint64 TfrmVendorSearch::VendorID() const { return currentKey().toLongLong(); }

// 0 clears the key instead of looking for a vendor with id 0.
void TfrmVendorSearch::setVendorID(qint64 id) { setKey(id == 0 ? QVariant() : QVariant(id)); }

void TfrmVendorSearch::setTypeFilter(int vendorTypeId)
{
    // 0 means all vendors that are not deleted, and the combo is shown with nothing chosen.
    if (vendorTypeId == 0) {
        tblVendor.setFilter(live);
        cboVendorType->setCurrentIndex(-1);
        return;
    }
    tblVendor.setFilter([vendorTypeId](const db::Record& r) {
        return live(r) && r.asInt(QStringLiteral("VendorTypeID")) == vendorTypeId;
    });
    // The combo is moved only when the filter was set from outside. A type that is not listed
    // gives index -1, which clears the combo.
    if (cboVendorType->currentData().toInt() != vendorTypeId)
        cboVendorType->setCurrentIndex(cboVendorType->findData(vendorTypeId));
}

void TfrmVendorSearch::setIndexFieldNames(const QString& field)
{
    // Any name other than `VendorName` sorts by number.
    if (field == QLatin1String("VendorName"))
        sortByName();
    else
        sortByCode();
}

QString TfrmVendorSearch::suspendedMessage(const db::Record& row) const
{
    // Example: number "V01" and name "Abadi" give "Supplier 'V01: Abadi' telah ditangguhkan.".
    return QStringLiteral("Supplier '") + row.asString(QStringLiteral("VendorNo")) + QStringLiteral(": ") +
           row.asString(QStringLiteral("VendorName")) + QStringLiteral("'") + QStringLiteral(" telah ditangguhkan.");
}

void TfrmVendorSearch::showEvent(QShowEvent* event)
{
    // Spontaneous shows, such as restoring from minimised, come from the window system and keep
    // the current list untouched.
    if (!event->spontaneous())
        ui::reportFailures(this, [&] {
            // The last use's type choice goes; the opener's vendor stays current.
            const bool typeChosen = cboVendorType->currentIndex() >= 0;
            fillTypes();
            if (typeChosen) {
                // Clearing the filter can move the current row, so it is put back on the opener's
                // vendor.
                setTypeFilter(0);
                locateKey(key());
            }
        });
    ui::PickDialog::showEvent(event);
}

bool TfrmVendorSearch::eventFilter(QObject* watched, QEvent* event)
{
    // A press that moves to another column is followed by the click, which picks.
    if (watched == grid->viewport()) {
        // A double click counts as a press too, so its column move does not pick a second time.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            mousePressed_ = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            mousePressed_ = false;
    }
    return ui::PickDialog::eventFilter(watched, event);
}

void TfrmVendorSearch::done(int result)
{
    // An open type dropdown is closed, so it does not outlive the dialog.
    cboVendorType->hidePopup();
    ui::PickDialog::done(result);
}

// ---------------------------------------------------------------------------------------

void registerVendorSearchWindow()
{
    ui::WindowRegistry::instance().registerFactory(PickerName, core::companyWindow<TfrmVendorSearch>());
}

TfrmVendorSearch& frmVendorSearch()
{
    auto& registry = ui::WindowRegistry::instance();
    // The factory is registered on first use if `registerVendorSearchWindow` was not called at
    // startup.
    if (!registry.hasFactory(PickerName)) registerVendorSearchWindow();
    auto* picker = registry.findOrCreate<TfrmVendorSearch>(PickerName);
    // A null picker from the registry becomes an exception here instead of a null reference.
    if (!picker) throw std::runtime_error("Tidak ada database perusahaan yang terbuka.");
    return *picker;
}

void refreshVendorPicker()
{
    // Never creates the dialog: it rereads only an existing picker whose table is open.
    if (auto* picker = ui::WindowRegistry::instance().find<TfrmVendorSearch>(PickerName))
        if (picker->tblVendor.isActive()) picker->tblVendor.refresh();
}

std::optional<qint64> pickVendorForEdit(QWidget* edit, const VendorPick& pick)
{
    TfrmVendorSearch* picker;
    {
        // The wait cursor covers only the setup, and ends before the modal `exec`.
        ui::WaitCursor wait;
        picker = &frmVendorSearch();
        picker->setIndexFieldNames(pick.byName ? QStringLiteral("VendorName") : QStringLiteral("VendorNo"));
        picker->AllowSuspended = pick.allowSuspended;
        picker->setVendorID(pick.currentVendorId);
        // A letter is replayed as its key, which types the capital.
        picker->PassedKey = pick.passedKey.toUpper();
        picker->placeUnder(edit);
    }
    // Cancel gives no value. On acceptance the current key becomes the id.
    if (picker->exec() != QDialog::Accepted) return std::nullopt;
    return picker->key().toLongLong();
}

void pickHeaderVendor(db::Dataset& header, QWidget* edit, bool allowSuspended, QChar key)
{
    // The header is put in edit mode before picking, and it stays there even when the pick is
    // cancelled.
    header.edit();
    VendorPick pick;
    pick.byName = false;
    pick.allowSuspended = allowSuspended;
    // A null vendor becomes 0, which leaves the picker with no current key.
    pick.currentVendorId = header.isNull(QStringLiteral("VendorID")) ? 0 : header.asInt(QStringLiteral("VendorID"));
    pick.passedKey = key;
    // Only an accepted pick changes `VendorID`.
    if (const std::optional<qint64> id = pickVendorForEdit(edit, pick)) header.setValue(QStringLiteral("VendorID"), *id);
}

}  // namespace payables
