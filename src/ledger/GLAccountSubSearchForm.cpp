/*
 * Picks a code from one of three sub-account tables, or no code at all. The constructor makes one
 * read-only table per list, ordered by code, and adds a code box, a name box and chkSubUsed.
 * useList switches the grid to a list's table and opens that table the first time. chkSubUsed
 * decides whether a row counts as chosen. Unchecking it clears the selection and the search boxes,
 * and makes SubAccountID read as invalid. Focusing the grid, a search hit or setting a key checks
 * it again.
 */
#include "ledger/GLAccountSubSearchForm.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include <stdexcept>

#include "platform/ui/ScreenScale.h"

namespace ledger {

namespace {
// The lists' tables by number; a table name is never built from the number.
const char* const SubAccountTables[] = {"GLAcSub1", "GLAcSub2", "GLAcSub3"};
}  // namespace

TfrmGLAccountSubSearch::TfrmGLAccountSubSearch(db::Database& db, QWidget* parent)
    : ui::PickDialog(parent, SearchBoxes::Own)
{
    setObjectName(QString::fromLatin1(InstanceName));
    // The tables are only created here, so openTable returns null for a list until useList has
    // opened it.
    for (size_t i = 0; i < tables_.size(); ++i) {
        tables_[i] = std::make_unique<db::Table>(db, QString::fromLatin1(SubAccountTables[i]));
        tables_[i]->setReadOnly(true);
        tables_[i]->setIndexFieldNames(QStringLiteral("SubAccount"));
    }
    editFindSubAccount = addSearchBox(QStringLiteral("editFindSubAccount"), QStringLiteral("SubAccount"), false,
                                      QStringLiteral("SubAccount"));
    editFindSubAccountName = addSearchBox(QStringLiteral("editFindSubAccountName"), QStringLiteral("SubAccountName"),
                                          true, QStringLiteral("SubAccountName1"));
    chkSubUsed = new QCheckBox(this);
    chkSubUsed->setObjectName(QStringLiteral("chkSubUsed"));
    chkSubUsed->setToolTip(QStringLiteral("Checked = subaccount used. Unchecked = no subaccount."));
    searchRow->addSpacing(ui::ScreenScale::instance().round(2));   // 4 in all before the box
    searchRow->addWidget(chkSubUsed);
    connect(chkSubUsed, &QCheckBox::toggled, this, [this](bool used) { showSelection(used); });

    // The grid starts on list 1's table, which is not opened here; useList opens it on first use.
    setSource(*tables_[0], QStringLiteral("SubAccountID"), QStringLiteral("SubAccount"),
              QStringLiteral("SubAccountName"));
    addColumn(QStringLiteral("SubAccount"), QStringLiteral("Kode"), 36);
    addColumn(QStringLiteral("SubAccountName"), QStringLiteral("Nama"), 78);
    grid->horizontalHeader()->hide();
    // The filter lets a focus change in the grid check chkSubUsed (see eventFilter).
    grid->installEventFilter(this);
    // A single click picks the row, because the dialog's buttons are hidden below.
    connect(grid, &QTableView::clicked, this, [this] { btnOKClick(); });
    hideButtons();
    fitToColumns(10);
    // The dialog starts in the "no sub-account" state, with no selection and empty search boxes.
    showSelection(false);
}

db::Table& TfrmGLAccountSubSearch::tblGLAcSub(int list)
{
    // A number outside 1..3 throws instead of indexing past the array. For example, list 2 gives
    // index 1, the table GLAcSub2.
    if (list < 1 || list > int(tables_.size())) throw std::out_of_range("sub-account list must be 1 to 3");
    return *tables_[size_t(list - 1)];
}

db::Table* TfrmGLAccountSubSearch::openTable(int list) const
{
    // Unlike tblGLAcSub, a bad number gives null here rather than throwing; a table not opened yet
    // also gives null.
    if (list < 1 || list > int(tables_.size())) return nullptr;
    db::Table* t = tables_[size_t(list - 1)].get();
    return t->isActive() ? t : nullptr;
}

void TfrmGLAccountSubSearch::useList(int list)
{
    // The number is checked first, so a bad list throws before list_ or the caption change.
    db::Table& table = tblGLAcSub(list);
    list_ = list;
    setWindowTitle(QStringLiteral("Sub Akun %1").arg(list));
    if (!table.isActive()) table.open();
    setSource(table, QStringLiteral("SubAccountID"), QStringLiteral("SubAccount"), QStringLiteral("SubAccountName"));
}

QVariant TfrmGLAccountSubSearch::SubAccountID() const
{
    // While the box is unchecked the result is invalid, even when the grid stands on a row.
    return chkSubUsed->isChecked() ? currentKey() : QVariant();
}

void TfrmGLAccountSubSearch::setSubAccountID(const QVariant& id)
{
    // A null value counts as "no sub-account", the same as an invalid one.
    const bool used = id.isValid() && !id.isNull();
    setKey(used ? id : QVariant());
    // Setting the check after the key fires toggled, and showSelection then matches the grid to
    // it.
    chkSubUsed->setChecked(used);
}

void TfrmGLAccountSubSearch::showSelection(bool used)
{
    grid->setSelectionMode(used ? QAbstractItemView::SingleSelection : QAbstractItemView::NoSelection);
    if (used) {
        // Turning the choice on highlights the row the grid already stands on, if there is one.
        if (grid->currentIndex().isValid()) grid->selectRow(grid->currentIndex().row());
    } else {
        grid->clearSelection();
        // Turning the choice off also empties the search boxes, so no earlier search text remains.
        clearSearchBoxes();
    }
}

QString TfrmGLAccountSubSearch::suspendedMessage(const db::Record& row) const
{
    return QStringLiteral("Subaccount '%1: %2' has been suspended")
        .arg(row.asString("SubAccount"), row.asString("SubAccountName"));
}

QString TfrmGLAccountSubSearch::deletedMessage(const db::Record& row) const
{
    return QStringLiteral("Sub akun '%1: %2' telah dihapus dan tidak dapat dipilih.")
        .arg(row.asString("SubAccount"), row.asString("SubAccountName"));
}

bool TfrmGLAccountSubSearch::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the grid counts as choosing a code; the base filter still receives the event.
    if (watched == grid && event->type() == QEvent::FocusIn) chkSubUsed->setChecked(true);
    return ui::PickDialog::eventFilter(watched, event);
}

}  // namespace ledger
