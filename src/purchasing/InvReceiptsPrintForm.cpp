/*
 * Sets up the shared document print dialog for receipt documents. receiptPrint() supplies the
 * captions, the conflict message naming the receipt editor's instance, and the IReceipt/ReceiptID
 * table and key whose rows get marked printed. One report class, TrptInvReceiptWQ, both lists the
 * receipts when the dialog is built and renders them in createReport, so both use the same
 * receiptId_ selection.
 */
#include "purchasing/InvReceiptsPrintForm.h"

#include "purchasing/InvReceiptForm.h"
#include "purchasing/InvReceiptWQReport.h"

namespace {

core::DocumentPrintSetup receiptPrint()
{
    // The fields are positional in DocumentPrintSetup's order. TfrmInvReceipt::InstanceName lets
    // the dialog tell when a receipt editor is open and show the conflict message.
    return {"frmInvReceiptsPrint",
            QStringLiteral("Cetak Penerimaan Pembelian"),
            QStringLiteral(" penerimaan pembelian yang akan dicetak."),
            QStringLiteral(" penerimaan akan diperbaharui"),
            QStringLiteral("Apakah dapat mencetak Penerimaan Pembelian?"),
            QStringLiteral("Perbaharuan penerimaan"),
            TfrmInvReceipt::InstanceName,
            QStringLiteral("Aplikasi konflik...\rSilahkan tutup form 'Penerimaan Pembelian'"),
            QStringLiteral("Penerimaan Barang"),
            "IReceipt",
            "ReceiptID"};
}

}  // namespace

TfrmInvReceiptsPrint::TfrmInvReceiptsPrint(db::Database& db, std::optional<qint64> receiptId, QWidget* parent)
    : core::DocumentPrintDialog(db, receiptPrint(), parent), receiptId_(receiptId)
{
    // This report instance only serves to run the header query for the ids; it is dropped at the
    // end of the constructor.
    TrptInvReceiptWQ selection(db_, receiptId_);
    setDocuments(selection.receiptIds());
}

std::unique_ptr<report::Report> TfrmInvReceiptsPrint::createReport()
{
    // Each call builds a new report, and its receiptsPrinted_ starts at 0.
    return std::make_unique<TrptInvReceiptWQ>(db_, receiptId_);
}

bool TfrmInvReceiptsPrint::printReceipt(db::Database& db, qint64 receiptId, const QString& receiptNo, bool printed,
                                        QWidget* list)
{
    return runModal([&] {
        auto dialog = std::make_unique<TfrmInvReceiptsPrint>(db, receiptId, list);
        // The printed flag goes into the caption along with the receipt number.
        dialog->setDocumentCaption(QStringLiteral("Cetak ulang Penerimaan Pembelian"), receiptNo, printed);
        return dialog;
    });
}
