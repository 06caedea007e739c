/*
 * Runs one shared pick dialog over the Customer table, kept in the window registry under a single
 * name and reused by each pickCustomer call. The constructor sets up a read-only table with the
 * type name looked up from the customer types, two search boxes, a type filter and three columns.
 * The type list is refilled whenever the program shows the dialog. pickCustomer clears the filter,
 * sorts by number or name, passes on the suspended rule, the starting customer and the typed key,
 * then runs the dialog modally. refreshCustomerPicker re-reads the rows of a picker whose table is
 * open.
 */
#include "receivables/CustomerSearchForm.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>

#include <stdexcept>

#include "core/LookUpsData.h"
#include "core/Session.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace receivables {

namespace {

// The same string serves as the dialog's object name and as its key in the window registry.
const QString PickerName = QString::fromLatin1(TfrmCustomerSearch::InstanceName);

QString numberAndName(const db::Record& row)
{
    return row.asString(QStringLiteral("CustomerNo")) + QStringLiteral(": ") +
           row.asString(QStringLiteral("CustomerName"));
}

}  // namespace

TfrmCustomerSearch::TfrmCustomerSearch(db::Database& db, QWidget* parent)
    : ui::PickDialog(parent, SearchBoxes::Own), tblCustomer(db, QStringLiteral("Customer"))
{
    setObjectName(PickerName);
    setWindowTitle(QStringLiteral("Konsumen"));
    setWindowFlag(Qt::Tool);
    tblCustomer.setReadOnly(true);
    tblCustomer.addLookupField(QStringLiteral("TypeName"), db::ColType::String, QStringLiteral("CustomerTypeID"),
                               core::dmLookUps().tblCusType(), QStringLiteral("CustomerTypeID"),
                               QStringLiteral("TypeName"), 40);

    editFindCustomerNo = addSearchBox(QStringLiteral("editFindCustomerNo"), QStringLiteral("CustomerNo"), false);
    editFindCustomerName = addSearchBox(QStringLiteral("editFindCustomerName"), QStringLiteral("CustomerName"), true,
                                        QStringLiteral("CustomerName1"));
    // Resetting the combo clears the filter; choosing an entry filters on that entry's type
    // identifier.
    cboCustomerType = addFilterCombo(QStringLiteral("cboCustomerType"), 164, [this] { setTypeFilter(0); });
    connect(cboCustomerType, &QComboBox::activated, this,
            [this](int index) { setTypeFilter(cboCustomerType->itemData(index).toInt()); });

    setSource(tblCustomer, QStringLiteral("CustomerID"), QStringLiteral("CustomerNo"), QStringLiteral("CustomerName"));
    addColumn(QStringLiteral("CustomerNo"), QStringLiteral("No. Konsumen"), 69);
    addColumn(QStringLiteral("CustomerName"), QStringLiteral("Nama"), 217);
    addColumn(QStringLiteral("TypeName"), QStringLiteral("Tipe"), 164);
    grid->horizontalHeader()->hide();
    // A click on a row chooses it.
    connect(grid, &QTableView::clicked, this, [this] { btnOKClick(); });
    btnCancel->setText(QStringLiteral("&Cancel"));
    fitToColumns(10);
    sortByCode();
    tblCustomer.open();
}

void TfrmCustomerSearch::fillTypes()
{
    ui::fillCombo(cboCustomerType, core::dmLookUps().tblCusType(), QStringLiteral("CustomerTypeID"),
                  QStringLiteral("TypeName"));
}

// A null key converts to 0, so 0 means that no customer is current.
qint64 TfrmCustomerSearch::CustomerID() const { return currentKey().toLongLong(); }

// Maps 0 to the null key, the reverse of CustomerID() above.
void TfrmCustomerSearch::setCustomerID(qint64 id) { setKey(id == 0 ? QVariant() : QVariant(id)); }

// Type 0 clears both the filter and the combo's selection. Any other type keeps only rows of that
// type. The combo is moved only when it shows a different type: choosing entry 7 already leaves
// its data at 7. A type not in the list gives findData -1, which clears the combo.
void TfrmCustomerSearch::setTypeFilter(int customerTypeId)
{
    if (customerTypeId == 0) {
        if (tblCustomer.isFiltered()) tblCustomer.clearFilter();
        cboCustomerType->setCurrentIndex(-1);
        return;
    }
    tblCustomer.setFilter(
        [customerTypeId](const db::Record& r) { return r.asInt(QStringLiteral("CustomerTypeID")) == customerTypeId; });
    if (cboCustomerType->currentData().toInt() != customerTypeId)
        cboCustomerType->setCurrentIndex(cboCustomerType->findData(customerTypeId));
}

// The row is named as number and name, for example "1001: " followed by the customer's name.
QString TfrmCustomerSearch::suspendedMessage(const db::Record& row) const
{
    return QStringLiteral("Customer '") + numberAndName(row) + QStringLiteral("'") +
           QStringLiteral(" has been suspended");
}

QString TfrmCustomerSearch::deletedMessage(const db::Record& row) const
{
    return QStringLiteral("Konsumen '") + numberAndName(row) +
           QStringLiteral("' telah dihapus dan tidak dapat dipilih.");
}

void TfrmCustomerSearch::showEvent(QShowEvent* event)
{
    // Only shows made by the program refill the types, so types added since the last show appear;
    // a failure is reported in the dialog instead of being thrown.
    if (!event->spontaneous()) ui::reportFailures(this, [&] { fillTypes(); });
    ui::PickDialog::showEvent(event);
}

void TfrmCustomerSearch::done(int result)
{
    // Closes an open type drop-down before the dialog itself closes.
    cboCustomerType->hidePopup();
    ui::PickDialog::done(result);
}

void registerCustomerSearchWindow()
{
    ui::WindowRegistry::instance().registerFactory(PickerName, core::companyWindow<TfrmCustomerSearch>());
}

void refreshCustomerPicker()
{
    if (auto* picker = ui::WindowRegistry::instance().find<TfrmCustomerSearch>(PickerName))
        if (picker->tblCustomer.isActive()) picker->tblCustomer.refresh();
}

std::optional<qint64> pickCustomer(QWidget* numberBox, const CustomerPick& pick)
{
    TfrmCustomerSearch* picker;
    {
        ui::WaitCursor wait;
        // A null result means no company database is open, which is reported as a runtime_error.
        picker = ui::WindowRegistry::instance().findOrCreate<TfrmCustomerSearch>(PickerName);
        if (!picker) throw std::runtime_error("Tidak ada database perusahaan yang terbuka.");
        picker->setTypeFilter(0);
        // With the number box focused the rows sort by number; otherwise, or without a box, they
        // sort by name.
        if (numberBox && numberBox->hasFocus())
            picker->sortByCode();
        else
            picker->sortByName();
        picker->AllowSuspended = pick.allowSuspended;
        picker->setCustomerID(pick.currentCustomerId);
        // The caller's key arrives as its key: a lower-case letter as the capital.
        picker->PassedKey = pick.passedKey.toUpper();
        if (numberBox) picker->placeUnder(numberBox);
    }
    if (picker->exec() != QDialog::Accepted) return std::nullopt;
    // The key of the chosen row; cancelling returns nothing and leaves the caller's customer
    // unchanged.
    return picker->key().toLongLong();
}

}  // namespace receivables
