#pragma once
// "Cetak Daftar Muatan/Surat Jalan": prints the bills of lading of every shipment not yet
// marked printed (TrptBillOfLadingWQ) and, once the user confirms that the print came out,
// marks them BillOfLadingPrinted in one transaction, through the shared print dialog of
// documents. The printer dialog offers two copies without collation; each copy is a complete
// run of all shipments, the later ones marked "-COPY-".

#include "core/DocumentPrintDialog.h"

class TfrmBillsOfLadingPrint : public core::DocumentPrintDialog {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmBillsOfLadingPrint";

    explicit TfrmBillsOfLadingPrint(db::Database& db, QWidget* parent = nullptr);

    // Opens the dialog over `list` (the default printer checked first, its absence thrown as
    // the printer message); true when it printed and marked the shipments, so the list
    // refreshes.
    static bool printBatch(db::Database& db, QWidget* list);

protected:
    std::unique_ptr<report::Report> createReport() override;
};
