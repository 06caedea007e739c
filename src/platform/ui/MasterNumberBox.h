#pragma once
// The number box of a master chosen by number in a record editor (the vendor of a vendor
// item or of a document, an item): it always shows the number of the stored master; typing
// a printable character, Ctrl+Enter, F4 or a double click opens the master's pick dialog under
// the box (the character handed on to the dialog's search), and OK stores the chosen
// identifier. Entering the box (a click, Tab) opens nothing by itself.
// Esc and leaving the box put the stored master's number back; Delete empties the master.
// Enter in a filled box moves to `enterMovesTo` when one is set.

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

#include "platform/db/Dataset.h"

class QLineEdit;

namespace ui {

class RecordEditor;

class MasterNumberBox : public QObject, private db::DatasetListener {
    Q_OBJECT
public:
    MasterNumberBox(RecordEditor& editor, QLineEdit* edit, const QString& field);
    ~MasterNumberBox() override;

    QLineEdit* edit() const { return edit_; }
    const QString& field() const { return field_; }

    // The number shown for a stored identifier (empty for an unknown one).
    std::function<QString(const QVariant& id)> numberOf;
    // What the pick dialog is given when nothing is stored: counters start documents at 0,
    // so 0 is an identifier like any other.
    static constexpr qint64 NoId = -1;
    // The pick dialog: given the box, the stored identifier (NoId for none) and the typed
    // character (null for none), the chosen identifier or nothing on Cancel.
    std::function<std::optional<qint64>(QWidget* edit, qint64 currentId, QChar key)> pick;
    QPointer<QWidget> enterMovesTo;

    // Shows the stored master's number.
    void showNumber();
    void openPicker(QChar key = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void store(const QVariant& id);

    void datasetReset(db::Dataset&) override { showNumber(); }
    void currentChanged(db::Dataset&) override { showNumber(); }
    void recordChanged(db::Dataset&, const db::Field* f) override;
    void stateChanged(db::Dataset&) override { showNumber(); }
    void datasetDestroyed(db::Dataset&) override { header_ = nullptr; }

    RecordEditor& editor_;
    db::Dataset* header_;
    QLineEdit* edit_;
    QString field_;
    bool picking_ = false;
};

}  // namespace ui
