#pragma once
// The record editor every document kind is entered in: a header row and its lines, held in
// memory (db::DocumentBuffer) while the window is open and written together in one
// transaction by "&Simpan"; "&Batal" discards everything. A failed save keeps the window open
// with everything the user typed and tells why: a duplicate key of the header focuses the
// document-number edit with the kind's message, a row changed or deleted by another user
// gives the kind's changed message, any other engine failure the kind's prefix and the
// engine's text. Closing the window otherwise asks "Simpan perubahan data?" when there is
// something to keep. A posted document cannot be changed.
//
// Editors are created for each use, registered under their instance name (Lifetime Company, so
// a company switch asks them to close) and free themselves when closed.
//
// A module derives from it: its constructor hands the base an EditorSettings (the header
// query with its condition line matching no row, "WHERE 1=2", the key, the messages), as a
// list window is given its ListSettings, and adds the lines with addLines(); the module
// builds its header controls in headerPanel(), binds them with the bind…() helpers, places
// extra buttons or labels with addBottomControl() and adds its handler to the header's
// onNewRecord. The base's own controls are private; tests find them by object name ("btnOK",
// "btnCancel", "DBGrid1", "panelHeader", "panelBottom"). The base's own rules are the first
// handlers of the header's beforeEdit (a posted document refuses) and beforePost (UpdateNo
// raised) and of the lines' beforePost (line numbers); events only take more handlers, so a
// module's handler runs after them and can never drop them. The module's checks go into the
// named extension points headerBeforeEdit(), headerBeforePost() and lineBeforePost(), which
// the base's rules call.

#include <QModelIndex>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/db/DocumentBuffer.h"
#include "platform/db/Query.h"

class QAbstractItemModel;
class QAbstractItemView;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;

namespace ui {

class CheckBoxBinder;
class ComboBinder;
class DatasetModel;
class DateBinder;
class DateEdit;
class GridRowsSizer;
class LineCellDelegate;
class LineEditBinder;

// What a kind's failed save says.
struct SaveMessages {
    // -8 on the header (the document number is taken).
    QString duplicate = QStringLiteral("Nomor ini sudah ada.");
    // -4 or -6: another user changed or deleted the document.
    QString changed = QStringLiteral(
        "Tidak dapat menambah atau mengubah data...\rData telah diubah atau dihapus sejak terakhir ditampilkan.");
    // Put before the engine's text of any other failure.
    QString prefix = QStringLiteral("Tidak dapat menambah atau mengubah data...");
};

// What a module's editor says about itself.
struct EditorSettings {
    QString instanceName;    // "frmJV"
    QStringList headerSql;   // the header query's lines, its condition matching no row
    QString keyField;        // the row's identifier ("JVID"), or the columns of a key of several ("A;B;C")
    QString listWindow;      // the list repositioned after a save
    SaveMessages messages;
    int rowsShown = 0;         // grid rows at the first show; 0 keeps the designed size
    int firstLineColumn = 0;   // the column new lines start in
};

// The settings of an editor whose header is one row of `table` (the query "SELECT *",
// "FROM table", "WHERE 1=2"); an empty `duplicate` keeps the default message.
EditorSettings tableEditorSettings(const QString& instanceName, const QString& table, const QString& keyField,
                                   const QString& listWindow = {}, const QString& duplicate = {});

class RecordEditor;

// What the openers of a stored record do: the editor is shown on the record of `key` when it
// exists, else freed without a message (nullptr); a failure frees it and is thrown.
RecordEditor* showOnRecord(std::unique_ptr<RecordEditor> editor, const QVariant& key);

class RecordEditor : public QWidget {
    Q_OBJECT
public:
    RecordEditor(db::Database& db, EditorSettings settings, QWidget* parent = nullptr);
    ~RecordEditor() override;

    const EditorSettings& settings() const { return settings_; }

    db::Query& header() const { return *header_; }
    db::DocumentBuffer& buffer() const { return *buffer_; }
    const QString& keyField() const { return settings_.keyField; }
    // The header's values of the key fields, in their order.
    QVariantList keyValues() const;

    // Lines that follow the header through `links` ("JVID"); a line without `seqField` gets
    // NextDetailLineNo when it is stored. The first lines added are shown in linesGrid.
    db::Query& addLines(const QStringList& sql, const QString& links, const QString& seqField = {});
    db::Query* lines() const { return lines_.empty() ? nullptr : lines_.front().query.get(); }

    // ---- the opener's protocol
    // A new document: the header query opened (reading no row) and a row inserted.
    void openNew();
    // A stored document by its identifier; false when there is no such row.
    bool openRecord(const QVariant& key);
    // A stored row by the values of a key of several columns, one per key field, in order.
    bool openRecord(const QVariantList& keyValues);

    // "&Simpan" without closing: true when the document was written.
    bool save();
    // The header was inserted by this editor and not yet saved.
    bool isNewDocument() const { return newDocument_; }
    // A master editor's caption: `newCaption` while a new record has no name yet, else the name.
    QString captionFor(const QString& name, const QString& newCaption) const
    {
        return newDocument_ && name.isEmpty() ? newCaption : name;
    }
    // The header's `Posted`: a posted document is read-only.
    virtual bool isPosted() const;

    // ---- controls tied to header fields (their failures focus them)
    LineEditBinder* bindEdit(QLineEdit* edit, const QString& field);
    DateBinder* bindDate(DateEdit* edit, const QString& field);
    ComboBinder* bindCombo(QComboBox* combo, const QString& field, db::Dataset& lookup, const QString& keyField,
                           const QString& listField);
    CheckBoxBinder* bindCheck(QCheckBox* box, const QString& field);
    // The control a failure of `field` focuses.
    void setFieldControl(const QString& field, QWidget* control);
    QWidget* fieldControl(const QString& field) const;

    // The window's remembered size, restored by a double click on the bottom panel.
    int intClientHeight() const;
    int intClientWidth() const;

    // A grid of the module's own over a further line set of addLines() (a page of its own):
    // its cell editors' keys reach the editor's eventFilter as the lines grid's do, and leaving
    // it returns it to its first line and column.
    void addLinesGrid(QTableView* grid, db::Query& lines);

    // Moves into the lines grid at `column` of the current line, or of a new last line.
    void focusLines(int column, bool appendLine);

    // An edit of a value the document computes (a total, what is paid or owed): grey, out of the
    // Tab order, and typing into it shows `message` instead of changing it.
    void explainReadOnly(QLineEdit* edit, const QString& message);

    // Columns of the lines grid whose value is chosen in a pick dialog (an item, a vendor
    // item): a printable key typed into one of their cells, a double click or a click inside
    // one runs `pick` with the column and the typed character (none for the mouse), the clicked
    // cell made current first; Delete there empties the line's `field`.
    void setPickColumns(std::vector<int> columns, const QString& field,
                        std::function<void(int column, QChar typed)> pick);

    // The document-number edit, focused when the number is taken.
    void setDuplicateFocus(QWidget* control) { duplicateFocus_ = control; }
    // Where Shift+Tab leaves the grid's first cell for.
    void setLastHeaderEdit(QWidget* control) { lastHeaderEdit_ = control; }
    // "&Batal" has the focus: the user is leaving, so a control's own check is skipped.
    bool cancelHasFocus() const;

    int NextDetailLineNo = 1;

public slots:
    void btnOKClick();
    void btnCancelClick();
    void mnuNewClick();
    void mnuDeleteClick();

    // ---- the window's parts a module builds on
    // The panel the module lays its header controls out in.
    QWidget* headerPanel() const { return panelHeader_; }
    // Places a button or label at the left of the bottom row, before "&Simpan" and "&Batal";
    // the row takes it over.
    void addBottomControl(QWidget* control);
    // The header takes the room the window has beyond the bottom row (editors without lines).
    void stretchHeader();

protected:
    QTableView* linesGrid() const { return linesGrid_; }
    // Widens the window to the lines' columns (scaled), with room for the scroll bar and the
    // frame; never narrower than it is. Called at the end of an editor's constructor.
    void widenToLines();
    DatasetModel* linesModel() const { return linesModel_; }

    // ---- what a module fills in
    virtual void headerBeforeEdit() {}   // refusals before a stored header changes
    virtual void headerBeforePost() {}   // after UpdateNo: the period test, the kind's checks
    virtual void lineBeforePost(db::Dataset& /*lines*/) {}
    // Inside the save's transaction once the header and lines are written (posted documents
    // included): what the document writes beside itself. A throw rolls the whole save back
    // and is reported as a failure of the write.
    virtual void documentWritten() {}
    virtual void documentWriting() {}   // in the save's transaction, before the document is written
    virtual QString postedMessage() const { return {}; }   // shown when a posted document is touched
    // A new header could not be written because another user stored a row with the same key
    // meanwhile: an editor that takes the stored row over (re-reads it into edit mode and
    // tells the user) returns true, and the save ends there with the editor open on that row.
    virtual bool takeOverStoredRow() { return false; }
    // The lines grid: Delete in a cell (the line is put into edit first), a printable key
    // typed into a cell (true when the module took it, e.g. to open a pick dialog with it),
    // a double click on a cell (true when taken).
    virtual void lineDeleteKey(int column);
    virtual bool lineKeyTyped(int column, QChar key);
    virtual bool lineDoubleClick(int column);
    // A left click released inside a cell (the grid's edges are left for scrolling and
    // resizing): true when the module took it, e.g. to open a pick dialog under the cell.
    virtual bool lineClicked(const QModelIndex& cell);
    // Enter in the lines grid (after a cell's value was handed over): by default the next
    // column, and from the last column the first column of the next line (see nextLine).
    virtual void enterInGrid();
    // Moves to `column` of the next line, appending a line after the last one.
    void nextLine(int column);
    // After a save: by default the list window is re-read and moved to the document (by every
    // key field where the key has several).
    virtual void afterSave(bool inserted);

    // Each time the window is shown (not when restored): `show` runs (caption, buttons), then
    // `pages` turns to `page` and `control` takes the focus; each may be left out.
    void whenShown(std::function<void()> show, QTabWidget* pages = nullptr, QWidget* page = nullptr,
                   QWidget* control = nullptr);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class LineCellDelegate;
    struct Lines {
        std::unique_ptr<db::Query> query;
        QString seqField;
    };
    enum class SavePhase { Lines, Header, Write };

    void installHooks();
    void reportSaveFailure(const db::DbError& e, SavePhase phase, db::Dataset* failedLines);
    bool headerOwnsIndex(const std::string& indexName) const;
    void focusLineField(db::Dataset* lines, const QString& field);
    bool gridKey(QKeyEvent* key);
    // The lines grid holds no line yet and may take one.
    bool linesEmpty() const;
    void leftGrid(QTableView* grid, db::Query* lines);
    void startFocusWatch();
    // A cell's value handed over to its line (`handOver`); a refusal is shown once the cell's
    // editor is closed, and the cell is opened again with the refused text.
    void commitCell(QAbstractItemView* grid, QWidget* cell, QAbstractItemModel* model, const QModelIndex& index,
                    const std::function<void()>& handOver);
    void cellRefused(const std::exception& e);

    db::Database* db_;
    EditorSettings settings_;
    std::unique_ptr<db::Query> header_;
    std::vector<Lines> lines_;
    std::unique_ptr<db::DocumentBuffer> buffer_;
    std::map<QString, QPointer<QWidget>> controls_;   // by field name in lower case
    GridRowsSizer* sizer_;
    struct Shown {
        std::function<void()> show;
        QTabWidget* pages = nullptr;
        QWidget* page = nullptr;
        QWidget* control = nullptr;
    } shown_;
    qint64 readUpdateNo_ = 0;
    bool newDocument_ = false;
    bool closing_ = false;
    bool cellFailed_ = false;
    struct RefusedCell {
        bool committing = false;
        bool pending = false;  // its box is queued
        QString message;
    } refusedCell_;
    QWidget* duplicateFocus_ = nullptr;
    QWidget* lastHeaderEdit_ = nullptr;
    std::vector<std::pair<QPointer<QTableView>, db::Query*>> otherGrids_;
    std::map<QObject*, QString> readOnlyMessages_;
    struct PickColumns {
        std::vector<int> columns;
        QString field;
        std::function<void(int, QChar)> pick;
        bool has(int column) const { return std::find(columns.begin(), columns.end(), column) != columns.end(); }
    } pickColumns_;

    QWidget* panelHeader_;
    QTableView* linesGrid_;
    DatasetModel* linesModel_ = nullptr;
    QWidget* panelBottom_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
    QMenu* popupLines_;
    QAction* mnuNew_;      // "Tambah" (Ctrl+Insert)
    QAction* mnuDelete_;   // "Hapus" (Ctrl+Delete)
};

}  // namespace ui
