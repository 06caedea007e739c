#pragma once
// The account editor ("Perkiraan"): number, name, type, the retained-earnings mark (only for
// type 5 "Modal"), suspension and notes of one account of the chart.

#include "platform/ui/RecordEditor.h"

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;

namespace ledger {

// The account and code editors' frame: their pages fill the editor, Enter moves on, and the
// designed size follows the screen scale.
void finishAccountEditor(ui::RecordEditor& editor, QTabWidget* pages, int width, int height);
// The first row of both editors' data page: the number (code) box, where a duplicate sends
// the focus, with the suspension box beside it.
struct CodeRow {
    QLineEdit* edit;
    QCheckBox* suspended;
    QHBoxLayout* layout;
};
CodeRow accountCodeRow(ui::RecordEditor& editor, QWidget* page, const QString& editName, const QString& field);

}  // namespace ledger

class TfrmGLAccount : public ui::RecordEditor {
    Q_OBJECT
public:
    explicit TfrmGLAccount(db::Database& db);

    QTabWidget* PageControl1;
    QLineEdit* editGLAccount;
    QCheckBox* chkSuspended;
    QLineEdit* editAccountName;
    QGroupBox* rgAccountType;       // "Tipe Perkiraan": the types 1 to 5
    QRadioButton* rbAccountType[5];
    QCheckBox* chkRetainedEarnings;
    QPlainTextEdit* memoNotes;

    // The mark "Laba ditahan" follows the type: only type 5 offers it, and leaving type 5
    // while editing clears it.
    void AccountTypeChange();

protected:
    void headerBeforePost() override;
    void afterSave(bool inserted) override;
    void showEvent(QShowEvent* event) override;

private:
    void showTitle();

    QWidget* panelRetained_;   // disabled, it disables the mark whatever its binder says
};
