/*
 * Builds the count label, progress bar and the two buttons, and runs the OK sequence through the
 * derived kind's print, marksThisPrint and markPrinted overrides. A derived constructor calls
 * setRecordCount before the dialog is shown. run checks the printer, makes the dialog under the
 * hourglass and shows it modally. A failure thrown inside btnOKClick is handed to
 * ui::reportFailures with this dialog as its parent.
 */
#include "core/MarkedPrintDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "core/BS1Form.h"
#include "platform/services/PrinterService.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace core {

MarkedPrintDialog::MarkedPrintDialog(MarkedPrintTexts texts, QWidget* parent)
    : QDialog(parent), texts_(std::move(texts))
{
    setObjectName(texts_.objectName);
    setWindowTitle(texts_.caption);
    lblRecordCount = ui::named(new QLabel(this), "lblRecordCount");
    ProgressBar1 = ui::named(new QProgressBar(this), "ProgressBar1");
    // Starts at zero; btnOKClick sets its maximum to the record count, and markPrinted's step adds
    // one per document.
    ProgressBar1->setValue(0);
    btnOK = ui::named(new QPushButton(QStringLiteral("Cetak"), this), "btnOK");
    // Enter in the dialog starts printing.
    btnOK->setDefault(true);
    btnCancel = ui::named(new QPushButton(QStringLiteral("Batal"), this), "btnCancel");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblRecordCount);
    layout->addWidget(ProgressBar1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &MarkedPrintDialog::btnOKClick);
    // Cancel closes the dialog with nothing printed or marked, so run returns false.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(360, 120);
}

void MarkedPrintDialog::setRecordCount(int count)
{
    // Kept for btnOKClick: zero makes OK reject, and any other count becomes the progress bar's
    // maximum; a count of 5 shows "5" followed by countText.
    count_ = count;
    lblRecordCount->setText(QString::number(count) + texts_.countText);
}

bool MarkedPrintDialog::run(const std::function<MarkedPrintDialog*()>& make, const QString& caption)
{
    // The printer is checked before the dialog is made, so a missing printer throws the service's
    // message to the caller and nothing is built.
    if (!TfrmBS1::PrinterDefined())
        throw std::runtime_error(services::PrinterService::missingPrinterMessage().toStdString());
    std::unique_ptr<MarkedPrintDialog> dialog;
    {
        // The hourglass covers only the construction, where a derived constructor reads its
        // documents, and is gone before exec shows the dialog.
        ui::WaitCursor wait;
        // The unique_ptr owns what make returns and deletes it when run returns, accepted or not.
        dialog.reset(make());
        if (!caption.isEmpty()) dialog->setWindowTitle(caption);
    }
    // Accepted only after the marking step, so true means the documents were marked.
    return dialog->exec() == QDialog::Accepted;
}

void MarkedPrintDialog::btnOKClick()
{
    ui::reportFailures(this, [&] {
        // With no documents to print, the dialog closes as cancelled.
        if (count_ == 0) return reject();
        // The throw carries the refusal, naming entryCaption, to reportFailures.
        if (ui::WindowRegistry::instance().findInstance(texts_.entryWindow))
            throw std::runtime_error(
                (QStringLiteral("Aplikasi konflik...\rSilahkan tutup form '") + texts_.entryCaption + QLatin1Char('\''))
                    .toStdString());
        services::PrintDialogSetup setup;
        setup.documentName = texts_.documentName;
        // Two collated copies are only proposed; the printer dialog may change them.
        setup.copies = 2;
        setup.collate = true;
        const std::optional<services::PrintRequest> chosen =
            services::PrinterService::instance().printDialog(setup, this);
        if (!chosen) return;  // the dialog stays open
        {
            ui::WaitCursor wait;
            ProgressBar1->setMaximum(count_);
            // Nothing printed: returns with nothing marked and the dialog not closed.
            if (!print(*chosen)) return;
        }
        // A reprint closes as cancelled, so run returns false even though it printed.
        if (!marksThisPrint()) return reject();
        lblRecordCount->setText(QString::number(count_) + texts_.updatingText);
        // Answering no marks nothing and rejects.
        if (!ui::askYesNo(texts_.question, this)) return reject();
        lblRecordCount->setText(texts_.markingText);
        int skipped = 0;
        try {
            skipped = markPrinted([this] { ProgressBar1->setValue(ProgressBar1->value() + 1); });
        } catch (...) {
            // A failed marking empties the bar again, and the rethrow lets reportFailures show the
            // error.
            ProgressBar1->setValue(0);
            throw;
        }
        // Accepted before the notice, so the notice about skipped documents appears over the
        // parent after the dialog has closed.
        accept();
        if (skipped > 0)
            ui::showInformation(
                QStringLiteral("Satu atau lebih data order tidak dapat diubahsebagai data telah dicetak "
                               "karena terjadi perubahan atau dihapus sejak terakhir data ditampilkan."),
                parentWidget());
    });
}

}  // namespace core
