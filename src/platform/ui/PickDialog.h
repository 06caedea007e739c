#pragma once
// The pick dialogs (accounts, customers, vendors, items, …): a modal search window over a
// table, created once by its instance name and kept. Typing a character in a search box sorts
// the table by that box's field and looks the box's text followed by the character up as the
// beginning of that field: a found row becomes current and the character goes into the box; when
// none is found the dialog beeps and drops the character. The opener sets the sort order,
// AllowSuspended, PassedKey and the current identifier, places the dialog under the edit or
// grid cell that opened it, shows it, and reads the identifier on OK only.
//
// A fast typist's or a barcode scanner's keys after the one that opens a picker are still
// queued for the opener's window when the picker shows, more keep going there until the window
// manager gives the picker the keyboard, and Qt drops the keys of a window a modal dialog
// blocks. Every key typed from the moment the picker is opened until its search box has the
// focus reaches the search box, in order, after the key it was handed: an opener that opens
// pickers from keys holds a TypedAhead while it handles a key, so that the picker first takes
// the keys already queued, and while the picker waits for the keyboard it takes the keys the
// window system sends elsewhere (BlockedWindowKeys). Enter, Tab and the other keys that act do
// so after the text typed before them; keys typed after the picker closed go back to the opener.
//
// A module derives from it, calls setSource() and adds its grid columns, and exposes the
// identifier under its given name (GLAccountID, CustomerID, …). A dialog with one search box
// searches the field it is sorted by; a dialog with a box per field adds them itself.

#include <QDialog>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <vector>

#include "platform/db/Table.h"
#include "platform/ui/BlockedWindowKeys.h"

class QComboBox;
class QHBoxLayout;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ui {

class DatasetModel;

class PickDialog : public QDialog {
    Q_OBJECT
public:
    enum class SearchBoxes {
        One,   // editSearch, over the field the table is sorted by, without regard to case
        Own,   // the module adds a box per field with addSearchBox (editSearch stays null)
    };
    explicit PickDialog(QWidget* parent = nullptr, SearchBoxes boxes = SearchBoxes::One);

    // Held by an opener while it handles `key` (see above). Only a key from the window system
    // can have others queued behind it: a key the program sends itself takes nothing along.
    class TypedAhead {
    public:
        explicit TypedAhead(const QKeyEvent& key);
        ~TypedAhead();
        TypedAhead(const TypedAhead&) = delete;
        TypedAhead& operator=(const TypedAhead&) = delete;

    private:
        friend class PickDialog;
        bool queued_;   // keys may wait behind this one (taken once, by the first picker)
        TypedAhead* outer_;
    };

    // Shown modally; first takes the keys queued behind the key that opened it.
    int exec() override;

    // The rows to choose from, their identifier, and the code and name fields the dialog can
    // sort and search by. The table is the dialog's own or the data module's lookup table;
    // setting another table moves the grid to it.
    void setSource(db::Table& table, const QString& keyField, const QString& codeField, const QString& nameField);
    db::Table* table() const { return table_; }
    DatasetModel* model() const { return model_; }
    int addColumn(const QString& field, const QString& caption, int width);

    // A search box over `field`, placed in the search row; `order` is the schema index that
    // sorts by the field (its case rule included), or empty to sort by the field itself.
    QLineEdit* addSearchBox(const QString& objectName, const QString& field, bool caseInsensitive,
                            const QString& order = {});
    QHBoxLayout* searchRow;
    // A filter combo at the end of the search row (width before scaling): entering it empties
    // the search boxes, Delete in it runs `clearFilter`.
    QComboBox* addFilterCombo(const QString& objectName, int width, std::function<void()> clearFilter);
    // Empties every search box except `keep`.
    void clearSearchBoxes(const QLineEdit* keep = nullptr);

    // Sort and search by the code or the name (only when the order differs: a new order
    // re-reads the table).
    void sortByCode();
    void sortByName();
    const QString& searchField() const { return searchField_; }

    // A suspended row may be chosen only when this is set; the field that marks it.
    bool AllowSuspended = true;
    QString suspendedField = QStringLiteral("Suspended");
    // The list shows rows marked deleted too (documents keep pointing at them), but OK never
    // chooses one; the field that marks them.
    QString deletedField = QStringLiteral("DeletedAt");
    // A character typed in the opener's edit: at the show it is typed into the search box
    // that has the focus. Handed on once.
    QChar PassedKey;

    // The identifier: set before showing (the row the dialog starts on; the first row when it
    // is not there), read back on OK.
    QVariant key() const { return key_; }
    void setKey(const QVariant& key);
    // The identifier of the current row (invalid when there is none).
    QVariant currentKey() const;

    // The OK and Cancel buttons out of sight and out of the Tab order; Enter and Esc still
    // work them.
    void hideButtons();

    // Sizes the dialog to its grid, as the pickers are laid out: the columns scaled by the
    // screen factor, each search box (in the order added) as wide as its column with gaps of
    // 2 scaled pixels, the grid `rows` rows high plus 13 and 2 pixels below the boxes, the
    // dialog as wide as the columns (see ScreenScale::listClientWidth) and ending at the grid.
    void fitToColumns(int rows);

    // Placement just under the opener: an edit, or a grid cell. The opener gets the focus
    // back when the dialog closes, so the next key goes where the user was typing.
    void placeUnder(const QWidget* field);
    void placeUnderCell(const QTableView* grid, int row, int column);

    QLineEdit* editSearch = nullptr;
    QTableView* grid;
    QPushButton* btnOK;
    QPushButton* btnCancel;

signals:
    // A typed character found no row (after the beep).
    void nothingFound();

public slots:
    // OK, Enter: refuses a suspended row (unless allowed) and a deleted one, else closes
    // with the current row's identifier (or none, see choosesRow).
    void btnOKClick();

protected:
    // The refusals of a suspended and of a deleted row (the module's messages).
    virtual QString suspendedMessage(const db::Record& row) const;
    virtual QString deletedMessage(const db::Record& row) const;
    // False when OK stands for "none of the rows" (the identifier read back is then empty).
    virtual bool choosesRow() const { return true; }
    virtual void beep();
    // A search found a row and the character went into the box.
    virtual void searchFound() {}
    // The box that takes the focus when the dialog is shown: the one over the sort field.
    virtual QLineEdit* firstSearchBox() const;
    // Moves to the row of `key`, the first row when it is not there (the table is open).
    void locateKey(const QVariant& key);

    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> opener_;
    struct SearchBox {
        QLineEdit* edit;
        QString field;   // empty: the field the table is sorted by
        bool caseInsensitive;
        QString order;
    };
    void sortBy(const QString& field);
    // A character typed into a search box: the lookup described above.
    void typeInto(const SearchBox& box, const QString& character);
    // A key typed before the search box had the focus: typed into it after those before it.
    void takeTypedKey(const TypedKey& key);
    // The keys taken so far, typed into the dialog's focused box in order. Until the dialog's
    // own loop runs (at the show), a key that acts waits for it: it may close the dialog.
    void typeTakenKeys();
    void typeTakenKeysLater();
    // The keys left when the dialog closed go to the opener, which has the focus again.
    void handBackTakenKeys();
    class KeyCatcher;
    std::vector<TypedKey> typedAhead_;
    bool inLoop_ = false;         // the dialog's own loop runs
    bool typingQueued_ = false;   // typeTakenKeys is queued
    const SearchBox* boxOf(const QObject* watched) const;

    db::Table* table_ = nullptr;
    DatasetModel* model_ = nullptr;
    QString keyField_, codeField_, nameField_, searchField_;
    QString sortOrder_;   // the index or field the table is sorted by now
    QVariant key_;
    bool keyPending_ = false;   // set while the table was closed: applied when it opens
    bool buttonsHidden_ = false;
    std::vector<SearchBox> boxes_;
    QComboBox* filterCombo_ = nullptr;
    std::function<void()> clearFilter_;
};

}  // namespace ui
