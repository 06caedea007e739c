#include "purchasing/InvReceiptsPrintForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/BS1Form.h"
#include "platform/db/Database.h"
#include "platform/report/PagePrinter.h"
#include "platform/services/PrinterService.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "purchasing/InvReceiptForm.h"
#include "purchasing/InvReceiptWQReport.h"

TfrmInvReceiptsPrint::TfrmInvReceiptsPrint(db::Database& db, qint64 receiptId, QWidget* parent)
    : QDialog(parent), db_(db), receiptId_(receiptId)
{
    setObjectName(QStringLiteral("frmInvReceiptsPrint"));
    setWindowTitle(QStringLiteral("Cetak Penerimaan Pembelian"));
    lblRecordCount = ui::named(new QLabel(this), "lblRecordCount");
    ProgressBar1 = ui::named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    btnOK = ui::named(new QPushButton(QStringLiteral("Cetak"), this), "btnOK");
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
    connect(btnOK, &QPushButton::clicked, this, &TfrmInvReceiptsPrint::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // What is printed is what the dialog read: the receipts and their state at this moment.
    TrptInvReceiptWQ selection(db_, receiptId_);
    for (qint64 id : selection.receiptIds()) {
        db::Statement st(db_, "SELECT UpdateNo FROM IReceipt WHERE ReceiptID = :id");
        st.bind(":id", int64_t(id));
        seen_.insert(id, st.step() && !st.isNull(0) ? st.getInt64(0) : 0);
    }
    count_ = int(seen_.size());
    lblRecordCount->setText(QString::number(count_) + QStringLiteral(" penerimaan pembelian yang akan dicetak."));
    resize(360, 120);
}

bool TfrmInvReceiptsPrint::printReceipt(db::Database& db, qint64 receiptId, const QString& receiptNo, bool printed,
                                        QWidget* list)
{
    if (!TfrmBS1::PrinterDefined())
        throw std::runtime_error(services::PrinterService::missingPrinterMessage().toStdString());
    std::unique_ptr<TfrmInvReceiptsPrint> dialog;
    {
        ui::WaitCursor wait;
        dialog = std::make_unique<TfrmInvReceiptsPrint>(db, receiptId, list);
        dialog->setWindowTitle((printed ? QStringLiteral("Cetak ulang Penerimaan Pembelian ")
                                        : QStringLiteral("Cetak Penerimaan Pembelian ")) +
                               receiptNo);
    }
    return dialog->exec() == QDialog::Accepted;
}

void TfrmInvReceiptsPrint::btnOKClick()
{
    ui::reportFailures(this, [&] {
        if (count_ == 0) {
            reject();
            return;
        }
        if (ui::WindowRegistry::instance().findInstance(QString::fromLatin1(TfrmInvReceipt::InstanceName)))
            throw std::runtime_error("Aplikasi konflik...\rSilahkan tutup form 'Penerimaan Pembelian'");
        services::PrintDialogSetup setup;
        setup.documentName = QStringLiteral("Penerimaan Barang");
        setup.copies = 2;
        setup.collate = true;
        const std::optional<services::PrintRequest> chosen =
            services::PrinterService::instance().printDialog(setup, this);
        if (!chosen) return;  // the dialog stays open

        {
            ui::WaitCursor wait;
            ProgressBar1->setMaximum(count_);
            // Each copy is a rendering of its own ("-COPY-" from the second), sent as one job
            // printed once, so the printer's own copy count never multiplies them.
            TrptInvReceiptWQ report(db_, receiptId_);
            report::Document document;
            const int copies = std::max(1, chosen->copies);
            for (int copy = 0; copy < copies; ++copy) {
                report::Document one = report.render();
                if (copy == 0) {
                    document = std::move(one);
                } else {
                    for (report::Page& p : one.pages) document.pages.push_back(std::move(p));
                }
            }
            services::PrintRequest request = *chosen;
            request.copies = 1;
            request.collate = false;
            request.fromPage = 1;
            request.toPage = 0;
            if (!report::PagePrinter::instance().print(document, request)) return;
        }
        // A reprint marks nothing: the first print is the one that counts.
        if (windowTitle().startsWith(QStringLiteral("Cetak ulang"))) {
            reject();
            return;
        }
        lblRecordCount->setText(QString::number(count_) + QStringLiteral(" penerimaan akan diperbaharui"));
        if (!ui::askYesNo(QStringLiteral("Apakah dapat mencetak Penerimaan Pembelian?"), this)) {
            reject();
            return;
        }
        lblRecordCount->setText(QStringLiteral("Perbaharuan penerimaan"));
        const bool all = markPrinted();
        accept();
        if (!all)
            ui::showInformation(
                QStringLiteral("Satu atau lebih data order tidak dapat diubahsebagai data telah dicetak "
                               "karena terjadi perubahan atau dihapus sejak terakhir data ditampilkan."),
                parentWidget());
    });
}

bool TfrmInvReceiptsPrint::markPrinted()
{
    bool all = true;
    db::Transaction tx(db_);
    try {
        for (auto it = seen_.cbegin(); it != seen_.cend(); ++it) {
            db::Statement mark(db_,
                               "UPDATE IReceipt SET Printed = 1 WHERE ReceiptID = :id AND DeletedAt IS NULL"
                               " AND COALESCE(UpdateNo, 0) = :seen");
            mark.bind(":id", int64_t(it.key())).bind(":seen", int64_t(it.value()));
            if (mark.exec() == 0) all = false;  // changed or deleted since it was read
            ProgressBar1->setValue(ProgressBar1->value() + 1);
        }
        tx.commit();
    } catch (...) {
        ProgressBar1->setValue(0);
        throw;
    }
    return all;
}
