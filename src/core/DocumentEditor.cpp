/*
 * Builds document editors on ui::RecordEditor. It supplies settings with the document's failure
 * messages, a build order of header, lines and rules, and helpers that create and bind the
 * header's controls. After building, a HeaderFollower on the header dataset redraws through
 * showState. Failed checks refuse by focusing the offending control and throwing db::Abort or
 * calling ui::refuseAt.
 */
#include "core/DocumentEditor.h"

#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>

#include "core/CalendarForm.h"
#include "core/FelqUtils.h"
#include "core/TwoDigitYearBinder.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/WindowParts.h"

namespace core {

ui::EditorSettings documentEditorSettings(const QString& instanceName, const QString& table, const QString& keyField,
                                          const QString& listWindow, const QString& duplicate, const QString& failure,
                                          int rowsShown)
{
    ui::EditorSettings s = ui::tableEditorSettings(instanceName, table, keyField, listWindow, duplicate);
    // The failure text leads the changed-record message, separated by "\r", and is also kept as
    // the messages' prefix.
    s.messages.changed = failure + QStringLiteral("\rData telah diubah atau dihapus sejak data terakhir ditampilkan");
    s.messages.prefix = failure;
    s.rowsShown = rowsShown;
    return s;
}

// Forwards dataset notifications to one callback. With HeaderChanges::All, moving between records
// or a change of the dataset's state also triggers the callback; otherwise only resets and record
// changes do.
class DocumentEditor::HeaderFollower : public db::DatasetListener {
public:
    HeaderFollower(std::function<void()> show, HeaderChanges changes) : show_(std::move(show)), changes_(changes) {}

    void datasetReset(db::Dataset&) override { show_(); }
    void recordChanged(db::Dataset&, const db::Field*) override { show_(); }
    void currentChanged(db::Dataset&) override
    {
        if (changes_ == HeaderChanges::All) show_();
    }
    void stateChanged(db::Dataset&) override
    {
        if (changes_ == HeaderChanges::All) show_();
    }

private:
    std::function<void()> show_;
    HeaderChanges changes_;
};

DocumentEditor::~DocumentEditor()
{
    // The header dataset keeps only a raw pointer to the follower, so the follower is unregistered
    // before follower_ frees it.
    if (follower_) header().removeListener(follower_.get());
}

void DocumentEditor::buildEditor(const QString& title)
{
    setWindowTitle(title);
    buildHeader();
    buildLines();
    buildRules();
    followHeader([this] { showState(); });
}

void DocumentEditor::followHeader(std::function<void()> show, HeaderChanges changes)
{
    // The old follower is unregistered before being replaced, so the header never calls a freed
    // listener and only one follower is active at a time.
    if (follower_) header().removeListener(follower_.get());
    follower_ = std::make_shared<HeaderFollower>(std::move(show), changes);
    header().addListener(follower_.get());
}

ui::DateBinder* DocumentEditor::bindDate(ui::DateEdit* edit, const QString& field, const QString& caption)
{
    ui::DateBinder* binder = ui::RecordEditor::bindDate(edit, field);
    binder->pickDate = CalendarPicker(edit->lineEdit(), caption);
    return binder;
}

void DocumentEditor::bindPeriod(QLineEdit* periodEdit, QLineEdit* yearEdit, const QString& yearMessage)
{
    db::Query& h = header();
    // Both fields are declared required, and the period is limited to 1 to 12, before any control
    // is bound to them.
    h.declareField(QStringLiteral("GLYear")).setDisplayLabel(QStringLiteral("Year of Period")).setRequired(true);
    h.declareField(QStringLiteral("GLPeriod"))
        .setDisplayLabel(QStringLiteral("Period"))
        .setRange(1, 12)
        .setRequired(true);
    bindEdit(periodEdit, QStringLiteral("GLPeriod"));
    // An empty yearMessage falls back to the two-digit-year prompt. setFieldControl then ties
    // GLYear to yearEdit, since no bindEdit call does so.
    new TwoDigitYearBinder(yearEdit, h, QStringLiteral("GLYear"),
                           yearMessage.isEmpty() ? QStringLiteral("Periode tidak sesuai...\rMasukkan 2 digit tahun")
                                                 : yearMessage);
    setFieldControl(QStringLiteral("GLYear"), yearEdit);
}

QLineEdit* DocumentEditor::addNumberEdit(const char* name, int maxLength)
{
    auto* edit = ui::named(new QLineEdit(headerPanel()), name);
    edit->setMaxLength(maxLength);
    edit->setMaximumWidth(110);
    return edit;
}

ui::DateEdit* DocumentEditor::addDateEdit(const char* name)
{
    auto* edit = ui::named(new ui::DateEdit(headerPanel()), name);
    edit->setMinimumWidth(120);
    return edit;
}

void DocumentEditor::addPeriodEdits(QLineEdit*& periodEdit, QLineEdit*& yearEdit)
{
    periodEdit = ui::named(new QLineEdit(headerPanel()), "editGLPeriod");
    periodEdit->setMaxLength(2);
    periodEdit->setMaximumWidth(40);
    yearEdit = ui::named(new QLineEdit(headerPanel()), "editGLYear");
    yearEdit->setMaximumWidth(60);
}

QLabel* DocumentEditor::addPostedMark()
{
    auto* mark = ui::named(new QLabel(QStringLiteral("POSTED"), headerPanel()), "lblPosted");
    mark->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    mark->hide();
    return mark;
}

void DocumentEditor::confirmPeriod(const QString& message, QWidget* periodEdit)
{
    // OK lets the caller carry on. Cancel puts focus on the period edit and throws db::Abort to
    // stop the operation under way.
    if (ui::confirmOkCancel(QStringLiteral("Warning"), message, this)) return;
    ui::focusControl(periodEdit);
    throw db::Abort();
}

void DocumentEditor::showEvent(QShowEvent* event)
{
    // The header's controls exist by the first show.
    if (!enterAsTabInstalled_) {
        enterAsTabInstalled_ = true;
        InstallEnterAsTab(headerPanel());
    }
    ui::RecordEditor::showEvent(event);
}

void DocumentEditor::requireLineValue(db::Dataset& ds, const QString& field, int column, const QString& message)
{
    // When Cancel has focus, the check aborts instead of refusing, so leaving a line to press
    // Cancel shows no message.
    if (cancelHasFocus()) throw db::Abort();
    if (!ds.isNull(field)) return;
    // The grid moves to the empty cell's row and the given column before refusing, so the user
    // lands on the value to fill in. With no current row, the grid stays where it is.
    if (ds.currentRow() >= 0) linesGrid()->setCurrentIndex(linesModel()->index(ds.currentRow(), column));
    ui::refuseAt(linesGrid(), message);
}

}  // namespace core
