#pragma once
// Controls tied to a field of a dataset. A binder shows the current record's value, puts
// the dataset into edit when the user starts changing it (a refusal, such as a posted
// document, is shown and the value put back) and hands the typed value over when the
// control is left, Enter is pressed or the dataset posts. A binder belongs to its widget
// and ends with it.

#include <QObject>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/db/Dataset.h"
#include "platform/ui/Messages.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace ui {

class DatasetModel;

class FieldBinder : public QObject, protected db::DatasetListener {
    Q_OBJECT
public:
    FieldBinder(db::Dataset& ds, const QString& field, QWidget* widget);
    ~FieldBinder() override;

    db::Dataset* dataset() const { return ds_; }
    const QString& fieldName() const { return field_; }
    // Shows the stored value again.
    void refresh() { showValue(); }

    // What a refused change does; by default an error box through the Prompter.
    std::function<void(const std::exception&)> onError;

protected:
    virtual void showValue() = 0;
    // Hands over what the user typed (throws when the dataset refuses it).
    virtual void writeValue() {}
    db::Field* field() const;
    bool canEdit() const;
    // Puts the dataset into edit; false (after telling the user) when it refuses.
    bool beginChange();
    // Stores a value chosen in the control; false (after telling the user) when refused.
    bool store(const QVariant& value);
    void report(const std::exception& e);

    void datasetReset(db::Dataset&) override { showValue(); }
    void currentChanged(db::Dataset&) override { showValue(); }
    void recordChanged(db::Dataset&, const db::Field* f) override;
    void stateChanged(db::Dataset&) override { showValue(); }
    void updateRecord(db::Dataset&) override { writeValue(); }
    void datasetDestroyed(db::Dataset&) override;

    db::Dataset* ds_;
    QString field_;
    QWidget* widget_;
    bool changing_ = false;   // the binder itself is starting an edit: no re-show
};

// A line edit: the display text while not focused, the edit text (with the field's mask)
// while focused, the field's size as the longest text.
class LineEditBinder : public FieldBinder {
    Q_OBJECT
public:
    LineEditBinder(QLineEdit* edit, db::Dataset& ds, const QString& field);

protected:
    void showValue() override;
    void writeValue() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The mask while focused: the field's, else the binder's default.
    QString effectiveMask() const;
    void leave();

    QLineEdit* edit_;
    QString defaultMask_;
    bool dirty_ = false;
};

// A date typed through the mask "!99/99/00;1;_" (unless the field has its own) and read by
// the installed date parser; "+" and "-" move the date a day (from today when empty);
// Ctrl+Enter, a double click or the button opens the calendar through `pickDate`.
class DateBinder : public LineEditBinder {
    Q_OBJECT
public:
    DateBinder(QLineEdit* edit, QAbstractButton* button, db::Dataset& ds, const QString& field);

    // The calendar: given the date to start from, the chosen date or nothing when cancelled.
    std::function<std::optional<QDate>(QDate)> pickDate;
    // The calendar from Ctrl+Enter or a double click in the box, where it differs from the
    // button's (its caption); empty: `pickDate`.
    std::function<std::optional<QDate>(QDate)> pickDateInBox;

    void stepDays(int days);
    void openCalendar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openCalendarWith(const std::function<std::optional<QDate>(QDate)>& picker);
    QAbstractButton* button_;
};

// The keys and clicks every date box shares: "+" and "-" call `stepDays` with 1 or -1,
// Ctrl+Enter and a double click call `openCalendar`. True when the event was one of them.
bool handleDateBoxEvent(const QEvent* event, const std::function<void(int)>& stepDays,
                        const std::function<void()>& openCalendar);

// A line edit with the calendar button beside it, for a DateBinder.
class DateEdit : public QWidget {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    QLineEdit* lineEdit() const { return edit_; }
    QToolButton* button() const { return button_; }

private:
    QLineEdit* edit_;
    QToolButton* button_;
};

// A combo box that stores a key: from a lookup dataset (its rows' `listField` shown, their
// `keyField` stored) or from fixed items. Delete empties the field.
class ComboBinder : public FieldBinder {
    Q_OBJECT
public:
    ComboBinder(QComboBox* combo, db::Dataset& ds, const QString& field, db::Dataset& lookup, const QString& keyField,
                const QString& listField);
    ComboBinder(QComboBox* combo, db::Dataset& ds, const QString& field,
                std::vector<std::pair<QString, QVariant>> items);

    // The drop-down list shows the lookup's `field` in a column of its own beside the list
    // field (the box itself keeps showing the list field).
    void addListColumn(const QString& field);

protected:
    void showValue() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectCombo();
    QVariant keyAt(int index) const;

    QComboBox* combo_;
    QString keyField_;
    DatasetModel* model_ = nullptr;
    std::vector<std::pair<QString, QVariant>> items_;
};

// A check box on a boolean field; an empty value shows unchecked.
class CheckBoxBinder : public FieldBinder {
    Q_OBJECT
public:
    CheckBoxBinder(QCheckBox* box, db::Dataset& ds, const QString& field);

protected:
    void showValue() override;

private:
    QCheckBox* box_;
};

}  // namespace ui
