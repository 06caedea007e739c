#pragma once
// The record editor of the program's documents: the shared editor with what the core adds to
// it — dates through the shared calendar, Enter moving between the header's controls, and
// the period test of ledger documents acted on (refused, or confirmed by the user).

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Messages.h"
#include "platform/ui/RecordEditor.h"

class QLabel;
class QLineEdit;

namespace core {

// The settings of a document editor over one row of `table` (ui::tableEditorSettings): every
// save refusal leads with `failure` ("Tidak dapat menambah atau mengubah order..."), a row
// another user changed or deleted meanwhile says so after it; `rowsShown` grid lines at first.
ui::EditorSettings documentEditorSettings(const QString& instanceName, const QString& table, const QString& keyField,
                                          const QString& listWindow, const QString& duplicate, const QString& failure,
                                          int rowsShown);

class DocumentEditor : public ui::RecordEditor {
    Q_OBJECT
public:
    using ui::RecordEditor::RecordEditor;
    ~DocumentEditor() override;

    // A date field: typed through its mask, "+"/"-" a day on, and the calendar titled
    // `caption` (the field's name) from its button, Ctrl+Enter or a double click.
    ui::DateBinder* bindDate(ui::DateEdit* edit, const QString& field, const QString& caption);

    // The header's `GLPeriod` and `GLYear`: both required, the period from 1 to 12 (their
    // checks name them "Period" and "Year of Period"), the year typed as its last two digits;
    // a year outside 0 to 99 is refused with `yearMessage` (the window's own, when it has one).
    void bindPeriod(QLineEdit* periodEdit, QLineEdit* yearEdit, const QString& yearMessage = {});

    // The header's usual controls, made on the header panel under their object names (laid
    // out and bound by the editor): a document's number box of `maxLength` characters, a date
    // box, the period's two narrow boxes, and the red "POSTED" mark, hidden until shown.
    QLineEdit* addNumberEdit(const char* name, int maxLength = 10);
    ui::DateEdit* addDateEdit(const char* name);
    void addPeriodEdits(QLineEdit*& periodEdit, QLineEdit*& yearEdit);
    QLabel* addPostedMark();

    // The period test's verdict on the header (the decision is the company's period rule, with
    // Pass, Warn and Refuse and a message): a refusal is shown with the focus on the period
    // edit; a warning asks OK or Cancel (Cancel the default) and anything but OK focuses the
    // period edit and abandons the save silently. Called from headerBeforePost(); posted
    // documents never get there.
    template <class PeriodCheck> void PeriodTest(const PeriodCheck& check, QWidget* periodEdit)
    {
        using Verdict = decltype(check.verdict);
        if (check.verdict == Verdict::Refuse) ui::refuseAt(periodEdit, check.message);
        if (check.verdict == Verdict::Warn) confirmPeriod(check.message, periodEdit);
    }

protected:
    // Which changes of the header followHeader() answers: all of them (opened or refreshed,
    // moved, a value, the state), or the opening and the values only.
    enum class HeaderChanges { All, ResetAndValues };
    // Runs `show` on the header's changes from here until the editor goes: what the editor's
    // caption, marks and enabled controls follow.
    void followHeader(std::function<void()> show, HeaderChanges changes = HeaderChanges::All);

    // The one building order of a document editor, called from its constructor once its own
    // members are made: the title, the header's controls, the lines' grid, the rules between
    // them, then showState() following the header.
    void buildEditor(const QString& title);
    // The steps buildEditor() takes, each the editor's own.
    virtual void buildHeader() {}
    virtual void buildLines() {}
    virtual void buildRules() {}
    virtual void showState() {}

    // A line stored without its master (`field`, the item): leaving through "&Batal" drops it
    // without a word; otherwise the grid's `column` of the line gets the focus and `message`
    // refuses it. Called from lineBeforePost().
    void requireLineValue(db::Dataset& lines, const QString& field, int column, const QString& message);

    void showEvent(QShowEvent* event) override;

private:
    void confirmPeriod(const QString& message, QWidget* periodEdit);

    bool enterAsTabInstalled_ = false;
    class HeaderFollower;
    std::shared_ptr<HeaderFollower> follower_;  // shared: the inherited constructors need no complete type
};

}  // namespace core
