#include "platform/ui/PickDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ScreenPlacement.h"
#include "platform/ui/WindowParts.h"

namespace ui {

PickDialog::PickDialog(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    editSearch = new QLineEdit(this);
    editSearch->setObjectName(QStringLiteral("editSearch"));
    editSearch->installEventFilter(this);
    layout->addWidget(editSearch);
    grid = new QTableView(this);
    setupBrowseGrid(grid);
    layout->addWidget(grid, 1);
    const ButtonRow buttons = okCancelRow(this, QStringLiteral("OK"));
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;
    layout->addLayout(buttons.layout);
    connect(btnOK, &QPushButton::clicked, this, &PickDialog::btnOKClick);
    connect(editSearch, &QLineEdit::textEdited, this, &PickDialog::search);
    connect(grid, &QTableView::doubleClicked, this, [this] { btnOKClick(); });
}

void PickDialog::setSource(db::Table& table, const QString& keyField, const QString& codeField,
                           const QString& nameField)
{
    table_ = &table;
    keyField_ = keyField;
    codeField_ = codeField;
    nameField_ = nameField;
    searchField_ = codeField;
    delete model_;
    model_ = new DatasetModel(table, this);
    model_->attachView(grid);
}

int PickDialog::addColumn(const QString& field, const QString& caption, int width)
{
    return model_->addColumn(field, caption, width);
}

void PickDialog::sortBy(const QString& field)
{
    searchField_ = field;
    if (!table_) return;
    table_->setIndexFieldNames(field);
    if (table_->isActive()) table_->refresh();
}

void PickDialog::sortByCode() { sortBy(codeField_); }
void PickDialog::sortByName() { sortBy(nameField_); }

void PickDialog::placeUnder(const QWidget* field) { move(belowWidget(field, placementSize(this, field->window()))); }

void PickDialog::placeUnderCell(const QTableView* opener, int row, int column)
{
    move(belowCell(opener, row, column, placementSize(this, opener->window())));
}

void PickDialog::search(const QString& text)
{
    if (!table_ || text.isEmpty()) return;
    if (!table_->locate(searchField_, text, db::LocateOptions{true, true})) beep();
}

void PickDialog::beep() { QApplication::beep(); }

QString PickDialog::suspendedMessage(const db::Record&) const
{
    return QStringLiteral("Data ini tidak aktif (suspended) dan tidak dapat dipilih.");
}

void PickDialog::btnOKClick()
{
    if (!table_ || !table_->isActive() || table_->currentRow() < 0) return reject();
    const db::Record row = table_->current();
    if (!AllowSuspended && table_->findField(suspendedField) && row.asBool(suspendedField)) {
        reportError(std::runtime_error(suspendedMessage(row).toStdString()), this);
        return;
    }
    key_ = row.value(keyField_);
    accept();
}

void PickDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    reportFailures(this, [&] {
        if (table_ && !table_->isActive()) table_->open();
        if (table_ && !key_.isNull()) table_->locate(keyField_, key_);
    });
    editSearch->clear();
    if (!PassedKey.isNull()) {
        editSearch->setText(QString(PassedKey));
        PassedKey = QChar();   // a key is handed on once
        search(editSearch->text());
    }
    editSearch->setFocus(Qt::OtherFocusReason);
    editSearch->deselect();
    editSearch->end(false);
}

bool PickDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editSearch && event->type() == QEvent::KeyPress && table_ && table_->isActive()) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up: table_->prior(); return true;
        case Qt::Key_Down: table_->next(); return true;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: QApplication::sendEvent(grid, event); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace ui
