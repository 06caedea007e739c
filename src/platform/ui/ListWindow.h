#pragma once
// The list window every module shows its rows in: a grid over the list query, the record
// commands (new, edit, delete), refresh, filter, find, sort, print, export and posting, the
// first-show sizing and the caption with its state marks. A module derives from it, fills in
// its settings (what differs between lists only as data: the views, the delete question, the
// editor, the posting dialog, the print), adds its grid columns and sort entries, and ends its
// constructor with openList(); it overrides only what is its own logic (the delete refusals,
// a delete over several tables, commands of its own).
//
// The list query reads by page (see db::Dataset::setWindowed): opening reads the rows' keys,
// the grid fetches the rows it shows.
//
// The list query is kept as numbered lines; one is the condition line, the next usually the
// order line. A filter replaces the condition line with "WHERE " + the filter's conditions,
// the list's state conditions (Outstanding) and the list's soft-delete condition qualified
// with its alias, joined by " AND "; the values of a filter are bound parameters.

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

#include "platform/db/Query.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/DelimitedExport.h"
#include "platform/ui/ModuleList.h"

class QAction;
class QActionGroup;
class QMenu;
class QPushButton;
class QTableView;

namespace ui {

class GridRowsSizer;
class PostingDialog;
class RecordEditor;

// The conditions a filter dialog hands to its list: SQL text naming parameters, and the
// parameters' values (never pasted into the text).
class FilterConditions {
public:
    // `condition` such as "(I.VendorID = :fVendorID)" with {"fVendorID", id}.
    FilterConditions& add(const QString& condition, const QVariantMap& params = {});
    bool isEmpty() const { return conditions_.isEmpty(); }
    const QStringList& conditions() const { return conditions_; }
    const QVariantMap& params() const { return params_; }

private:
    QStringList conditions_;
    QVariantMap params_;
};

// A state view of a list (Outstanding, the second view): the condition it adds to a filtered
// line ("(Owing <> 0)"), and the condition line it has without a filter
// ("WHERE Owing <> 0 AND I.DeletedAt IS NULL").
struct ListView {
    QString condition;
    QString unfilteredLine;
    bool isSet() const { return !condition.isEmpty(); }

    // The rows whose `column` holds `value` (an order list's status): "(O.OrderStatus = 2)" and
    // "WHERE O.OrderStatus = 2", the line naming the column as `lineColumn` where one is given.
    static ListView ofValue(const QString& column, int value, const QString& lineColumn = {});
};

enum class DeleteMode {
    Soft,       // `DeletedAt` := now: the row stays in the table and leaves the list
    Outright,   // orders and opening balances: the row is deleted
    None,       // the list deletes nothing (its Delete entries are hidden)
};

class ListWindow;

// What a module's list says about itself.
struct ListSettings {
    QString title;                  // the caption without its state marks
    QString filterMark = QStringLiteral(" (Filter)");   // added to the caption while filtered
    QStringList sql;                // the list query's lines
    int conditionLine = 3;          // numbered from 1
    int orderLine = 4;
    QString defaultCondition;       // the condition line without a filter
    QString softDelete;             // "I.DeletedAt IS NULL"; empty for lists without deleted rows
    QString updateTable;            // the table a delete changes ("APInv")
    QString keyField;               // the document's identifier ("APInvoiceID")
    int rowsShown = 12;             // grid rows at the first show; 0 keeps the designed size
    int clientWidthFixed = 4;       // the width rule's fixed part (see ScreenScale)
    int leadingColumns = -1;        // columns the client width covers; -1 = all
    QString filterDialog;           // instance names of the dialogs; empty = the list has none
    QString findDialog;
    bool hasEditor = true;
    bool hasPrint = false;
    bool hasPosting = false;
    bool hasOutstanding = false;    // mnuOutstanding, checked at start
    bool hasWorkSheets = false;     // mnuWorkSheets beside it: at most one of the two is checked
    // What that second view is called: its menu entry, its caption mark and its Ctrl key.
    QString workSheetsEntry = QStringLiteral("&Work Sheets");
    QString workSheetsMark = QStringLiteral("Work Sheets");
    Qt::Key workSheetsKey = Qt::Key_W;
    // The views' rows. Where they are set, a list without a view checked shows its live rows
    // ("WHERE " + softDelete, or every row); a list that leaves them empty says its state in
    // stateConditions() and unfilteredCondition().
    ListView outstandingView;
    ListView workSheetsView;
    // The printed list's title the view marks are added to ("Order Produksi (Outstanding)");
    // empty = the title. Without a view checked the printed list is titled as the window.
    QString viewReportTitle;
    DeleteMode deleteMode = DeleteMode::Soft;
    // The question Delete asks first, the current row's `deleteNumberField` for %1 ("Hapus
    // order %1 dan detailnya?"); empty = no question.
    QString deleteQuestion;
    QString deleteNumberField;
    // The editor of New and Edit and the posting dialog, made anew for each use, and the printed
    // list (after the default-printer check). Empty where the list has none or makes its own.
    std::function<std::unique_ptr<RecordEditor>(db::Database&)> editor;
    std::function<std::unique_ptr<PostingDialog>(db::Database&)> postingDialog;
    std::function<void(ListWindow&)> print;
    // What a posting dialog that returned OK is followed by before the list is re-read (the
    // journal posting offered, where the module's postings write vouchers).
    std::function<bool(db::Database&, QWidget* over)> afterPosting;
    // Export: the columns written and the proposed file name; no columns = no export entry.
    std::vector<ExportColumn> exportColumns;
    QString exportFileName;

    // The list query from its parts: `select` (the SELECT, FROM and join lines), the condition
    // line without a filter (also the default condition) and the order line; the line numbers
    // follow from them.
    void setQuery(const QStringList& select, const QString& condition, const QString& order);
    // The same for a table whose deleted rows are marked: the list shows the live rows ("WHERE
    // M.DeletedAt IS NULL" for `alias` M), a filter keeps that condition, Delete marks the row.
    void setLiveQuery(const QStringList& select, const QString& alias, const QString& order);
    // An Outstanding view of the live rows where `condition` holds ("Owing <> 0"), checked at
    // start: "(Owing <> 0)" within a filter, "WHERE Owing <> 0 AND I.DeletedAt IS NULL" as the
    // line the list opens with. After setLiveQuery.
    void setLiveOutstanding(const QString& condition);
    // An order list's views of the status `column`: Outstanding (2, checked at start, the line
    // the list opens with) and Work Sheets (1); see ListView::ofValue for `lineColumn`. After
    // setQuery.
    void setOrderViews(const QString& column, const QString& lineColumn = {});

private:
    void setOpeningCondition(const QString& line);
};

// The maker of a window of class `Window` for ListSettings::editor and ::postingDialog.
template <class Window> auto madeWith()
{
    return [](db::Database& db) { return std::make_unique<Window>(db); };
}

class ListWindow : public QMainWindow, public ModuleList {
    Q_OBJECT
public:
    ListWindow(db::Database& db, ListSettings settings, QWidget* parent = nullptr);
    ~ListWindow() override;

    const ListSettings& settings() const { return settings_; }
    db::Query& query() { return *query_; }
    const db::Query& query() const { return *query_; }
    QTableView* grid() const { return grid_; }
    DatasetModel* model() const { return model_; }
    int addColumn(const QString& field, const QString& caption, int width);
    // The same, the field shown in `displayFormat` ("dd mmm yy", "Yes;No", a number's format)
    // and, where given, aligned so.
    int addColumn(const QString& field, const QString& caption, int width, const QString& displayFormat,
                  Qt::Alignment alignment = {});

    // A sort entry of the "Urutkan" menu (or of a submenu of it); all entries form one radio
    // group. Choosing one replaces the order line when it differs.
    QAction* addSortEntry(const QString& name, const QString& caption, const QString& orderLine, bool checked = false,
                          QMenu* under = nullptr);
    QMenu* sortMenu() const { return mnuSort; }
    void sortBy(const QString& orderLine);

    // Ends the module's constructor: scales the columns (creation rule) and opens the query.
    void openList();

    // ---- ModuleList (the main menu's reopening)
    void FormShow() override;
    bool filterChecked() const override;
    void setFilterChecked(bool checked) override;
    bool hasOutstandingView() const override { return settings_.hasOutstanding; }
    bool outstandingChecked() const override;
    void setOutstandingChecked(bool checked) override;
    bool workSheetsChecked() const;
    void uncheckAlternateView() override;
    void reopenWithCondition(const QString& conditionLine) override;
    void rerunQuery() override;
    // What the buttons of other windows do before they position the list: its filter dialog
    // emptied (a failure ignored) and a filtered list re-opened unfiltered, else re-read.
    virtual void resetForOpener();

    // ---- filter
    // Applies a filter's conditions: none removes the filter mark and puts the unfiltered
    // line back; then the query re-opens and the show step sets the caption.
    void applyFilter(const FilterConditions& conditions);
    // "WHERE " + the conditions, the state conditions and the soft-delete condition joined by
    // " AND "; empty when there is none of them.
    QString buildCondition(const FilterConditions& conditions) const;
    QString caption() const;

    // Moves to the row with that key after re-reading the list (editors after a save); throws
    // what failed.
    void showRecord(const QVariant& key);
    // The same by a key of several fields ("A;B;C", one value each).
    void showRecord(const QString& fields, const QVariantList& values);
    QVariant currentKey() const;
    // The list is open and a row is current.
    bool hasRow() const;

    // The printed list's title for the views as they stand (see ListSettings::viewReportTitle).
    QString reportTitle() const;

    // The list query's statement and parameters as they stand, for the list report.
    QString listStatement() const { return query_->statementText(); }
    QVariantMap listParameters() const { return params_; }
    // A parameter of the list query that is the module's own (not a filter's).
    void setListParam(const QString& name, const QVariant& value);

    int intClientHeight() const;
    int intClientWidth() const;

public slots:
    void mnuNewClick();
    // A list whose rows are not opened by their key alone edits in its own way.
    virtual void mnuEditClick();
    void mnuDeleteClick();
    void mnuRefreshClick();
    void mnuFilterClick();
    void mnuFindClick();
    void mnuOutstandingClick();
    void mnuWorkSheetsClick();
    void mnuPrintClick();
    void mnuExportClick();
    void mnuPostClick();

protected:
    // Menu entries and buttons, by their given names (also their object names, by which tests
    // find them): the module adds to the menus and rewires or hides entries.
    QAction* mnuNew;
    QAction* mnuEdit;
    QAction* mnuDelete;
    QAction* mnuRefresh;
    QAction* mnuFilter;
    QAction* mnuFind;
    QAction* mnuOutstanding;
    QAction* mnuWorkSheets;
    QAction* mnuPrint;
    QAction* mnuExport;
    QAction* mnuPost;
    QAction* mnuExit;
    QMenu* mnuFunction;
    QMenu* mnuData;
    QMenu* mnuSort;
    QMenu* popupGrid;
    QWidget* panelButtons;
    QPushButton* btnNew;
    QPushButton* btnEdit;
    QPushButton* btnDelete;
    QPushButton* btnFilter;
    QPushButton* btnFind;

    // ---- what a module fills in
    // The editor for New and Edit, created anew for each use (it frees itself when closed).
    virtual std::unique_ptr<RecordEditor> createEditor();
    // Delete: asked first (the settings' question, or none), then the refusals (throw with the
    // message). Both run with the row current.
    virtual bool confirmDelete();
    virtual void checkDelete() {}
    // Deletes the current row as the delete mode says; a list whose rows are not rows of one
    // table writes its own statement.
    virtual void deleteRow();
    // After the row was deleted and the list re-read (lookups that must drop the row).
    virtual void afterDelete() {}
    // The list report, after the default-printer check (by default the settings' print).
    virtual void printList();
    // The posting dialog, created per use (nullptr when nothing can be posted).
    virtual std::unique_ptr<PostingDialog> createPostingDialog();
    // After a posting dialog returned OK: the settings' afterPosting where there is one, then
    // a refresh.
    virtual void afterPosting();
    // The key Edit opens the current row's editor with (RecordEditor::openRecord); empty
    // makes Edit act as New. By default the row's keyField, empty without a current row.
    virtual QVariantList editorKey() const;
    // Enter and a double click in the grid: the editor of the row where the list has one.
    // False when the list does nothing with them.
    virtual bool rowActivated();
    // Conditions of the list's own state (Outstanding), part of every filtered line: by default
    // the checked view's condition.
    virtual QStringList stateConditions() const;
    // The condition line without a filter, for the current state: by default the checked view's
    // line (see ListSettings::outstandingView), else the settings' default condition.
    virtual QString unfilteredCondition() const;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // A button of the button row for a command of the module's, after Find and the buttons
    // added before it.
    QPushButton* addCommandButton(const char* name, const QString& text, QAction* action);

    // Runs a handler's body, showing its failure (nothing for db::Abort).
    void guarded(const std::function<void()>& body);
    // Offers the posting dialog: shown only when it has documents; true when it returned OK.
    bool runPostingDialog(bool onlyWhenDocuments);

private:
    void buildWindow();
    void reopen(const QString& conditionLine);

    db::Database* db_;
    ListSettings settings_;
    std::unique_ptr<db::Query> query_;
    QTableView* grid_;
    DatasetModel* model_;
    QActionGroup* sortGroup_;
    GridRowsSizer* sizer_;
    int addedButtons_ = 0;      // buttons addCommandButton put after Find
    FilterConditions filter_;   // the filter in force (while mnuFilter is checked)
    QVariantMap params_;        // every parameter the list query was given
};

}  // namespace ui
