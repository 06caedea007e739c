/*
 * Turns a module's list settings into a browsing window: a windowed query over SQL lines whose
 * condition and order lines can be swapped, a grid bound to it through a DatasetModel, and the
 * Fungsi and Data menus, a button row and a popup that all share the same actions. The filter
 * mark, the Outstanding and Work Sheets checks and the stored filter together decide the condition
 * line: every command that changes one of them rebuilds that line with buildCondition or
 * unfilteredCondition and reopens the query. Record, delete, print, export and posting commands
 * work on the query's current row. Each command runs inside guarded, so a failure is reported over
 * the window instead of leaving the handler.
 */
#include "platform/ui/ListWindow.h"

#include <QAction>
#include <QDir>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/db/Diagnostics.h"
#include "platform/services/PrinterService.h"
#include "platform/services/Prompter.h"
#include "platform/ui/Binders.h"
#include "platform/ui/ListDialogs.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PostingDialog.h"
#include "platform/ui/RecordEditor.h"
#include "platform/ui/ScreenPlacement.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/WindowSizing.h"

namespace ui {

// Each condition is appended as given; a parameter whose name is already present takes the newer
// value. Returns itself so calls can be chained.
FilterConditions& FilterConditions::add(const QString& condition, const QVariantMap& params)
{
    conditions_ << condition;
    for (auto it = params.begin(); it != params.end(); ++it) params_.insert(it.key(), it.value());
    return *this;
}

// Builds the two forms of one view: the bracketed condition joined into a filter, and the whole
// line used unfiltered. Example: column "S", value 2, no lineColumn gives "(S = 2)" and "WHERE S =
// 2"; lineColumn only renames the column in the second form.
ListView ListView::ofValue(const QString& column, int value, const QString& lineColumn)
{
    return {QStringLiteral("(%1 = %2)").arg(column).arg(value),
            QStringLiteral("WHERE %1 = %2").arg(lineColumn.isEmpty() ? column : lineColumn).arg(value)};
}

void ListSettings::setQuery(const QStringList& select, const QString& condition, const QString& order)
{
    sql = select;
    sql << condition << order;
    conditionLine = int(select.size()) + 1;
    orderLine = conditionLine + 1;
    defaultCondition = condition;
}

// Gives the condition "WHERE <alias>.DeletedAt IS NULL" and switches deleting to soft;
// setLiveOutstanding reads the softDelete kept here, so this must run first.
void ListSettings::setLiveQuery(const QStringList& select, const QString& alias, const QString& order)
{
    softDelete = alias + QStringLiteral(".DeletedAt IS NULL");
    deleteMode = DeleteMode::Soft;
    setQuery(select, QStringLiteral("WHERE ") + softDelete, order);
}

// The bracketed condition is what buildCondition joins with a filter; the unfiltered line adds the
// soft-delete test itself. The list then opens on the outstanding rows, which matches
// mnuOutstanding starting checked.
void ListSettings::setLiveOutstanding(const QString& condition)
{
    hasOutstanding = true;
    outstandingView = {QLatin1Char('(') + condition + QLatin1Char(')'),
                       QStringLiteral("WHERE ") + condition + QStringLiteral(" AND ") + softDelete};
    setOpeningCondition(outstandingView.unfilteredLine);
}

// Outstanding rows are those whose column holds 2 and work-sheet rows those holding 1; the opening
// condition becomes the outstanding line, so setQuery must already have run.
void ListSettings::setOrderViews(const QString& column, const QString& lineColumn)
{
    hasOutstanding = hasWorkSheets = true;
    outstandingView = ListView::ofValue(column, 2, lineColumn);
    workSheetsView = ListView::ofValue(column, 1, lineColumn);
    setOpeningCondition(outstandingView.unfilteredLine);
}

// Writes both the SQL line and defaultCondition, so unfilteredCondition and the opening query
// agree.
void ListSettings::setOpeningCondition(const QString& line)
{
    Q_ASSERT(conditionLine >= 1 && conditionLine <= sql.size());
    // conditionLine is 1-based, hence the minus one.
    defaultCondition = sql[conditionLine - 1] = line;
}

// ---------------------------------------------------------------------------------------

ListWindow::ListWindow(db::Database& db, ListSettings settings, QWidget* parent)
    : QMainWindow(parent), db_(&db), settings_(std::move(settings)),
      query_(std::make_unique<db::Query>(db, settings_.sql))
{
    // The query needs these line numbers to swap the condition and order lines on reopen and
    // sortBy.
    query_->setConditionLineNo(settings_.conditionLine);
    query_->setOrderLineNo(settings_.orderLine);
    if (!settings_.updateTable.isEmpty()) query_->setUpdateTable(settings_.updateTable);
    if (!settings_.keyField.isEmpty()) query_->setKeyFields(settings_.keyField);
    // A list may hold years of documents: it reads its keys and fetches rows as they show.
    query_->setWindowed(true);
    // Runs after query_ exists, because the model built there reads from it.
    buildWindow();
}

ListWindow::~ListWindow() { quietForTeardown(this); }

// The owner becomes the action's QObject parent and deletes it; the object name lets the action be
// found by name.
static QAction* newAction(QObject* owner, const char* name, const QString& caption)
{
    auto* a = new QAction(caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

void ListWindow::buildWindow()
{
    setWindowTitle(settings_.title);

    mnuNew = newAction(this, "mnuNew", QStringLiteral("T&ambah"));
    mnuEdit = newAction(this, "mnuEdit", QStringLiteral("&Ubah"));
    mnuDelete = newAction(this, "mnuDelete", QStringLiteral("&Hapus"));
    mnuRefresh = newAction(this, "mnuRefresh", QStringLiteral("&Refresh"));
    mnuRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    mnuFilter = newAction(this, "mnuFilter", QStringLiteral("&Filter..."));
    // Checkable so the menu shows whether a filter is applied; mnuFilterClick and setFilterChecked
    // keep that mark in line with filter_.
    mnuFilter->setCheckable(true);
    mnuFind = newAction(this, "mnuFind", QStringLiteral("&Cari..."));
    mnuFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    mnuOutstanding = newAction(this, "mnuOutstanding", QStringLiteral("&Outstanding"));
    mnuOutstanding->setCheckable(true);
    // Starts checked exactly when the list has an outstanding view, since setLiveOutstanding and
    // setOrderViews make the list open on those rows.
    mnuOutstanding->setChecked(settings_.hasOutstanding);
    mnuWorkSheets = newAction(this, "mnuWorkSheets", QStringLiteral("&Work Sheets"));
    mnuWorkSheets->setCheckable(true);
    mnuPrint = newAction(this, "mnuPrint", QStringLiteral("&Cetak..."));
    mnuExport = newAction(this, "mnuExport", QStringLiteral("&Ekport..."));
    mnuPost = newAction(this, "mnuPost", QStringLiteral("&Posting..."));
    mnuExit = newAction(this, "mnuExit", QStringLiteral("&Tutup"));

    mnuFunction = menuBar()->addMenu(QStringLiteral("&Fungsi"));
    mnuFunction->setObjectName(QStringLiteral("mnuFunction"));
    mnuFunction->addAction(mnuPrint);
    mnuFunction->addAction(mnuExport);
    mnuFunction->addSeparator();
    mnuFunction->addAction(mnuExit);

    mnuData = menuBar()->addMenu(QStringLiteral("&Data"));
    mnuData->setObjectName(QStringLiteral("mnuData"));
    mnuData->addAction(mnuNew);
    mnuData->addAction(mnuEdit);
    mnuData->addAction(mnuDelete);
    mnuData->addSeparator();
    mnuData->addAction(mnuRefresh);
    mnuData->addAction(mnuFilter);
    mnuData->addAction(mnuFind);
    mnuData->addAction(mnuOutstanding);
    mnuData->addAction(mnuWorkSheets);
    mnuSort = mnuData->addMenu(QStringLiteral("Urutkan"));
    mnuSort->setObjectName(QStringLiteral("mnuSort"));
    mnuSort->menuAction()->setVisible(false);   // shown with its first entry
    mnuData->addSeparator();
    mnuData->addAction(mnuPost);
    // Exclusive: checking one sort entry unchecks the previous one, wherever its menu sits.
    sortGroup_ = new QActionGroup(this);
    sortGroup_->setExclusive(true);

    // The same visibility rules are applied to the buttons further down, so a menu entry and its
    // button are shown or hidden together.
    const bool canDelete = settings_.deleteMode != DeleteMode::None;
    mnuNew->setVisible(settings_.hasEditor);
    mnuEdit->setVisible(settings_.hasEditor);
    mnuDelete->setVisible(canDelete);
    mnuFilter->setVisible(!settings_.filterDialog.isEmpty());
    mnuFind->setVisible(!settings_.findDialog.isEmpty());
    mnuOutstanding->setVisible(settings_.hasOutstanding);
    mnuWorkSheets->setVisible(settings_.hasWorkSheets);
    // Ctrl+O and the work-sheets shortcut are only set when both views exist.
    if (settings_.hasWorkSheets) {
        mnuOutstanding->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
        mnuWorkSheets->setText(settings_.workSheetsEntry);
        mnuWorkSheets->setShortcut(QKeySequence(Qt::CTRL | settings_.workSheetsKey));
    }
    mnuPrint->setVisible(settings_.hasPrint);
    mnuExport->setVisible(!settings_.exportColumns.empty());
    mnuPost->setVisible(settings_.hasPosting);

    connect(mnuNew, &QAction::triggered, this, &ListWindow::mnuNewClick);
    connect(mnuEdit, &QAction::triggered, this, &ListWindow::mnuEditClick);
    connect(mnuDelete, &QAction::triggered, this, &ListWindow::mnuDeleteClick);
    connect(mnuRefresh, &QAction::triggered, this, &ListWindow::mnuRefreshClick);
    connect(mnuFilter, &QAction::triggered, this, &ListWindow::mnuFilterClick);
    connect(mnuFind, &QAction::triggered, this, &ListWindow::mnuFindClick);
    connect(mnuOutstanding, &QAction::triggered, this, &ListWindow::mnuOutstandingClick);
    connect(mnuWorkSheets, &QAction::triggered, this, &ListWindow::mnuWorkSheetsClick);
    connect(mnuPrint, &QAction::triggered, this, &ListWindow::mnuPrintClick);
    connect(mnuExport, &QAction::triggered, this, &ListWindow::mnuExportClick);
    connect(mnuPost, &QAction::triggered, this, &ListWindow::mnuPostClick);
    // Closing goes through closeEvent, which may offer the posting dialog first.
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    panelButtons = new QWidget(central);
    panelButtons->setObjectName(QStringLiteral("panelButtons"));
    auto* buttons = new QHBoxLayout(panelButtons);
    buttons->setContentsMargins(2, 2, 2, 2);
    buttons->setSpacing(2);
    btnNew = commandButton(panelButtons, "btnNew", QStringLiteral("Tambah"), mnuNew);
    btnEdit = commandButton(panelButtons, "btnEdit", QStringLiteral("Ubah"), mnuEdit);
    btnDelete = commandButton(panelButtons, "btnDelete", QStringLiteral("Hapus"), mnuDelete);
    btnFilter = commandButton(panelButtons, "btnFilter", QStringLiteral("Filter"), mnuFilter);
    btnFind = commandButton(panelButtons, "btnFind", QStringLiteral("Cari"), mnuFind);
    btnNew->setVisible(settings_.hasEditor);
    btnEdit->setVisible(settings_.hasEditor);
    btnDelete->setVisible(canDelete);
    btnFilter->setVisible(!settings_.filterDialog.isEmpty());
    btnFind->setVisible(!settings_.findDialog.isEmpty());
    for (QPushButton* b : {btnNew, btnEdit, btnDelete, btnFilter, btnFind}) buttons->addWidget(b);
    // The stretch keeps the buttons at the left; addCommandButton inserts before it.
    buttons->addStretch(1);
    layout->addWidget(panelButtons);

    grid_ = new QTableView(central);
    setupBrowseGrid(grid_);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Key presses are watched on the grid, but double-clicks arrive at its viewport, so both get
    // this filter (see eventFilter).
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    layout->addWidget(grid_, 1);
    setCentralWidget(central);

    model_ = new DatasetModel(*query_, this);
    model_->attachView(grid_);
    // A reset of the rows gives the header its sections anew: the stretch goes with them.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { stretchWidestColumn(grid_); });

    popupGrid = new QMenu(this);
    popupGrid->setObjectName(QStringLiteral("popupGrid"));
    popupGrid->addAction(mnuNew);
    popupGrid->addAction(mnuEdit);
    popupGrid->addAction(mnuDelete);
    popupGrid->addSeparator();
    popupGrid->addAction(mnuRefresh);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupGrid->popup(grid_->viewport()->mapToGlobal(at)); });

    // The sizer sets the window's height from the rows to show, counting the button panel.
    sizer_ = new GridRowsSizer(this, grid_, settings_.rowsShown, panelButtons);
}

int ListWindow::addColumn(const QString& field, const QString& caption, int width)
{
    return model_->addColumn(field, caption, width);
}

// The display format is declared on the query field before the column is added; an empty alignment
// keeps the model's default.
int ListWindow::addColumn(const QString& field, const QString& caption, int width, const QString& displayFormat,
                          Qt::Alignment alignment)
{
    query_->declareField(field).setDisplayFormat(displayFormat);
    const int column = model_->addColumn(field, caption, width);
    if (alignment) model_->column(column).alignment = alignment;
    return column;
}

// An entry goes under `under` or, by default, under Urutkan, which becomes visible with its first
// entry. The order line is captured by value because the lambda outlives this call.
QAction* ListWindow::addSortEntry(const QString& name, const QString& caption, const QString& orderLine, bool checked,
                                  QMenu* under)
{
    QAction* a = (under ? under : mnuSort)->addAction(caption);
    a->setObjectName(name);
    a->setCheckable(true);
    a->setChecked(checked);
    sortGroup_->addAction(a);
    mnuSort->menuAction()->setVisible(true);
    connect(a, &QAction::triggered, this, [this, orderLine] { guarded([&] { sortBy(orderLine); }); });
    return a;
}

void ListWindow::sortBy(const QString& orderLine)
{
    // Choosing the order already in use does nothing; otherwise the query is closed and reopened
    // because the order line is part of its SQL.
    if (query_->order() == orderLine) return;
    WaitCursor wait;
    query_->close();
    query_->setOrder(orderLine);
    query_->open();
}

// The columns counted can be cut to the first leadingColumns: with 6 columns and leadingColumns 3
// only the first three widths set the window's width; a negative value counts all of them. Only
// the width changes; the height stays.
void ListWindow::openList()
{
    // Creation: the columns follow the screen scale and our font, and the width follows the columns.
    const ScreenScale& scale = ScreenScale::instance();
    std::vector<int> widths = scale.columnsAsDesigned() ? std::vector<int>() : scale.scaleColumns(grid_);
    if (scale.columnsAsDesigned())
        for (int c = 0; c < model_->columnCount(); ++c) widths.push_back(grid_->columnWidth(c));
    if (settings_.leadingColumns >= 0 && static_cast<size_t>(settings_.leadingColumns) < widths.size())
        widths.resize(static_cast<size_t>(settings_.leadingColumns));
    resize(scale.listClientWidth(widths, settings_.clientWidthFixed), height());
    query_->open();
}

// ---------------------------------------------------------------------------------------
// The main menu's side

QString ListWindow::caption() const
{
    // Outstanding wins over Work Sheets, and the filter is named inside either bracket. Example:
    // title "Order" with Outstanding and a filter gives "Order (Outstanding, Filter)"; a filter
    // alone appends filterMark as it stands.
    const bool filter = filterChecked();
    const bool outstanding = outstandingChecked();
    if (outstanding && filter) return settings_.title + QStringLiteral(" (Outstanding, Filter)");
    if (outstanding) return settings_.title + QStringLiteral(" (Outstanding)");
    if (workSheetsChecked() && filter)
        return settings_.title + QStringLiteral(" (") + settings_.workSheetsMark + QStringLiteral(", Filter)");
    if (workSheetsChecked())
        return settings_.title + QStringLiteral(" (") + settings_.workSheetsMark + QStringLiteral(")");
    if (filter) return settings_.title + settings_.filterMark;
    return settings_.title;
}

// Runs on each program-made show and after every filter: it goes to the first row when there is
// one and renews the title.
void ListWindow::FormShow()
{
    if (query_->isActive() && !query_->isEmpty()) guarded([&] { query_->first(); });
    setWindowTitle(caption());
}

bool ListWindow::filterChecked() const { return mnuFilter->isChecked(); }

// Unchecking also drops the stored conditions, so Outstanding and Work Sheets stop rebuilding the
// old filter.
void ListWindow::setFilterChecked(bool checked)
{
    mnuFilter->setChecked(checked);
    if (!checked) filter_ = FilterConditions();
}

// Both this and setOutstandingChecked ignore the menu when the list has no outstanding view.
bool ListWindow::outstandingChecked() const { return settings_.hasOutstanding && mnuOutstanding->isChecked(); }

void ListWindow::setOutstandingChecked(bool checked)
{
    if (settings_.hasOutstanding) mnuOutstanding->setChecked(checked);
}

bool ListWindow::workSheetsChecked() const { return settings_.hasWorkSheets && mnuWorkSheets->isChecked(); }

void ListWindow::uncheckAlternateView() { mnuWorkSheets->setChecked(false); }

// The condition line is swapped only while the query is closed, under a wait cursor.
void ListWindow::reopen(const QString& conditionLine)
{
    WaitCursor wait;
    query_->close();
    query_->setCondition(conditionLine);
    query_->open();
}

void ListWindow::reopenWithCondition(const QString& conditionLine)
{
    reopen(conditionLine);
    setWindowTitle(caption());
}

void ListWindow::rerunQuery()
{
    // With no open query or no current row the query is opened afresh; otherwise it is refreshed
    // in place.
    if (!query_->isActive() || query_->currentRow() < 0) {
        query_->close();
        query_->open();
        return;
    }
    query_->refresh();
}

void ListWindow::resetForOpener()
{
    // Only an existing dialog is reset; find does not create one.
    if (auto* dialog = qobject_cast<FilterDialog*>(WindowRegistry::instance().find(settings_.filterDialog))) {
        try {
            dialog->btnResetClick();
        } catch (...) {
            // A failed reset must not keep the list from opening.
            ZUVO_LOG_SWALLOWED("resetting a list's filter dialog");
        }
    }
    // A filter is dropped but the Outstanding or Work Sheets choice is kept, because
    // unfilteredCondition follows those checks.
    if (filterChecked()) {
        setFilterChecked(false);
        reopenWithCondition(unfilteredCondition());
    } else {
        rerunQuery();
    }
}

// Kept in params_ as well as set on the query.
void ListWindow::setListParam(const QString& name, const QVariant& value)
{
    params_.insert(name, value);
    query_->setParam(name, value);
}

// ---------------------------------------------------------------------------------------
// Filter

QString ListWindow::buildCondition(const FilterConditions& conditions) const
{
    // The filter's conditions, the checked view's condition and the soft-delete test are joined
    // with AND; empty strings are dropped and no parts gives an empty line, meaning no WHERE.
    // Example: ["(CurrencyID = :fCurrencyID)"], outstanding "(S = 2)" and soft delete "A.DeletedAt
    // IS NULL" give "WHERE (CurrencyID = :fCurrencyID) AND (S = 2) AND (A.DeletedAt IS NULL)".
    QStringList parts = conditions.conditions();
    parts << stateConditions();
    if (!settings_.softDelete.isEmpty()) parts << QLatin1Char('(') + settings_.softDelete + QLatin1Char(')');
    parts.removeAll(QString());
    return parts.isEmpty() ? QString() : QStringLiteral("WHERE ") + parts.join(QStringLiteral(" AND "));
}

QStringList ListWindow::stateConditions() const
{
    // At most one view condition: Outstanding is tested first, and the two menu entries uncheck
    // each other.
    if (outstandingChecked() && settings_.outstandingView.isSet()) return {settings_.outstandingView.condition};
    if (workSheetsChecked() && settings_.workSheetsView.isSet()) return {settings_.workSheetsView.condition};
    return {};
}

QString ListWindow::unfilteredCondition() const
{
    // A list without views goes back to its opening condition. With views it takes the checked
    // view's whole line; with none checked, only the soft-delete test, or no condition at all.
    if (!settings_.outstandingView.isSet() && !settings_.workSheetsView.isSet()) return settings_.defaultCondition;
    if (outstandingChecked() && settings_.outstandingView.isSet()) return settings_.outstandingView.unfilteredLine;
    if (workSheetsChecked() && settings_.workSheetsView.isSet()) return settings_.workSheetsView.unfilteredLine;
    return settings_.softDelete.isEmpty() ? QString() : QStringLiteral("WHERE ") + settings_.softDelete;
}

QString ListWindow::reportTitle() const
{
    // The view report title is used only while a view is checked; otherwise the list's own title
    // is returned.
    const QString& title = settings_.viewReportTitle.isEmpty() ? settings_.title : settings_.viewReportTitle;
    if (outstandingChecked()) return title + QStringLiteral(" (Outstanding)");
    if (workSheetsChecked()) return title + QStringLiteral(" (") + settings_.workSheetsMark + QLatin1Char(')');
    return settings_.title;
}

void ListWindow::applyFilter(const FilterConditions& conditions)
{
    // Empty conditions mean no filter: the mark is cleared and the list goes back to the
    // unfiltered line of the current view. The parameters are set on the list either way before
    // reopening.
    const bool filtered = !conditions.isEmpty();
    setFilterChecked(filtered);
    if (filtered) filter_ = conditions;
    for (auto it = conditions.params().begin(); it != conditions.params().end(); ++it)
        setListParam(it.key(), it.value());
    reopen(filtered ? buildCondition(conditions) : unfilteredCondition());
    FormShow();
}

void ListWindow::mnuFilterClick()
{
    // The entry shows the dialog; only a filter sets or clears its mark.
    mnuFilter->setChecked(!filter_.isEmpty());
    if (settings_.filterDialog.isEmpty()) return;
    // The dialog is created on first use by its instance name and kept; a registered object that
    // is not a FilterDialog shows nothing.
    guarded([&] {
        auto* dialog = qobject_cast<FilterDialog*>(WindowRegistry::instance().findOrCreate(settings_.filterDialog));
        if (dialog) dialog->showOver(this);
    });
}

void ListWindow::mnuFindClick()
{
    // Nothing is shown over an empty list.
    if (settings_.findDialog.isEmpty() || query_->isEmpty()) return;
    guarded([&] {
        auto* dialog = qobject_cast<FindDialog*>(WindowRegistry::instance().findOrCreate(settings_.findDialog));
        if (dialog) dialog->showOver(this);
    });
}

void ListWindow::mnuOutstandingClick()
{
    // Outstanding and Work Sheets exclude each other: checking one unchecks the other.
    if (mnuOutstanding->isChecked()) mnuWorkSheets->setChecked(false);
    guarded([&] {
        // A stored filter survives a change of view: it is rebuilt with the new view's condition.
        reopen(filterChecked() ? buildCondition(filter_) : unfilteredCondition());
        FormShow();
    });
}

void ListWindow::mnuWorkSheetsClick()
{
    // Outstanding is unchecked first, so the shared handler does not uncheck Work Sheets again; it
    // then reopens for the new state.
    if (mnuWorkSheets->isChecked()) mnuOutstanding->setChecked(false);
    mnuOutstandingClick();
}

// ---------------------------------------------------------------------------------------
// Records

bool ListWindow::hasRow() const { return query_->isActive() && query_->currentRow() >= 0; }

QVariant ListWindow::currentKey() const
{
    // An invalid QVariant when there is no open row or the list has no key field.
    if (!query_->isActive() || query_->currentRow() < 0 || settings_.keyField.isEmpty()) return {};
    return query_->value(settings_.keyField);
}

void ListWindow::showRecord(const QVariant& key)
{
    rerunQuery();
    // A null key leaves the list wherever rerunQuery put it.
    if (!key.isNull() && !settings_.keyField.isEmpty()) query_->locate(settings_.keyField, key);
}

void ListWindow::showRecord(const QString& fields, const QVariantList& values)
{
    rerunQuery();
    query_->locate(fields, values);
}

// Null when the module gave no editor factory; callers then do nothing.
std::unique_ptr<RecordEditor> ListWindow::createEditor() { return settings_.editor ? settings_.editor(*db_) : nullptr; }

void ListWindow::mnuNewClick()
{
    guarded([&] {
        WaitCursor wait;
        std::unique_ptr<RecordEditor> editor = createEditor();
        if (!editor) return;
        editor->openNew();
        editor.release()->show();   // the window frees itself when closed
    });
}

QVariantList ListWindow::editorKey() const
{
    // A list of one key; empty when there is no current row, which makes mnuEditClick act as New.
    if (!query_->isActive() || query_->currentRow() < 0) return {};
    return {currentKey()};
}

void ListWindow::mnuEditClick()
{
    const QVariantList key = editorKey();
    if (key.isEmpty()) return mnuNewClick();
    guarded([&] {
        WaitCursor wait;
        std::unique_ptr<RecordEditor> editor = createEditor();
        if (!editor) return;
        // A record that can no longer be opened: the editor is dropped, the list re-read so the
        // row disappears, and the message thrown here is reported by guarded.
        if (!editor->openRecord(key)) {
            editor.reset();
            rerunQuery();
            throw std::runtime_error("Data tidak ditemukan; mungkin telah dihapus oleh pengguna lain.");
        }
        editor.release()->show();
    });
}

void ListWindow::mnuDeleteClick()
{
    if (settings_.deleteMode == DeleteMode::None || !query_->isActive() || query_->currentRow() < 0) return;
    // The order matters: the question, then checkDelete (a throw there stops before anything is
    // deleted), then the delete, a refresh and afterDelete.
    guarded([&] {
        if (!confirmDelete()) return;
        checkDelete();
        deleteRow();
        query_->refresh();
        afterDelete();
    });
}

bool ListWindow::confirmDelete()
{
    // No question set means deleting without asking; otherwise %1 is filled from deleteNumberField
    // of the current row.
    if (settings_.deleteQuestion.isEmpty()) return true;
    return confirmDeletion(settings_.deleteQuestion.arg(query_->asString(settings_.deleteNumberField)), this);
}

void ListWindow::deleteRow()
{
    // Soft deleting goes through the query's softDelete; every other mode removes the row.
    if (settings_.deleteMode == DeleteMode::Soft) query_->softDelete();
    else query_->remove();
}

void ListWindow::mnuRefreshClick()
{
    guarded([&] { rerunQuery(); });
}

// ---------------------------------------------------------------------------------------
// Print, export, posting

void ListWindow::mnuPrintClick()
{
    guarded([&] {
        // The default printer is checked before printList, which does nothing without a print
        // hook.
        services::PrinterService::requireDefaultPrinter();
        printList();
    });
}

void ListWindow::mnuExportClick()
{
    if (settings_.exportColumns.empty()) return;
    guarded([&] {
        static const QString extension = QStringLiteral("xls");
        services::FileRequest request;
        request.title = QStringLiteral("Ekport");
        request.fileName = settings_.exportFileName;
        // Two file types are offered with "xls" as the default suffix; an empty file name means
        // the user cancelled.
        request.filters = QStringList{QStringLiteral("Excel files (*.xls)"), QStringLiteral("Text files (*.txt)")};
        request.defaultSuffix = extension;
        const QString fileName = services::Prompter::instance().chooseSaveFile(request, nullptr, this);
        if (fileName.isEmpty()) return;
        WaitCursor wait;
        // The separator is chosen by exportSeparator from the file name and that extension; the
        // wait cursor is released before the confirmation box appears.
        writeDelimited(fileName, *query_, settings_.exportColumns, exportSeparator(fileName, extension));
        wait.release();
        confirmDone(this, QStringLiteral("Data tersimpan di ") + QDir::toNativeSeparators(fileName));
    });
}

void ListWindow::printList()
{
    if (settings_.print) settings_.print(*this);
}

std::unique_ptr<PostingDialog> ListWindow::createPostingDialog()
{
    return settings_.postingDialog ? settings_.postingDialog(*db_) : nullptr;
}

bool ListWindow::runPostingDialog(bool onlyWhenDocuments)
{
    // The dialog is built under a wait cursor in its own scope, so the cursor is back before exec.
    std::unique_ptr<PostingDialog> dialog;
    {
        WaitCursor wait;
        dialog = createPostingDialog();
    }
    // With onlyWhenDocuments, a dialog with no documents is not shown and counts as not posted.
    if (!dialog || (onlyWhenDocuments && dialog->documentCount() == 0)) return false;
    moveCentredOver(dialog.get(), this);
    const bool ok = dialog->exec() == QDialog::Accepted;
    // The dialog is destroyed before afterPosting re-reads the list.
    dialog.reset();
    if (ok) afterPosting();
    return ok;
}

void ListWindow::mnuPostClick()
{
    guarded([&] { runPostingDialog(false); });
}

void ListWindow::afterPosting()
{
    // The module's hook runs first, then the list is re-read.
    if (settings_.afterPosting) settings_.afterPosting(*db_, this);
    rerunQuery();
}

// ---------------------------------------------------------------------------------------
// Window

int ListWindow::intClientHeight() const { return sizer_->intClientHeight; }
int ListWindow::intClientWidth() const { return sizer_->intClientWidth; }

void ListWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Shows from the window system, such as restoring the window, skip the sizing and the move to
    // the first row.
    if (event->spontaneous()) return;
    sizer_->firstShow();
    stretchWidestColumn(grid_);
    FormShow();
}

void ListWindow::closeEvent(QCloseEvent* event)
{
    // Closing only hides the window; a list with a posting offers it once more.
    if (settings_.hasPosting) guarded([&] { runPostingDialog(true); });
    event->accept();
}

// Returns false for a list without an editor, so Enter and double-clicks keep their default
// handling.
bool ListWindow::rowActivated()
{
    if (!settings_.hasEditor) return false;
    mnuEditClick();
    return true;
}

void ListWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the list as it closes an editor.
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool ListWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter and Return on the grid, and double-clicks on its viewport, open the current row; they
    // are consumed only when rowActivated handled them.
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && rowActivated()) return true;
    }
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonDblClick && rowActivated()) return true;
    return QMainWindow::eventFilter(watched, event);
}

QPushButton* ListWindow::addCommandButton(const char* name, const QString& text, QAction* action)
{
    QPushButton* button = commandButton(panelButtons, name, text, action);
    auto* row = static_cast<QBoxLayout*>(panelButtons->layout());
    // Added buttons follow btnFind in the order added: with btnFind at index 4 the first one goes
    // to 5 and the second to 6, all before the stretch.
    row->insertWidget(row->indexOf(btnFind) + 1 + addedButtons_++, button);
    return button;
}

// All command handlers run their bodies through reportFailures over this window.
void ListWindow::guarded(const std::function<void()>& body) { reportFailures(this, body); }

}  // namespace ui
