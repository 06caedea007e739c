#pragma once
// An account field of an editor (company default accounts, currency accounts, …): an edit for
// the account number, a lookup box listing the accounts' names, and a button that opens the
// chart of accounts at the account. The edit always shows the number of the record's account.
// Typing into it puts the record into edit; leaving it with a changed number looks the number
// up exactly among the data module's accounts: an unknown number keeps the focus there and is
// refused, an empty one clears the account. Esc in the edit puts the record's number back;
// Delete in the lookup box clears the account. F4 or a double click in the edit opens the
// account picker under it, when the editor plugged one in. Every account stored must exist
// and must not be marked deleted.

#include <QObject>

#include <functional>
#include <optional>

#include "platform/db/Dataset.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {
class ComboBinder;
class RecordEditor;
}

namespace core {

// How every account number box and account list box looks: the number box shows at least
// four digits, the list shows each account's number beside its name, 270 pixels wide.
void shapeAccountBoxes(QLineEdit* number, QComboBox* lookup, ui::ComboBinder* binder);

class AccountNumberField : public QObject, private db::DatasetListener {
    Q_OBJECT
public:
    // The three controls for `field` of the editor's header, in `parent`; their object names
    // are "ed", "cbo" and "btn" followed by `name`.
    AccountNumberField(ui::RecordEditor& editor, const QString& field, const QString& name, QWidget* parent);
    ~AccountNumberField() override;

    const QString& field() const { return field_; }
    // The record's account number (empty when it has none or the account is unknown).
    QString storedNumber() const;

    QLineEdit* edit;
    QComboBox* lookup;
    QPushButton* button;

    // The picker: gets the edit and the current account (0 for none), returns the choice or
    // nothing on Cancel.
    std::function<std::optional<int>(QWidget* edit, int currentAccountId)> pick;
    // The chart of accounts, positioned at the account when there is one.
    std::function<void(std::optional<qint64> accountId)> openChart;

    // Leaving the edit: see above. Throws InputError for an unknown number.
    void numberEntered();
    // At a save: a number still in the edit is handed over as on leaving it, and a stored
    // account that is no longer a live account is refused with the unknown number's message.
    // Throws InputError for the edit.
    void checkBeforeSave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNumber();
    void store(const QVariant& accountId);
    void pickAccount();

    void datasetReset(db::Dataset&) override { showNumber(); }
    void currentChanged(db::Dataset&) override { showNumber(); }
    void recordChanged(db::Dataset&, const db::Field* f) override;
    void stateChanged(db::Dataset&) override { showNumber(); }
    void datasetDestroyed(db::Dataset&) override { header_ = nullptr; }

    ui::RecordEditor& editor_;
    db::Dataset* header_;
    QString field_;
    bool startingEdit_ = false;  // the record goes into edit under the typed text
};

}  // namespace core
