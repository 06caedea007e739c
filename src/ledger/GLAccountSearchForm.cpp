/*
 * A pick dialog listing the accounts of table GLAccnt read-only, with a computed type-name column,
 * search boxes for number and name, and a type filter combo. The combo and setTypeFilter keep each
 * other in step: an entry filters to type index+1, and removing the filter blanks the combo. The
 * buttons are hidden, so a click on a row confirms it. The key accessors read and set the dialog's
 * current key, and setGLAccount positions the table by number.
 */
#include "ledger/GLAccountSearchForm.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>

#include "ledger/AccountTypes.h"

namespace ledger {

TfrmGLAccountSearch::TfrmGLAccountSearch(db::Database& db, QWidget* parent)
    : ui::PickDialog(parent, SearchBoxes::Own), tblGLAccnt(db, QStringLiteral("GLAccnt"))
{
    setObjectName(QString::fromLatin1(InstanceName));
    setWindowTitle(QStringLiteral("Akun"));
    tblGLAccnt.setReadOnly(true);
    // Computed per row from AccountType, 11 wide; it feeds the "Tipe" column.
    tblGLAccnt.addCalculatedField(QStringLiteral("AccountTypeName"), db::ColType::String,
                                  [](const db::Record& r) { return AccountTypeName(int(r.asInt("AccountType"))); }, 11);

    editFindGLAccount = addSearchBox(QStringLiteral("editFindGLAccount"), QStringLiteral("GLAccount"), false,
                                     QStringLiteral("GLAccount"));
    editFindAccountName = addSearchBox(QStringLiteral("editFindAccountName"), QStringLiteral("AccountName"), true,
                                       QStringLiteral("AccountName1"));
    // The combo's clear action passes 0, which is out of range, so the filter is removed.
    cboAccountType = addFilterCombo(QStringLiteral("cboAccountType"), 79, [this] { setTypeFilter(0); });
    cboAccountType->addItems(AccountTypeNames());
    cboAccountType->setCurrentIndex(-1);
    // Index i becomes type i+1, and the reset index -1 becomes 0, which clears the filter. Picking
    // index 2 filters to type 3; setTypeFilter then finds the index already at 2 and sets nothing,
    // so the two don't call each other again.
    connect(cboAccountType, &QComboBox::currentIndexChanged, this, [this](int i) { setTypeFilter(i + 1); });

    setSource(tblGLAccnt, QStringLiteral("GLAccountID"), QStringLiteral("GLAccount"), QStringLiteral("AccountName"));
    addColumn(QStringLiteral("GLAccount"), QStringLiteral("Kode Akun"), 64);
    addColumn(QStringLiteral("AccountName"), QStringLiteral("Nama Akun"), 227);
    addColumn(QStringLiteral("AccountTypeName"), QStringLiteral("Tipe"), 60);
    grid->horizontalHeader()->hide();
    // One click picks the row, since there are no buttons to press.
    connect(grid, &QTableView::clicked, this, [this] { btnOKClick(); });
    hideButtons();
    fitToColumns(10);
    sortByCode();
    tblGLAccnt.open();
}

int TfrmGLAccountSearch::GLAccountID() const { return currentKey().toInt(); }

// Zero stands for no account and clears the key.
void TfrmGLAccountSearch::setGLAccountID(int id) { setKey(id == 0 ? QVariant() : QVariant(id)); }

QString TfrmGLAccountSearch::GLAccount() const
{
    // Empty when the table is closed or has no current row.
    return tblGLAccnt.isActive() && tblGLAccnt.currentRow() >= 0 ? tblGLAccnt.asString(QStringLiteral("GLAccount"))
                                                                 : QString();
}

void TfrmGLAccountSearch::setGLAccount(const QString& number)
{
    if (!tblGLAccnt.isActive()) tblGLAccnt.open();
    // An empty or unknown number falls back to the first row.
    if (number.isEmpty() || !tblGLAccnt.locate(QStringLiteral("GLAccount"), number)) tblGLAccnt.first();
}

void TfrmGLAccountSearch::setTypeFilter(int accountType)
{
    // Valid types run from 1 to the number of type names; anything else, such as the 0 sent when
    // clearing, removes the filter and blanks the combo.
    if (accountType < 1 || accountType > AccountTypeNames().size()) {
        if (tblGLAccnt.isFiltered()) tblGLAccnt.clearFilter();
        if (cboAccountType->currentIndex() != -1) cboAccountType->setCurrentIndex(-1);
        return;
    }
    tblGLAccnt.setFilter([accountType](const db::Record& r) { return r.asInt("AccountType") == accountType; });
    if (cboAccountType->currentIndex() != accountType - 1) cboAccountType->setCurrentIndex(accountType - 1);
}

void TfrmGLAccountSearch::setIndexFieldNames(const QString& field)
{
    // Only "AccountName" sorts by name; any other field sorts by number.
    if (field == QLatin1String("AccountName")) sortByName();
    else sortByCode();
}

QString TfrmGLAccountSearch::suspendedMessage(const db::Record& row) const
{
    return QStringLiteral("GL Account '%1: %2' has been suspended")
        .arg(row.asString("GLAccount"), row.asString("AccountName"));
}

QString TfrmGLAccountSearch::deletedMessage(const db::Record& row) const
{
    return QStringLiteral("Akun '%1: %2' telah dihapus dan tidak dapat dipilih.")
        .arg(row.asString("GLAccount"), row.asString("AccountName"));
}

void TfrmGLAccountSearch::showEvent(QShowEvent* event)
{
    // When the program, not the window system, shows the dialog and typeFilterOn() is false, the
    // combo is blanked before the base show.
    if (!event->spontaneous() && !typeFilterOn()) cboAccountType->setCurrentIndex(-1);
    ui::PickDialog::showEvent(event);
}

}  // namespace ledger
