#pragma once
// "Cetak Penerimaan Pembelian": prints the receipt document of one receipt (or of the receipts
// not printed yet) and marks them printed, through the shared print dialog of documents.

#include <optional>

#include "core/DocumentPrintDialog.h"

class TfrmInvReceiptsPrint : public core::DocumentPrintDialog {
    Q_OBJECT
public:
    // Without `receiptId`: the receipts not printed yet.
    TfrmInvReceiptsPrint(db::Database& db, std::optional<qint64> receiptId, QWidget* parent = nullptr);

    // Opens the dialog for the receipt over `list` (the default printer checked first); true
    // when it printed.
    static bool printReceipt(db::Database& db, qint64 receiptId, const QString& receiptNo, bool printed, QWidget* list);

protected:
    std::unique_ptr<report::Report> createReport() override;

private:
    std::optional<qint64> receiptId_;
};
