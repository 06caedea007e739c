/*
 * Builds the print dialog for sales return documents on the shared document print dialog.
 * returnPrint supplies the texts, the SOReturn table and key, and the BillOfLadingPrinted flag to
 * set after a confirmed print, printing one uncollated copy. The constructor loads the documents
 * from a TrptSOReturn selection. Given one return id, it also reads that return's shipment number
 * and printed flag to decide whether this is a reprint. createReport builds the same report for
 * the actual print, and printReturns runs the dialog modally.
 */
#include "sales/SOReturnPrintForm.h"

#include "platform/db/Database.h"
#include "sales/SOReturnForm.h"
#include "sales/SalesOrderDocuments.h"

namespace {

// Passed to the base constructor, so it is built before any member of the dialog exists.
core::DocumentPrintSetup returnPrint()
{
    core::DocumentPrintSetup s{"frmSOReturnPrint",
                               QStringLiteral("Cetak surat jalan"),
                               QStringLiteral(" surat jalan yang akan dicetak"),
                               QStringLiteral(" retur jual yang akan diperbaharui"),
                               QStringLiteral("Apakah surat retur telah dicetak tanpa masalah?"),
                               QStringLiteral("Perbahruan retur jual"),
                               TfrmSOReturn::InstanceName,
                               {},  // an open editor is brought to the front instead
                               QStringLiteral("Retur Penjualan"),
                               "SOReturn",
                               "SOReturnID"};
    s.flagField = "BillOfLadingPrinted";
    s.copies = 1;
    s.collate = false;
    s.skipped = QStringLiteral(
        "Satu atau lebih pengiriman tidak dapat diperbaharui, karena telah diubah atau dihapus sejak data terakhir "
        "ditampilkan.");
    return s;
}

}  // namespace

TfrmSOReturnPrint::TfrmSOReturnPrint(db::Database& db, std::optional<qint64> returnId, QWidget* parent)
    : core::DocumentPrintDialog(db, returnPrint(), parent), returnId_(returnId)
{
    // The documents come from the same selection that createReport prints, so the count shown
    // matches what is printed.
    TrptSOReturn selection(db_, returnId_);
    setDocuments(selection.orderIds());
    // Only a single return can be a reprint; COALESCE turns a null flag into 0, so an unset flag
    // means a first print that will be marked.
    if (returnId_) {
        auto st =
            db_.prepare("SELECT ShipmentNo, COALESCE(BillOfLadingPrinted, 0) FROM SOReturn WHERE SOReturnID = :id");
        st.bind(":id", QVariant(qlonglong(*returnId_)));
        // With no row for the id, reprint_ stays false and the caption is left as set up.
        if (st.step()) {
            reprint_ = st.getBool(1);
            setDocumentCaption(QStringLiteral("Cetak ulang surat jalan"), st.getText(0), reprint_);
        }
    } else {
        setWindowTitle(QStringLiteral("Cetak Retur Jual"));
    }
}

std::unique_ptr<report::Report> TfrmSOReturnPrint::createReport()
{
    return std::make_unique<TrptSOReturn>(db_, returnId_);
}

bool TfrmSOReturnPrint::printReturns(db::Database& db, std::optional<qint64> returnId, QWidget* list)
{
    // The dialog is built through the lambda inside runModal, with the list as its parent; the
    // result is runModal's.
    return runModal([&] { return std::make_unique<TfrmSOReturnPrint>(db, returnId, list); });
}
