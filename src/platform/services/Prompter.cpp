/*
 * Routes modal questions to a replaceable prompter and implements the widget prompter with Qt
 * message boxes and file dialogs. chooseSaveFile wraps whichever saveFileName is installed: it
 * cleans the proposed name, fills in the remembered folder, and after a file is chosen records its
 * folder for the next call. The remembered folder lives only in memory while the program runs.
 */
#include "platform/services/Prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

namespace services {

static WidgetPrompter widgetPrompter;
static Prompter* current = &widgetPrompter;

Prompter& Prompter::instance() { return *current; }
void Prompter::setInstance(Prompter* prompter) { current = prompter ? prompter : &widgetPrompter; }

static QMessageBox::Icon iconOf(MsgKind k)
{
    switch (k) {
    case MsgKind::Warning: return QMessageBox::Warning;
    case MsgKind::Error: return QMessageBox::Critical;
    case MsgKind::Confirmation: return QMessageBox::Question;
    // Information and any other kind show the information icon.
    default: return QMessageBox::Information;
    }
}

int WidgetPrompter::message(const MessageRequest& r, QWidget* parent)
{
    // The system's texts break their lines with a carriage return; the box breaks on "\n".
    QString text = r.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // An empty title takes the application name, and without a parent the active window becomes
    // the box's parent.
    QMessageBox box(iconOf(r.kind), r.title.isEmpty() ? QApplication::applicationName() : r.title, text,
                    QMessageBox::NoButton, parent ? parent : QApplication::activeWindow());
    // Pairs each added button with its result code, because the box reports only which button was
    // clicked.
    std::vector<std::pair<QAbstractButton*, int>> map;
    for (const auto& b : r.buttons) {
        QPushButton* pb = box.addButton(b.caption, QMessageBox::ActionRole);
        pb->setCursor(Qt::PointingHandCursor);
        map.emplace_back(pb, b.result);
        if (b.result == r.defaultResult) box.setDefaultButton(pb);
        // Escape presses the button whose result equals closeResult; with duplicate result codes
        // the last matching button wins, for Enter as well.
        if (b.result == r.closeResult) box.setEscapeButton(pb);
    }
    box.exec();
    for (const auto& [button, result] : map)
        if (box.clickedButton() == button) return result;
    // Reached when the box closes without any of the added buttons being clicked.
    return r.closeResult;
}

namespace {
QString& lastSaveFolder()
{
    // Shared by every chooseSaveFile call and kept only for the program's run.
    static QString folder;
    return folder;
}
}  // namespace

QString Prompter::fileNameOf(const QString& title)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString name;
    name.reserve(title.size());
    // Each character below 32 or in the refused set becomes a blank, so "A/B?" becomes "A B " and
    // simplified() trims it to "A B".
    for (const QChar c : title) name += (c.unicode() < 32 || refused.contains(c)) ? QChar(u' ') : c;
    return name.simplified();
}

QString Prompter::chooseSaveFile(FileRequest request, QString* selectedFilter, QWidget* parent)
{
    // The name is cleaned only when one is proposed, and a folder given in the request wins over
    // the remembered one.
    if (!request.fileName.isEmpty()) request.fileName = fileNameOf(request.fileName);
    if (request.folder.isEmpty()) request.folder = lastSaveFolder();
    const QString chosen = saveFileName(request, selectedFilter, parent);
    // Only a chosen file updates the folder; cancelling keeps the previous one.
    if (!chosen.isEmpty()) lastSaveFolder() = QFileInfo(chosen).absolutePath();
    return chosen;
}

// Qt's own file dialog sizes its detail columns for English samples ("128.88 GB", "mp3Folder"):
// the size, type and date columns take the width their translated headings and their entries
// need, and the name the rest.
static void fitFileColumns(QFileDialog& dlg)
{
    // Qt's non-native dialog names its detail view treeView, and that name is how the view is
    // found.
    auto* files = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!files) return;  // the platform's own dialog
    QHeaderView* header = files->header();
    header->setStretchLastSection(false);
    // Column 0 holds the names and takes the remaining width.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

QString WidgetPrompter::saveFileName(const FileRequest& r, QString* selectedFilter, QWidget* parent)
{
    QFileDialog dlg(parent, r.title, r.folder, r.filters.join(QStringLiteral(";;")));
    // Its widgets are made as it shows.
    QTimer::singleShot(0, &dlg, [&dlg] { fitFileColumns(dlg); });
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(r.defaultSuffix);
    if (!r.fileName.isEmpty()) dlg.selectFile(r.fileName);
    // Cancelling returns an empty name and leaves selectedFilter untouched.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    if (selectedFilter) *selectedFilter = dlg.selectedNameFilter();
    return dlg.selectedFiles().constFirst();
}

QString WidgetPrompter::openFileName(const FileRequest& r, QWidget* parent)
{
    // Filters are joined with ";;", the separator Qt's file dialogs expect; cancelling gives an
    // empty name.
    return QFileDialog::getOpenFileName(parent, r.title, r.folder, r.filters.join(QStringLiteral(";;")));
}

QString WidgetPrompter::folder(const FileRequest& r, QWidget* parent)
{
    return QFileDialog::getExistingDirectory(parent, r.title, r.folder);
}

}  // namespace services
