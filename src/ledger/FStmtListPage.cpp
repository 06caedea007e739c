/*
 * Lists the stored financial statements that are not deleted, by title. From the list the user can
 * open the designer to add or edit a statement, or delete the current one. Each row's StmtID is
 * kept in its item's Qt::UserRole data, where the Edit and Delete handlers read the current
 * choice. The buttons and the context-menu actions call the same handlers. A designer's saved
 * signal calls refresh with the saved id, so the list is re-read and lands on that statement.
 */
#include "ledger/FStmtListPage.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ledger/FStmtStore.h"
#include "ledger/FinancialStmtForm.h"
#include "platform/db/Database.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"

using ui::named;

TFStmtListPage::TFStmtListPage(db::Database& db, QWidget* parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("PanelStmts"));
    const ui::ScreenScale& scale = ui::ScreenScale::instance();
    grdStmts = named(new QTableWidget(0, 1, this), "grdStmts");
    // One column stretched to full width with no headers, so the grid looks like a plain list.
    grdStmts->horizontalHeader()->hide();
    grdStmts->verticalHeader()->hide();
    grdStmts->horizontalHeader()->setStretchLastSection(true);
    grdStmts->setColumnWidth(0, scale.round(250));
    ui::setupBrowseGrid(grdStmts);
    btnAdd = named(new QPushButton(QStringLiteral("T&ambah"), this), "btnAdd");
    btnEdit = named(new QPushButton(QStringLiteral("&Ubah"), this), "btnEdit");
    btnDelete = named(new QPushButton(QStringLiteral("&Hapus"), this), "btnDelete");
    mnuAdd = ui::namedAction(this, "mnuAdd", QStringLiteral("Tambah"));
    mnuEdit = ui::namedAction(this, "mnuEdit", QStringLiteral("Ubah"));
    mnuDelete = ui::namedAction(this, "mnuDelete", QStringLiteral("Hapus"));
    grdStmts->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu exists only while exec runs. The click point arrives in viewport coordinates, so it
    // is mapped from the viewport to the screen.
    connect(grdStmts, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(grdStmts);
        menu.addActions({mnuAdd, mnuEdit, mnuDelete});
        menu.exec(grdStmts->viewport()->mapToGlobal(at));
    });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnEdit);
    buttons->addWidget(btnDelete);
    buttons->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(grdStmts, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Pilih Laporan Keuangan"), this));
    layout->addLayout(row);

    connect(btnAdd, &QPushButton::clicked, this, &TFStmtListPage::btnAddClick);
    connect(btnEdit, &QPushButton::clicked, this, &TFStmtListPage::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TFStmtListPage::btnDeleteClick);
    connect(mnuAdd, &QAction::triggered, this, &TFStmtListPage::btnAddClick);
    connect(mnuEdit, &QAction::triggered, this, &TFStmtListPage::btnEditClick);
    connect(mnuDelete, &QAction::triggered, this, &TFStmtListPage::btnDeleteClick);
    connect(grdStmts, &QTableWidget::cellDoubleClicked, this, &TFStmtListPage::chosen);
    refresh();
}

void TFStmtListPage::refresh(std::optional<int> stmtId)
{
    // Rows are cleared and read again in full each time. Titles compare without case, and StmtID
    // orders equal titles.
    grdStmts->setRowCount(0);
    db::Statement st = db_.prepare(
        "SELECT StmtID, StmtTitle FROM FStmt WHERE DeletedAt IS NULL "
        "ORDER BY StmtTitle COLLATE NOCASE, StmtID");
    int current = 0;
    while (st.step()) {
        const int row = grdStmts->rowCount();
        grdStmts->insertRow(row);
        auto* item = new QTableWidgetItem(st.getText(1));
        item->setData(Qt::UserRole, st.getInt(0));
        grdStmts->setItem(row, 0, item);
        // The current row becomes the one with stmtId, or else the first row. With no rows,
        // nothing is selected.
        if (stmtId && st.getInt(0) == *stmtId) current = row;
    }
    if (grdStmts->rowCount() > 0) grdStmts->setCurrentCell(current, 0);
}

std::optional<int> TFStmtListPage::currentStmtID() const
{
    const QTableWidgetItem* item = grdStmts->currentItem();
    if (!item) return std::nullopt;
    // Returns the id stored by refresh. With no current item, as in an empty list, it returns
    // none.
    return item->data(Qt::UserRole).toInt();
}

QString TFStmtListPage::currentTitle() const
{
    const QTableWidgetItem* item = grdStmts->currentItem();
    return item ? item->text() : QString();
}

TfrmFinancialStmt* TFStmtListPage::openDesigner(std::optional<int> stmtId)
{
    grdStmts->setFocus();
    // A window of its own, released with the wizard when the company closes.
    auto* designer = new TfrmFinancialStmt(db_, stmtId, window());
    // The connection uses this as its context, so it ends when the page is destroyed.
    connect(designer, &TfrmFinancialStmt::saved, this, [this](int id) { refresh(id); });
    designer->show();
    return designer;
}

TfrmFinancialStmt* TFStmtListPage::btnAddClick() { return openDesigner(std::nullopt); }

// With no current row the id is none, and the designer opens the same way as for Add.
TfrmFinancialStmt* TFStmtListPage::btnEditClick() { return openDesigner(currentStmtID()); }

void TFStmtListPage::btnDeleteClick()
{
    const std::optional<int> id = currentStmtID();
    if (!id) return;
    // Nothing is deleted unless the user confirms; the question names the current title.
    if (!ui::confirmDeletion(QStringLiteral("Hapus laporan '") + currentTitle() + QStringLiteral("'?"), this)) return;
    try {
        ui::WaitCursor wait;
        ledger::deleteFStmt(db_, *id);
    } catch (const std::exception& e) {
        ui::reportError(e, this);
    }
    // Runs after a failed delete as well. It is called without an id, so the selection returns to
    // the first row.
    refresh();
}
