#pragma once
// The search field above a sorted list of company names, shared by the company picker and
// the register manager. A typed character completes the field to the first name that begins
// with the typed text (ignoring case), with the completed rest selected; a character that no
// name continues beeps and is dropped; Up and Down walk the list; a click on a name copies it.

#include <QObject>
#include <QStringList>

#include <functional>

class QLineEdit;
class QListWidget;

namespace core {

class CompanyListSearch : public QObject {
public:
    CompanyListSearch(QLineEdit* edit, QListWidget* list);

    // Fills the list with the names (sorted ignoring case) and selects `selected`, else the
    // first name; the field shows it. An empty list clears the field.
    void fill(const QStringList& names, const QString& selected = {});
    // Selects the row (-1: none) and shows its name in the field, all of it selected.
    void select(int row);
    int selectedRow() const;
    QString selectedName() const;   // empty when nothing is selected

    // Runs on every change of the selection.
    std::function<void()> onSelectionChanged;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int firstStartingWith(const QString& text) const;
    void setCurrent(int row);

    QLineEdit* edit_;
    QListWidget* list_;
};

}  // namespace core
