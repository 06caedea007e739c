#include "platform/ui/RecordEditor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/db/Diagnostics.h"
#include "platform/db/Schema.h"
#include "platform/services/Prompter.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ListWindow.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PickDialog.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/WindowSizing.h"

namespace ui {

// Lets the editor see the keys typed into a cell's editor (Enter moves on after the value is
// handed over) and hands a cell's value over through the editor, which takes care of a refusal.
class LineCellDelegate : public QStyledItemDelegate {
public:
    LineCellDelegate(RecordEditor* editor, QObject* parent) : QStyledItemDelegate(parent), editor_(editor) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* cell = QStyledItemDelegate::createEditor(parent, option, index);
        if (cell) cell->installEventFilter(editor_);
        return cell;
    }
    void setModelData(QWidget* cell, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        editor_->commitCell(qobject_cast<QAbstractItemView*>(parent()), cell, model, index,
                            [&] { QStyledItemDelegate::setModelData(cell, model, index); });
    }

private:
    RecordEditor* editor_;
};

namespace {

bool isEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

Qt::KeyboardModifiers modifiersOf(const QKeyEvent* key) { return key->modifiers() & ~Qt::KeypadModifier; }

// The current line is the last one of a document that may change.
bool onLastLine(const RecordEditor& editor)
{
    const db::Query* ds = editor.lines();
    return ds && ds->isActive() && !editor.isPosted() && ds->currentRow() >= 0 &&
           ds->currentRow() + 1 == ds->recordCount();
}

// The current line was just added and nothing has been typed into it: Down and Insert leave it
// the last line rather than add another.
bool untouchedNewLine(const RecordEditor& editor)
{
    const db::Query* ds = editor.lines();
    return ds && ds->state() == db::DatasetState::Insert && !ds->modified();
}

}  // namespace

EditorSettings tableEditorSettings(const QString& instanceName, const QString& table, const QString& keyField,
                                   const QString& listWindow, const QString& duplicate)
{
    EditorSettings s;
    s.instanceName = instanceName;
    s.headerSql = {QStringLiteral("SELECT *"), QStringLiteral("FROM ") + table, QStringLiteral("WHERE 1=2")};
    s.keyField = keyField;
    s.listWindow = listWindow;
    if (!duplicate.isEmpty()) s.messages.duplicate = duplicate;
    return s;
}

RecordEditor* showOnRecord(std::unique_ptr<RecordEditor> editor, const QVariant& key)
{
    if (!editor->openRecord(key)) return nullptr;
    RecordEditor* shown = editor.release();  // frees itself when closed
    shown->show();
    return shown;
}

RecordEditor::RecordEditor(db::Database& db, EditorSettings settings, QWidget* parent)
    : QWidget(parent, Qt::Window),
      db_(&db),
      settings_(std::move(settings)),
      header_(std::make_unique<db::Query>(db, settings_.headerSql))
{
    setAttribute(Qt::WA_DeleteOnClose);
    buffer_ = std::make_unique<db::DocumentBuffer>(*header_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    panelHeader_ = new QWidget(this);
    panelHeader_->setObjectName(QStringLiteral("panelHeader"));
    layout->addWidget(panelHeader_);

    linesGrid_ = new QTableView(this);
    linesGrid_->setObjectName(QStringLiteral("DBGrid1"));
    linesGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    linesGrid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    linesGrid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    linesGrid_->setTabKeyNavigation(true);
    linesGrid_->verticalHeader()->hide();
    setCompactRows(linesGrid_);
    linesGrid_->setItemDelegate(new LineCellDelegate(this, linesGrid_));
    linesGrid_->setContextMenuPolicy(Qt::CustomContextMenu);
    linesGrid_->installEventFilter(this);
    linesGrid_->viewport()->installEventFilter(this);
    linesGrid_->hide();
    layout->addWidget(linesGrid_, 1);

    panelBottom_ = new QWidget(this);
    panelBottom_->setObjectName(QStringLiteral("panelBottom"));
    auto* bottom = new QHBoxLayout(panelBottom_);
    bottom->setContentsMargins(6, 4, 6, 4);
    bottom->addStretch(1);
    btnOK_ = new QPushButton(QStringLiteral("&Simpan"), panelBottom_);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnCancel_ = new QPushButton(QStringLiteral("&Batal"), panelBottom_);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    bottom->addWidget(btnOK_);
    bottom->addWidget(btnCancel_);
    layout->addWidget(panelBottom_);
    connect(btnOK_, &QPushButton::clicked, this, &RecordEditor::btnOKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &RecordEditor::btnCancelClick);

    popupLines_ = new QMenu(this);
    popupLines_->setObjectName(QStringLiteral("popupLines"));
    mnuNew_ = popupLines_->addAction(QStringLiteral("Tambah"));
    mnuNew_->setObjectName(QStringLiteral("mnuNew"));
    mnuNew_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    mnuDelete_ = popupLines_->addAction(QStringLiteral("Hapus"));
    mnuDelete_->setObjectName(QStringLiteral("mnuDelete"));
    mnuDelete_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // The keys work through the grid itself; the menu only shows them.
    for (QAction* a : {mnuNew_, mnuDelete_}) a->setShortcutContext(Qt::WidgetShortcut);
    connect(mnuNew_, &QAction::triggered, this, &RecordEditor::mnuNewClick);
    connect(mnuDelete_, &QAction::triggered, this, &RecordEditor::mnuDeleteClick);
    connect(linesGrid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (!isPosted()) popupLines_->popup(linesGrid_->viewport()->mapToGlobal(at));
    });

    sizer_ = new GridRowsSizer(this, linesGrid_, 0, panelBottom_);
    if (settings_.rowsShown > 0) sizer_->setRows(settings_.rowsShown);
    installHooks();
    startFocusWatch();
    WindowRegistry::instance().add(this, settings_.instanceName, Lifetime::Company);
}

RecordEditor::~RecordEditor() { quietForTeardown(this); }

void RecordEditor::installHooks()
{
    header_->beforeEdit += [this](db::Dataset&) {
        if (isPosted()) {
            const QString message = postedMessage();
            if (!message.isEmpty()) showInformation(message, this);
            throw db::Abort();
        }
        headerBeforeEdit();
    };
    header_->beforePost += [this](db::Dataset& ds) {
        if (isPosted()) return;
        // Every save raises UpdateNo by one from the number read.
        if (ds.findField(QStringLiteral("UpdateNo"))) ds.setValue(QStringLiteral("UpdateNo"), readUpdateNo_ + 1);
        headerBeforePost();
    };
    buffer_->insideSave += [this](db::Dataset&) { documentWritten(); };
    buffer_->beforeWrite += [this](db::Dataset&) { documentWriting(); };
}

db::Query& RecordEditor::addLines(const QStringList& sql, const QString& links, const QString& seqField)
{
    Lines l{std::make_unique<db::Query>(*db_, sql), seqField};
    db::Query& q = *l.query;
    q.setMaster(header_.get(), links);
    buffer_->addLines(q);
    q.beforePost += [this, seqField](db::Dataset& ds) {
        if (!seqField.isEmpty() && ds.isNull(seqField)) ds.setValue(seqField, NextDetailLineNo++);
        lineBeforePost(ds);
    };
    if (lines_.empty()) {
        linesModel_ = new DatasetModel(q, this);
        linesModel_->onError = [this](const std::exception& e) { cellRefused(e); };
        linesModel_->attachView(linesGrid_);
        linesGrid_->show();
    }
    lines_.push_back(std::move(l));
    return q;
}

bool RecordEditor::isPosted() const
{
    return header_->isActive() && header_->findField(QStringLiteral("Posted")) &&
           header_->asBool(QStringLiteral("Posted"));
}

// ---------------------------------------------------------------------------------------
// Opening

void RecordEditor::openNew()
{
    header_->open();
    for (Lines& l : lines_) l.query->open();
    NextDetailLineNo = 1;
    readUpdateNo_ = 0;
    newDocument_ = true;
    header_->append();
}

bool RecordEditor::openRecord(const QVariant& key) { return openRecord(QVariantList{key}); }

bool RecordEditor::openRecord(const QVariantList& keyValues)
{
    const QStringList fields = settings_.keyField.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (fields.size() != keyValues.size())
        throw diag::ProgramError("openRecord: " + std::to_string(keyValues.size()) + " values for the key " +
                                 settings_.keyField.toStdString());
    // The names are the editor's own; the values are bound.
    QStringList conditions;
    header_->close();
    for (int i = 0; i < fields.size(); ++i) {
        const QString param = QStringLiteral("EditorKey%1").arg(i);
        conditions << QStringLiteral("%1 = :%2").arg(fields[i], param);
        header_->setParam(param, keyValues[i]);
    }
    header_->setCondition(QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND ")));
    header_->open();
    if (header_->isEmpty()) return false;
    for (Lines& l : lines_) l.query->open();
    readUpdateNo_ = header_->findField(QStringLiteral("UpdateNo")) ? header_->asInt(QStringLiteral("UpdateNo")) : 0;
    newDocument_ = false;
    // The next line number follows the greatest stored one.
    NextDetailLineNo = 1;
    if (!lines_.empty() && !lines_.front().seqField.isEmpty()) {
        const db::Query& q = *lines_.front().query;
        for (int row = 0; row < q.recordCount(); ++row)
            NextDetailLineNo = std::max<qint64>(NextDetailLineNo, q.record(row).asInt(lines_.front().seqField) + 1);
    }
    return true;
}

QVariantList RecordEditor::keyValues() const
{
    QVariantList values;
    for (const QString& f : settings_.keyField.split(QLatin1Char(';'), Qt::SkipEmptyParts)) values << header_->value(f);
    return values;
}

// ---------------------------------------------------------------------------------------
// Binding

LineEditBinder* RecordEditor::bindEdit(QLineEdit* edit, const QString& field)
{
    setFieldControl(field, edit);
    return new LineEditBinder(edit, *header_, field);
}

DateBinder* RecordEditor::bindDate(DateEdit* edit, const QString& field)
{
    setFieldControl(field, edit->lineEdit());
    return new DateBinder(edit->lineEdit(), edit->button(), *header_, field);
}

ComboBinder* RecordEditor::bindCombo(QComboBox* combo, const QString& field, db::Dataset& lookup,
                                     const QString& keyField, const QString& listField)
{
    setFieldControl(field, combo);
    return new ComboBinder(combo, *header_, field, lookup, keyField, listField);
}

CheckBoxBinder* RecordEditor::bindCheck(QCheckBox* box, const QString& field)
{
    setFieldControl(field, box);
    return new CheckBoxBinder(box, *header_, field);
}

void RecordEditor::setFieldControl(const QString& field, QWidget* control) { controls_[field.toLower()] = control; }

QWidget* RecordEditor::fieldControl(const QString& field) const
{
    const auto it = controls_.find(field.toLower());
    return it == controls_.end() ? nullptr : it->second.data();
}

void RecordEditor::addBottomControl(QWidget* control)
{
    static_cast<QBoxLayout*>(panelBottom_->layout())->insertWidget(0, control);
}

void RecordEditor::stretchHeader() { static_cast<QBoxLayout*>(layout())->setStretchFactor(panelHeader_, 1); }

bool RecordEditor::cancelHasFocus() const { return btnCancel_->hasFocus(); }

int RecordEditor::intClientHeight() const { return sizer_->intClientHeight; }
int RecordEditor::intClientWidth() const { return sizer_->intClientWidth; }

// ---------------------------------------------------------------------------------------
// Saving

bool RecordEditor::save()
{
    // A cell still open for typing (saved by a key, so the focus never left it) hands its
    // value over first, as leaving it would.
    std::vector<QTableView*> grids{linesGrid_};
    for (const auto& other : otherGrids_) grids.push_back(other.first);
    for (QTableView* grid : grids) {
        const QModelIndex at = grid ? grid->currentIndex() : QModelIndex();
        if (QWidget* cell = at.isValid() ? grid->indexWidget(at) : nullptr) emit grid->itemDelegate()->commitData(cell);
    }
    // A cell's refused value is shown first (its box is on its way).
    if (refusedCell_.pending) return false;
    SavePhase phase = SavePhase::Lines;
    db::Dataset* failedLines = nullptr;
    const bool inserted = newDocument_;
    try {
        // What is still being typed is handed over first: the lines, so that the header's
        // rules see every line, then the header; then everything is written at once.
        for (Lines& l : lines_) {
            failedLines = l.query.get();
            l.query->checkBrowseMode();
        }
        failedLines = nullptr;
        phase = SavePhase::Header;
        if (header_->isEditing()) header_->post();
        phase = SavePhase::Write;
        buffer_->save();
    } catch (const db::Abort&) {
        return false;
    } catch (const db::DbError& e) {
        if (phase == SavePhase::Write && inserted && e.kind() == db::DbErrorKind::Duplicate &&
            headerOwnsIndex(e.indexName()) && takeOverStoredRow()) {
            newDocument_ = false;
            readUpdateNo_ =
                header_->findField(QStringLiteral("UpdateNo")) ? header_->asInt(QStringLiteral("UpdateNo")) : 0;
            return false;
        }
        reportSaveFailure(e, phase, failedLines);
        return false;
    } catch (const std::exception& e) {
        if (failedLines) focusLineField(failedLines, {});
        reportError(e, this);
        return false;
    }
    newDocument_ = false;
    if (header_->findField(QStringLiteral("UpdateNo"))) readUpdateNo_ = header_->asInt(QStringLiteral("UpdateNo"));
    try {
        afterSave(inserted);
    } catch (...) {
        // Repositioning the list is a courtesy; the document is saved.
        ZUVO_LOG_SWALLOWED("after a save");
    }
    return true;
}

bool RecordEditor::headerOwnsIndex(const std::string& indexName) const
{
    const db::Schema* schema = db_->schema();
    const db::TableDef* t = schema ? schema->table(header_->updateTable().toStdString()) : nullptr;
    if (!t) return true;
    for (const db::IndexDef& ix : t->indexes)
        if (ix.name == indexName) return true;
    return false;
}

void RecordEditor::reportSaveFailure(const db::DbError& e, SavePhase phase, db::Dataset* failedLines)
{
    const QString engine = QString::fromStdString(e.what());
    const bool ownCheck = e.kind() == db::DbErrorKind::Required || e.kind() == db::DbErrorKind::TooLong;
    QString text;
    if (phase == SavePhase::Lines) {
        // A line's own checks: the data layer's message as it stands.
        focusLineField(failedLines, QString::fromStdString(e.columnName()));
        text = ownCheck ? engine : settings_.messages.prefix + QStringLiteral("\r\r") + engine;
    } else if (phase == SavePhase::Header) {
        focusControl(fieldControl(QString::fromStdString(e.columnName())));
        text = ownCheck ? engine : settings_.messages.prefix + QLatin1Char('\r') + engine;
    } else if (e.kind() == db::DbErrorKind::Duplicate) {
        if (headerOwnsIndex(e.indexName())) {
            focusControl(duplicateFocus_);
            text = settings_.messages.duplicate;
        } else {
            focusLineField(lines(), {});
            text = settings_.messages.prefix + QStringLiteral("\r\r") + engine;
        }
    } else if (e.kind() == db::DbErrorKind::Changed || e.kind() == db::DbErrorKind::Deleted) {
        text = settings_.messages.changed;
    } else {
        text = settings_.messages.prefix + QLatin1Char('\r') + engine;
    }
    showError(text, this);
}

void RecordEditor::focusLineField(db::Dataset* ds, const QString& field)
{
    if (!ds || ds != lines() || !linesModel_) return;
    linesGrid_->setFocus(Qt::OtherFocusReason);
    if (field.isEmpty() || ds->currentRow() < 0) return;
    for (int c = 0; c < linesModel_->columnCount(); ++c)
        if (linesModel_->columns()[static_cast<size_t>(c)].field.compare(field, Qt::CaseInsensitive) == 0) {
            linesGrid_->setCurrentIndex(linesModel_->index(ds->currentRow(), c));
            return;
        }
}

void RecordEditor::afterSave(bool /*inserted*/)
{
    if (settings_.listWindow.isEmpty()) return;
    auto* list = qobject_cast<ListWindow*>(WindowRegistry::instance().find(settings_.listWindow));
    if (!list) return;
    if (settings_.keyField.contains(QLatin1Char(';')))
        list->showRecord(settings_.keyField, keyValues());
    else
        list->showRecord(header_->value(settings_.keyField));
}

void RecordEditor::btnOKClick()
{
    if (!save()) return;
    closing_ = true;
    close();
}

void RecordEditor::btnCancelClick()
{
    buffer_->cancel();
    closing_ = true;
    close();
}

void RecordEditor::closeEvent(QCloseEvent* event)
{
    if (!closing_) {
        if (buffer_->isModified()) {
            switch (askSaveChanges(this)) {
            case services::mrYes:
                if (!save()) return event->ignore();
                break;
            case services::mrNo: buffer_->cancel(); break;
            default: return event->ignore();
            }
        } else {
            // Nothing to keep: an untouched new document goes without a question.
            buffer_->cancel();
        }
    }
    closing_ = true;
    event->accept();
}

// ---------------------------------------------------------------------------------------
// Lines grid

void RecordEditor::focusLines(int column, bool appendLine)
{
    db::Query* ds = lines();
    if (!ds) return;
    linesGrid_->setFocus(Qt::OtherFocusReason);
    try {
        if (appendLine) ds->append();
        else if (!ds->isEmpty() && !ds->isEditing()) ds->first();
    } catch (const std::exception& e) {
        reportError(e, this);   // the refusal has put the focus where it belongs
        return;
    }
    if (ds->currentRow() >= 0) linesGrid_->setCurrentIndex(linesModel_->index(ds->currentRow(), column));
}

void RecordEditor::mnuNewClick() { focusLines(settings_.firstLineColumn, true); }

void RecordEditor::mnuDeleteClick()
{
    db::Query* ds = lines();
    if (!ds || !ds->isActive() || (ds->currentRow() < 0 && !ds->isEditing())) return;
    try {
        ds->remove();
    } catch (const InputError& e) {
        reportError(e, this);  // a document's refusal is told
    } catch (...) {
        // Deleting a line is not worth a message when it fails.
        ZUVO_LOG_SWALLOWED("deleting a line");
    }
}

void RecordEditor::enterInGrid()
{
    db::Query* ds = lines();
    if (!ds || !linesModel_) return;
    const QModelIndex current = linesGrid_->currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    if (column + 1 < linesModel_->columnCount()) {
        linesGrid_->setCurrentIndex(linesModel_->index(std::max(ds->currentRow(), 0), column + 1));
        return;
    }
    nextLine(0);
}

void RecordEditor::nextLine(int column)
{
    db::Query* ds = lines();
    if (!ds || !linesModel_) return;
    try {
        if (ds->currentRow() + 1 < ds->recordCount()) ds->next();
        else ds->append();
    } catch (const std::exception& e) {
        reportError(e, this);
        return;
    }
    linesGrid_->setCurrentIndex(linesModel_->index(ds->currentRow(), column));
}

bool RecordEditor::gridKey(QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = modifiersOf(key);
    const QModelIndex current = linesGrid_->currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    if (isEnter(key)) {
        if (mods == Qt::NoModifier) enterInGrid();
        return true;   // Ctrl+Enter does nothing in the grid
    }
    if (key->key() == Qt::Key_PageDown && mods == Qt::NoModifier) {
        focusLines(settings_.firstLineColumn, true);
        return true;
    }
    const QString text = key->text();
    const bool typed =
        !text.isEmpty() && text.at(0).unicode() > 27 && !(mods & (Qt::ControlModifier | Qt::AltModifier));
    // An empty grid starts its first line as it is typed into or gone down in; the key typed
    // then goes on into the new line's first cell.
    if (linesEmpty() && ((key->key() == Qt::Key_Down && mods == Qt::NoModifier) || typed)) {
        focusLines(settings_.firstLineColumn, true);
        if (!typed) return true;
        return lineKeyTyped(settings_.firstLineColumn, text.at(0));
    }
    // Insert adds a line anywhere, Down on the last line: a new line that is still untouched
    // stays the last one.
    if (((key->key() == Qt::Key_Insert && (mods == Qt::ControlModifier || mods == Qt::NoModifier)) ||
         (key->key() == Qt::Key_Down && mods == Qt::NoModifier && onLastLine(*this)))) {
        if (!untouchedNewLine(*this)) mnuNewClick();
        return true;
    }
    // F4 opens a column's picker (see setPickColumns) as a double click does.
    if (key->key() == Qt::Key_F4 && mods == Qt::NoModifier) return lineDoubleClick(column);
    if (key->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
        mnuDeleteClick();
        return true;
    }
    if (key->key() == Qt::Key_Delete && mods == Qt::NoModifier) {
        db::Query* ds = lines();
        if (!ds || (ds->isEmpty() && !ds->isEditing())) return true;
        try {
            ds->edit();
            lineDeleteKey(column);
        } catch (const std::exception& e) {
            reportError(e, this);
        }
        return true;
    }
    // Escape first drops the line being typed; without one it leaves the editor.
    if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier && lines() && lines()->isEditing()) {
        try {
            lines()->cancel();
        } catch (const std::exception& e) {
            reportError(e, this);
        }
        return true;
    }
    if (key->key() == Qt::Key_Backtab && lastHeaderEdit_ && column == 0 && lines() && lines()->currentRow() <= 0) {
        focusControl(lastHeaderEdit_);
        return true;
    }
    if (typed) return lineKeyTyped(column, text.at(0));
    return false;
}

bool RecordEditor::linesEmpty() const
{
    const db::Query* ds = lines();
    return ds && ds->isActive() && ds->recordCount() == 0 && !ds->isEditing() && !isPosted();
}

void RecordEditor::keyPressEvent(QKeyEvent* event)
{
    // Page Down anywhere in the window goes to the lines; a document without lines gets its
    // first one, so that one key starts the lines.
    if (event->key() == Qt::Key_PageDown && modifiersOf(event) == Qt::NoModifier && lines()) {
        focusLines(settings_.firstLineColumn, lines()->isEmpty() && !lines()->isEditing());
        return;
    }
    if (pressFocusedButton(this, event)) return;
    // Escape leaves the editor as its close box does: with the question about changes.
    if (event->key() == Qt::Key_Escape && modifiersOf(event) == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RecordEditor::setPickColumns(std::vector<int> columns, const QString& field,
                                  std::function<void(int column, QChar typed)> pick)
{
    pickColumns_ = {std::move(columns), field, std::move(pick)};
}

void RecordEditor::lineDeleteKey(int column)
{
    if (pickColumns_.has(column) && lines()) lines()->clearValue(pickColumns_.field);
}

bool RecordEditor::lineKeyTyped(int column, QChar key)
{
    if (!pickColumns_.has(column)) return false;
    pickColumns_.pick(column, key);
    return true;  // the typed character goes to the picker's search box, not into the cell
}

bool RecordEditor::lineDoubleClick(int column)
{
    if (!pickColumns_.has(column)) return false;
    pickColumns_.pick(column, QChar());
    return true;
}

bool RecordEditor::lineClicked(const QModelIndex& cell)
{
    if (!pickColumns_.has(cell.column())) return false;
    linesGrid_->setCurrentIndex(cell);
    pickColumns_.pick(cell.column(), QChar());
    return true;
}

void RecordEditor::explainReadOnly(QLineEdit* edit, const QString& message)
{
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setStyleSheet(QStringLiteral("background-color: palette(window);"));
    edit->installEventFilter(this);
    readOnlyMessages_[edit] = message;
}

bool RecordEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (const auto explained = readOnlyMessages_.find(watched); explained != readOnlyMessages_.end()) {
            const bool typing = (!key->text().isEmpty() && key->text().at(0).isPrint()) ||
                                key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace;
            if (!typing) return QWidget::eventFilter(watched, event);
            showInformation(explained->second, this);
            return true;
        }
        // Keys of a cell's editor reach the grid too on their way up: those are not the grid's.
        if (watched == linesGrid_) {
            const PickDialog::TypedAhead typing(*key);   // a pick column's picker takes the keys typed behind it
            return (linesGrid_->hasFocus() && gridKey(key)) || QWidget::eventFilter(watched, event);
        }
        // The viewport sees an editor's unhandled keys again on their way up: not a second Enter.
        if (watched == linesGrid_->viewport()) return QWidget::eventFilter(watched, event);
        // A cell's editor: Page Down, Insert and (in a text cell of the last line) Down hand
        // the value over and append a line, as they do in the grid, unless the value was refused.
        const bool noMods = modifiersOf(key) == Qt::NoModifier;
        const bool inLinesGrid = watched->parent() == linesGrid_->viewport();
        const bool addsLine =
            noMods && (key->key() == Qt::Key_PageDown ||
                       (inLinesGrid && (key->key() == Qt::Key_Insert || (key->key() == Qt::Key_Down &&
                                                                           qobject_cast<QLineEdit*>(watched) &&
                                                                           onLastLine(*this)))));
        if (addsLine) {
            auto* editor = qobject_cast<QWidget*>(watched);
            QAbstractItemDelegate* delegate = linesGrid_->itemDelegate();
            cellFailed_ = false;
            emit delegate->commitData(editor);
            if (cellFailed_) return true;
            emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
            if (key->key() == Qt::Key_PageDown || !untouchedNewLine(*this)) focusLines(settings_.firstLineColumn, true);
            return true;
        }
        // A cell's editor: Enter hands the value over (the delegate does that next) and then
        // moves on, unless the value was refused.
        if (isEnter(key) && modifiersOf(key) == Qt::NoModifier) {
            cellFailed_ = false;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!cellFailed_) enterInGrid();
                },
                Qt::QueuedConnection);
        }
    }
    // A click into an empty grid starts its first line.
    if (watched == linesGrid_->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && linesEmpty()) {
        focusLines(settings_.firstLineColumn, true);
        return true;
    }
    if (watched == linesGrid_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        const QModelIndex cell = linesGrid_->indexAt(at);
        const int x = linesGrid_->viewport()->mapTo(linesGrid_, at).x();
        if (mouse->button() == Qt::LeftButton && cell.isValid() && x > 12 && x < linesGrid_->width() - 21 &&
            lineClicked(cell))
            return true;
    }
    if (watched == linesGrid_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QModelIndex at = linesGrid_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (at.isValid() && lineDoubleClick(at.column())) return true;
    }
    return QWidget::eventFilter(watched, event);
}

void RecordEditor::addLinesGrid(QTableView* grid, db::Query& lines)
{
    grid->setItemDelegate(new LineCellDelegate(this, grid));
    otherGrids_.emplace_back(grid, &lines);
}

void RecordEditor::cellRefused(const std::exception& e)
{
    cellFailed_ = true;
    if (!refusedCell_.committing) return reportError(e, this);
    // A cell's value: the box waits until its editor is closed (see commitCell).
    if (dynamic_cast<const db::Abort*>(&e)) return;
    refusedCell_.message = QString::fromStdString(e.what());
}

void RecordEditor::commitCell(QAbstractItemView* grid, QWidget* cell, QAbstractItemModel* model,
                              const QModelIndex& index, const std::function<void()>& handOver)
{
    // A box shown while the cell's editor is still open takes the editor's focus away, which
    // closes the editor in the middle of its own commit, and the next keys are lost on their
    // way between the box, the closing editor and the grid. So the box waits: once the editor
    // is closed it is shown, and then the cell opens again with the refused text selected,
    // so that every key typed after the box lands in it.
    if (refusedCell_.committing) return handOver();
    refusedCell_ = {};
    refusedCell_.committing = true;
    handOver();
    refusedCell_.committing = false;
    if (refusedCell_.message.isEmpty() || !grid) return;
    // Until its box is shown the document is not saved without the refused value.
    refusedCell_.pending = true;
    const QVariant typed = cell->property(cell->metaObject()->userProperty().name());
    QMetaObject::invokeMethod(
        this,
        [this, grid = QPointer<QAbstractItemView>(grid),
         at = QPersistentModelIndex(model->index(index.row(), index.column())), typed,
         message = std::exchange(refusedCell_.message, QString())] {
            refusedCell_.pending = false;
            showError(message, this);
            if (!grid || !at.isValid()) return;
            grid->setFocus(Qt::OtherFocusReason);
            if (grid->currentIndex() != at) grid->setCurrentIndex(at);
            QWidget* editor = grid->indexWidget(at);
            if (!editor) {
                grid->edit(at);
                editor = grid->indexWidget(at);
            }
            if (!editor) return;
            editor->setProperty(editor->metaObject()->userProperty().name(), typed);
            editor->setFocus(Qt::OtherFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->selectAll();
        },
        Qt::QueuedConnection);
}

void RecordEditor::startFocusWatch()
{
    // Leaving a grid goes back to its first line and column (a line still being typed
    // stays where it is).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (!now || now->window() != this) return;
        const auto left = [&](QTableView* grid) {
            const auto inGrid = [grid](QWidget* w) { return w && (w == grid || grid->isAncestorOf(w)); };
            return grid && inGrid(old) && !inGrid(now);
        };
        if (left(linesGrid_)) leftGrid(linesGrid_, lines());
        for (const auto& [grid, ds] : otherGrids_)
            if (left(grid)) leftGrid(grid, ds);
    });
}

void RecordEditor::leftGrid(QTableView* grid, db::Query* ds)
{
    if (!ds || !grid->model() || !ds->isActive() || ds->isEditing() || ds->isEmpty()) return;
    try {
        ds->first();
    } catch (...) {
        ZUVO_LOG_SWALLOWED("moving to the first line");
        return;
    }
    grid->setCurrentIndex(grid->model()->index(ds->currentRow(), 0));
}

void RecordEditor::whenShown(std::function<void()> show, QTabWidget* pages, QWidget* page, QWidget* control)
{
    shown_ = {std::move(show), pages, page, control};
}

void RecordEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    sizer_->firstShow();
    if (shown_.show) shown_.show();
    if (shown_.pages && shown_.page) shown_.pages->setCurrentWidget(shown_.page);
    if (shown_.control) shown_.control->setFocus(Qt::OtherFocusReason);
}

void RecordEditor::widenToLines()
{
    const ScreenScale& scale = ScreenScale::instance();
    std::vector<int> widths = scale.scaleColumns(linesGrid_);
    for (int c = 0; c < static_cast<int>(widths.size()) && c < linesModel_->columnCount(); ++c) {
        if (linesModel_->column(c).sample.isEmpty()) continue;
        fitColumnToSample(linesGrid_, c, linesModel_->column(c).sample);
        widths[static_cast<size_t>(c)] = linesGrid_->columnWidth(c);
    }
    resize(std::max(width(), scale.listClientWidth(widths, 16)), height());
}

}  // namespace ui
