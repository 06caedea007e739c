/*
 * Configures the shared document print dialog for bills of lading. The setup names the Shipment
 * table, keyed by ShipmentID and flagged through BillOfLadingPrinted, and asks for two uncollated
 * copies. The constructor lists the candidate shipments, and createReport supplies a new report
 * for each print.
 */
#include "sales/BillsOfLadingPrintForm.h"

#include "sales/BillOfLadingWQReport.h"

namespace {

core::DocumentPrintSetup billOfLadingPrint()
{
    core::DocumentPrintSetup setup{TfrmBillsOfLadingPrint::InstanceName,
                                   QStringLiteral("Cetak Daftar Muatan/Surat Jalan"),
                                   QStringLiteral(" surat jalan yang akan dicetak"),
                                   QStringLiteral(" pengiriman yang akan diperbaharui"),
                                   QStringLiteral("Apakah surat jalan telah dicetak tanpa masalah?"),
                                   QStringLiteral("Memperbaharui pengiriman"),
                                   nullptr,
                                   {},
                                   QStringLiteral("Surat Jalan"),
                                   "Shipment",
                                   "ShipmentID"};
    setup.flagField = "BillOfLadingPrinted";
    setup.copies = 2;
    setup.collate = false;
    setup.skipped = QStringLiteral(
        "Satu atau lebih pengiriman tidak dapat diperbaharui, karena telah diubah atau dihapus sejak data "
        "terakhir ditampilkan.");
    return setup;
}

}  // namespace

TfrmBillsOfLadingPrint::TfrmBillsOfLadingPrint(db::Database& db, QWidget* parent)
    : core::DocumentPrintDialog(db, billOfLadingPrint(), parent)
{
    // A temporary report is built only to run its shipment query, so the document list is fixed
    // when the dialog opens.
    TrptBillOfLadingWQ selection(db_);
    setDocuments(selection.shipmentIds());
}

std::unique_ptr<report::Report> TfrmBillsOfLadingPrint::createReport()
{
    // A new report each time starts runs_ at 0, so the first copy of every print is unmarked.
    return std::make_unique<TrptBillOfLadingWQ>(db_);
}

bool TfrmBillsOfLadingPrint::printBatch(db::Database& db, QWidget* list)
{
    return runModal([&] { return std::make_unique<TfrmBillsOfLadingPrint>(db, list); });
}
