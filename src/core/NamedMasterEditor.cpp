#include "core/NamedMasterEditor.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

#include "core/FelqUtils.h"
#include "core/LookUpsData.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"

namespace core {

NamedMasterEditor::NamedMasterEditor(db::Database& db, const NamedMasterTexts& texts)
    : ui::RecordEditor(db, ui::tableEditorSettings(texts.instanceName, texts.table, texts.keyField, texts.listWindow,
                                                   texts.duplicateName)),
      texts_(texts)
{
    setWindowTitle(texts.caption);
    // Taken inside the write's transaction, so two users adding at once both succeed.
    header().setKeyGivenAtWrite(texts.keyField);

    pageControl = new QTabWidget(headerPanel());
    pageControl->setObjectName(QStringLiteral("pageControl"));
    tabData = new QWidget;
    tabData->setObjectName(QStringLiteral("tabData"));
    pageControl->addTab(tabData, QStringLiteral("Data"));

    editName = new QLineEdit(tabData);
    editName->setObjectName(texts.nameEdit);
    bindEdit(editName, texts.nameField);
    setDuplicateFocus(editName);
    connect(editName, &QLineEdit::textChanged, this, &NamedMasterEditor::showTitle);

    grid_ = new QGridLayout(tabData);
    labelName = new QLabel(QStringLiteral("Nama:"), tabData);
    grid_->addWidget(labelName, 0, 0);
    grid_->addWidget(editName, 0, 1, 1, -1);

    auto* layout = new QVBoxLayout(headerPanel());
    layout->addWidget(pageControl);
    stretchHeader();
}

// The base's end clears the edits, whose changes must no longer reach this window's caption.
NamedMasterEditor::~NamedMasterEditor()
{
    for (QLineEdit* edit : findChildren<QLineEdit*>()) disconnect(edit, nullptr, this, nullptr);
}

void NamedMasterEditor::finishLayout(int width, int height)
{
    grid_->setRowStretch(grid_->rowCount(), 1);
    for (QWidget* w : findChildren<QWidget*>())
        if (!w->isWindow() && (w->focusPolicy() & Qt::TabFocus)) core::InstallEnterAsTab(w);
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    resize(width, height);
    ui::ScreenScale::instance().scaleClientSize(this);
}

QString NamedMasterEditor::typedName() const { return editName->text(); }

void NamedMasterEditor::showTitle() { setWindowTitle(captionFor(typedName(), texts_.newCaption)); }

void NamedMasterEditor::showEvent(QShowEvent* event)
{
    ui::RecordEditor::showEvent(event);
    if (event->spontaneous()) return;
    showTitle();
    pageControl->setCurrentWidget(tabData);
    editName->setFocus(Qt::OtherFocusReason);
}

void NamedMasterEditor::headerBeforePost()
{
    if (typedName().trimmed().isEmpty()) ui::refuseAt(editName, texts_.emptyName);
}

void NamedMasterEditor::afterSave(bool inserted)
{
    ui::RecordEditor::afterSave(inserted);
    core::dmLookUps().refreshIfOpen(texts_.lookup);
}

}  // namespace core
