#include "manufacturing/BillsOfMtlPrintForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/BS1Form.h"
#include "manufacturing/MfgReceiptForm.h"
#include "platform/db/Database.h"
#include "platform/report/PagePrinter.h"
#include "platform/services/PrinterService.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

TfrmBillsOfMtlPrint::TfrmBillsOfMtlPrint(db::Database& db, const manufacturing::BillSelection& selection,
                                         QWidget* parent)
    : QDialog(parent), db_(db), selection_(selection)
{
    setObjectName(QStringLiteral("frmBillsOfMtlPrint"));
    setWindowTitle(QStringLiteral("Cetak Tagihan Material"));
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
    connect(btnOK, &QPushButton::clicked, this, &TfrmBillsOfMtlPrint::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // What is printed and marked is what the dialog read: the receipts as they are now.
    db::Statement st(db_, (QStringLiteral("SELECT O.* FROM MReceipt O\nINNER JOIN Item I ON O.ItemID = I.ItemID\n") +
                           selection_.condition() + QStringLiteral("\nORDER BY O.ReceiptNo"))
                              .toStdString());
    if (selection_.kind != manufacturing::BillSelection::Kind::Unprinted)
        st.bind(":SelectionID", int64_t(selection_.id));
    while (st.step()) {
        manufacturing::ReadReceipt r;
        for (int i = 0; i < st.columnCount(); ++i) {
            r.row.emplace_back(st.columnName(i), st.getValue(i));
            if (st.columnName(i) == "ReceiptID") r.receiptId = st.getInt64(i);
        }
        read_.append(std::move(r));
    }
    lblRecordCount->setText(QString::number(recordCount()) + QStringLiteral(" tagihan material yang akan dicetak."));
    resize(360, 120);
}

bool TfrmBillsOfMtlPrint::printBills(db::Database& db, const manufacturing::BillSelection& selection,
                                     const QString& caption, QWidget* opener)
{
    if (!TfrmBS1::PrinterDefined())
        throw std::runtime_error(services::PrinterService::missingPrinterMessage().toStdString());
    std::unique_ptr<TfrmBillsOfMtlPrint> dialog;
    {
        ui::WaitCursor wait;
        dialog = std::make_unique<TfrmBillsOfMtlPrint>(db, selection, opener);
        if (!caption.isEmpty()) dialog->setWindowTitle(caption);
    }
    return dialog->exec() == QDialog::Accepted;
}

void TfrmBillsOfMtlPrint::btnOKClick()
{
    ui::reportFailures(this, [&] {
        const int count = recordCount();
        if (count == 0) return reject();
        if (ui::WindowRegistry::instance().findInstance(QString::fromLatin1(TfrmMfgReceipt::InstanceName)))
            throw std::runtime_error("Aplikasi konflik...\rSilahkan tutup form 'Penerimaan Produksi'");
        services::PrintDialogSetup setup;
        setup.documentName = QStringLiteral("Bill of Materials");
        setup.copies = 2;
        setup.collate = true;
        const std::optional<services::PrintRequest> chosen =
            services::PrinterService::instance().printDialog(setup, this);
        if (!chosen) return;  // the dialog stays open

        {
            ui::WaitCursor wait;
            ProgressBar1->setMaximum(count);
            TrptBillofMtl report(db_, selection_, TfrmBS1::quickReportA4());
            services::PrintRequest request = *chosen;
            request.fromPage = 1;
            request.toPage = 0;
            report::Document document = report.render();
            // Collated copies are the whole set once per copy, in one job; uncollated ones are
            // the printer's own copy count.
            if (request.collate && request.copies > 1) {
                const std::vector<report::Page> once = document.pages;
                for (int copy = 1; copy < request.copies; ++copy)
                    document.pages.insert(document.pages.end(), once.begin(), once.end());
                request.copies = 1;
                request.collate = false;
            }
            if (!report::PagePrinter::instance().print(document, request)) return;
        }
        // One receipt is printed again whenever asked: it is never marked.
        if (count == 1) return reject();
        lblRecordCount->setText(QString::number(count) + QStringLiteral(" order akan diperbaharui"));
        if (!ui::askYesNo(QStringLiteral("Apakah dapat mencetak Order Produksi?"), this)) return reject();
        lblRecordCount->setText(QStringLiteral("Pembaharuan penerimaan"));
        int skipped = 0;
        try {
            skipped = manufacturing::markBillsPrinted(db_, read_,
                                                      [this] { ProgressBar1->setValue(ProgressBar1->value() + 1); });
        } catch (...) {
            ProgressBar1->setValue(0);
            throw;
        }
        accept();
        if (skipped > 0)
            ui::showInformation(
                QStringLiteral("Satu atau lebih data order tidak dapat diubahsebagai data telah dicetak "
                               "karena terjadi perubahan atau dihapus sejak terakhir data ditampilkan."),
                parentWidget());
    });
}
