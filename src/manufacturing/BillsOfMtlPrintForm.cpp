/*
 * Backs the bill-of-materials print dialog. The constructor reads the chosen receipts' whole rows,
 * joined to existing items and ordered by receipt number, and hands their IDs to the base dialog
 * as its documents. createReport builds the report over the same selection. markDocuments passes
 * the rows as read to markBillsPrinted, which marks the receipts.
 */
#include "manufacturing/BillsOfMtlPrintForm.h"

#include "core/BS1Form.h"
#include "manufacturing/MfgReceiptForm.h"
#include "platform/db/Database.h"
#include "platform/report/PagePrinter.h"
#include "platform/services/PrinterService.h"

namespace {

core::DocumentPrintSetup billPrint()
{
    return {"frmBillsOfMtlPrint",
            QStringLiteral("Cetak Tagihan Material"),
            QStringLiteral(" tagihan material yang akan dicetak."),
            QStringLiteral(" order akan diperbaharui"),
            QStringLiteral("Apakah dapat mencetak Order Produksi?"),
            QStringLiteral("Pembaharuan penerimaan"),
            TfrmMfgReceipt::InstanceName,
            QStringLiteral("Aplikasi konflik...\rSilahkan tutup form 'Penerimaan Produksi'"),
            QStringLiteral("Bill of Materials"),
            "MReceipt",
            "ReceiptID"};
}

}  // namespace

TfrmBillsOfMtlPrint::TfrmBillsOfMtlPrint(db::Database& db, const manufacturing::BillSelection& selection,
                                         QWidget* parent)
    : core::DocumentPrintDialog(db, billPrint(), parent), selection_(selection)
{
    // What is printed and marked is what the dialog read: the receipts as they are now.
    db::Statement st(db_, (QStringLiteral("SELECT O.* FROM MReceipt O\nINNER JOIN Item I ON O.ItemID = I.ItemID\n") +
                           selection_.condition() + QStringLiteral("\nORDER BY O.ReceiptNo"))
                              .toStdString());
    // Only the order and receipt selections name :SelectionID in their condition; the unprinted
    // selection has no parameter to bind.
    if (selection_.kind != manufacturing::BillSelection::Kind::Unprinted)
        st.bind(":SelectionID", int64_t(selection_.id));
    while (st.step()) {
        manufacturing::ReadReceipt r;
        // Every column is kept by name with its value, so the marking can set the row as read
        // against the row as it is now.
        for (int i = 0; i < st.columnCount(); ++i) {
            r.row.emplace_back(st.columnName(i), st.getValue(i));
            if (st.columnName(i) == "ReceiptID") r.receiptId = st.getInt64(i);
        }
        read_.append(std::move(r));
    }
    QList<qint64> ids;
    for (const manufacturing::ReadReceipt& r : read_) ids.append(r.receiptId);
    // These IDs, in receipt-number order, become the dialog's documents; their count is what
    // marksWhenPrinted tests.
    setDocuments(ids);
}

bool TfrmBillsOfMtlPrint::printBills(db::Database& db, const manufacturing::BillSelection& selection,
                                     const QString& caption, QWidget* opener)
{
    return runModal([&] {
        auto dialog = std::make_unique<TfrmBillsOfMtlPrint>(db, selection, opener);
        // An empty caption leaves the title that the setup gave.
        if (!caption.isEmpty()) dialog->setWindowTitle(caption);
        return dialog;
    });
}

std::unique_ptr<report::Report> TfrmBillsOfMtlPrint::createReport()
{
    return std::make_unique<TrptBillofMtl>(db_, selection_, TfrmBS1::quickReportA4());
}

bool TfrmBillsOfMtlPrint::markDocuments(const std::function<void()>& step)
{
    // Succeeds only when markBillsPrinted returns zero; `step` is passed on unchanged.
    return manufacturing::markBillsPrinted(db_, read_, step) == 0;
}
