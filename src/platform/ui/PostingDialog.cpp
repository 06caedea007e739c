#include "platform/ui/PostingDialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/Binders.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace ui {

QString postingDone(int posted) { return QStringLiteral("Posting selesai: %1 dokumen diposting.").arg(posted); }

PostingDialog::PostingDialog(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    lblRecordCount = new QLabel(this);
    lblRecordCount->setObjectName(QStringLiteral("lblRecordCount"));
    layout->addWidget(lblRecordCount);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    layout->addWidget(ProgressBar1);
    const ButtonRow buttons = okCancelRow(this, QStringLiteral("Posting"));
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;
    layout->addLayout(buttons.layout);
    connect(btnOK, &QPushButton::clicked, this, &PostingDialog::btnOKClick);
}

void PostingDialog::showEvent(QShowEvent* event)
{
    // The title names the documents and is the dialog's only heading: the title bar keeps it
    // whole beside its buttons.
    QFont title = font();
    title.setBold(true);
    const int titleRoom = QFontMetrics(title).horizontalAdvance(windowTitle()) + 140;
    if (width() < titleRoom) resize(titleRoom, height());
    QDialog::showEvent(event);
}

void PostingDialog::recount()
{
    count_ = countUnposted();
    lblRecordCount->setText(QString::number(count_) + countText);
}

void PostingDialog::btnOKClick()
{
    if (count_ == 0) return reject();
    if (!entryWindowName.isEmpty())
        if (QWidget* entry = WindowRegistry::instance().findInstance(entryWindowName)) {
            reject();
            if (entryWindowRefusal.isEmpty()) {
                if (entry->isMinimized()) entry->showNormal();
                entry->show();
                entry->raise();
                entry->activateWindow();
            } else {
                showError(entryWindowRefusal, parentWidget());
            }
            return;
        }

    // From here on the dialog's result is OK, whatever the run's end.
    setResult(QDialog::Accepted);
    ProgressBar1->setRange(0, count_);
    ProgressBar1->setValue(0);
    QString skipped;
    QString failure;
    int posted = 0;
    {
        WaitCursor wait;
        try {
            const PostingOutcome outcome = post([this] { ProgressBar1->setValue(ProgressBar1->value() + 1); });
            skipped = outcome.skippedMessage;
            posted = outcome.posted;
        } catch (const PostingFailure& e) {
            ProgressBar1->setValue(0);
            skipped = e.skippedMessage();
            failure = QString::fromStdString(e.what());
        } catch (const std::exception& e) {
            ProgressBar1->setValue(0);
            failure = QString::fromStdString(e.what());
        }
    }
    if (!skipped.isEmpty()) showInformation(skipped, this);
    if (!failure.isEmpty()) showError(failure, this);
    // A run that told nothing else still says it is done, through whoever opened it.
    else if (skipped.isEmpty()) confirmation_ = postingDone(posted);
    accept();
}

}  // namespace ui
