/*
 * Counts unposted documents and, on OK, either refuses or runs the derived class's post() while
 * stepping the progress bar, then tells the outcome in one message. The derived class must call
 * recount() so that count_ and the label are set before OK is clicked. Once a run starts, the
 * result is set to Accepted before post(), so the dialog ends accepted even when the run fails.
 */
#include "platform/ui/PostingDialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/Binders.h"
#include "platform/ui/DialogTitle.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace ui {

QString postingDone(int posted) { return QStringLiteral("Posting selesai: %1 dokumen diposting.").arg(posted); }

QString postingEndMessage(int posted, const QString& skippedOrRefused)
{
    if (skippedOrRefused.isEmpty()) return postingDone(posted);
    // For example, (3, "x") gives postingDone(3), two carriage returns, then "x".
    return postingDone(posted) + QStringLiteral("\r\r") + skippedOrRefused;
}

PostingDialog::PostingDialog(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    lblRecordCount = new QLabel(this);
    lblRecordCount->setObjectName(QStringLiteral("lblRecordCount"));
    layout->addWidget(lblRecordCount);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // With range 0..1 and value 0 the bar shows empty until btnOKClick sets the range to count_.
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
    keepTitleWhole(this);
    QDialog::showEvent(event);
}

void PostingDialog::recount()
{
    count_ = countUnposted();
    lblRecordCount->setText(QString::number(count_) + countText);
}

void PostingDialog::btnOKClick()
{
    // With nothing to post, the dialog is rejected without any message.
    if (count_ == 0) return reject();
    if (!entryWindowName.isEmpty())
        if (QWidget* entry = WindowRegistry::instance().findInstance(entryWindowName)) {
            // The dialog is rejected first, so the refusal box is parented to the dialog's parent
            // rather than to the closing dialog.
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
        // The wait object lives only for the block, which ends before any message is shown.
        WaitCursor wait;
        try {
            // Each step adds one, so five posted documents fill a range of 0..5.
            const PostingOutcome outcome = post([this] { ProgressBar1->setValue(ProgressBar1->value() + 1); });
            skipped = outcome.skippedMessage;
            posted = outcome.posted;
        } catch (const PostingFailure& e) {
            // The run was rolled back, so the bar goes back to empty.
            ProgressBar1->setValue(0);
            skipped = e.skippedMessage();
            failure = QString::fromStdString(e.what());
        } catch (const std::exception& e) {
            ProgressBar1->setValue(0);
            failure = QString::fromStdString(e.what());
        }
    }
    // One message, said here: the window that opened the dialog may be closing (a list offers
    // its posting as it closes), so its status line would show nothing.
    if (failure.isEmpty()) {
        showInformation(postingEndMessage(posted, skipped), this);
    } else {
        // The skipped documents are told before the error that ended the run.
        if (!skipped.isEmpty()) showInformation(skipped, this);
        showError(failure, this);
    }
    accept();
}

}  // namespace ui
