#pragma once
// The pick dialogs (accounts, customers, vendors, items, …): a modal search window over a
// table, created once by its instance name and kept. Typing in the search box finds the first
// row whose sort field begins with the typed text, and beeps when none does. The opener sets
// the sort order, AllowSuspended, PassedKey and the current identifier, places the dialog
// under the edit or grid cell that opened it, shows it, and reads the identifier on OK only.
//
// A module derives from it, calls setSource() and adds its grid columns, and exposes the
// identifier under its given name (GLAccountID, CustomerID, …).

#include <QDialog>
#include <QVariant>

#include "platform/db/Table.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace ui {

class DatasetModel;

class PickDialog : public QDialog {
    Q_OBJECT
public:
    explicit PickDialog(QWidget* parent = nullptr);

    // The rows to choose from, their identifier, and the code and name fields the dialog can
    // sort and search by. The table is the caller's (the data module's lookup table).
    void setSource(db::Table& table, const QString& keyField, const QString& codeField, const QString& nameField);
    db::Table* table() const { return table_; }
    DatasetModel* model() const { return model_; }
    int addColumn(const QString& field, const QString& caption, int width);

    // Sort and search by the code or the name.
    void sortByCode();
    void sortByName();
    const QString& searchField() const { return searchField_; }

    // A suspended row may be chosen only when this is set; the field that marks it.
    bool AllowSuspended = true;
    QString suspendedField = QStringLiteral("Suspended");
    // A character typed in the opener's edit: the search box starts with it.
    QChar PassedKey;

    // The identifier: set before showing (the row the dialog starts on), read back on OK.
    QVariant key() const { return key_; }
    void setKey(const QVariant& key) { key_ = key; }

    // Placement just under the opener: an edit, or a grid cell.
    void placeUnder(const QWidget* field);
    void placeUnderCell(const QTableView* grid, int row, int column);

    QLineEdit* editSearch;
    QTableView* grid;
    QPushButton* btnOK;
    QPushButton* btnCancel;

public slots:
    void btnOKClick();
    // Finds the first row that begins with the text; beeps when none does.
    void search(const QString& text);

protected:
    // The refusal of a suspended row (the module's message).
    virtual QString suspendedMessage(const db::Record& row) const;
    virtual void beep();

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sortBy(const QString& field);

    db::Table* table_ = nullptr;
    DatasetModel* model_ = nullptr;
    QString keyField_, codeField_, nameField_, searchField_;
    QVariant key_;
};

}  // namespace ui
