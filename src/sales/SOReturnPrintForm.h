#pragma once
// "Cetak Retur Jual": prints the sales return documents, one return or every return not
// printed yet, on the shared print dialog of documents; after a first print the user confirms
// the paper came out and the returns are marked `BillOfLadingPrinted` in one transaction.
// A reprint ("Cetak ulang surat jalan <no.>") marks nothing.

#include <optional>

#include "core/DocumentPrintDialog.h"

class TfrmSOReturnPrint : public core::DocumentPrintDialog {
    Q_OBJECT
public:
    // Without `returnId`: the returns not printed yet.
    TfrmSOReturnPrint(db::Database& db, std::optional<qint64> returnId, QWidget* parent = nullptr);

    // Opens the dialog over `list` (the default printer checked first); true when it printed
    // and marked.
    static bool printReturns(db::Database& db, std::optional<qint64> returnId, QWidget* list);

    bool isReprint() const { return reprint_; }

protected:
    std::unique_ptr<report::Report> createReport() override;
    bool marksWhenPrinted() const override { return !reprint_; }

private:
    std::optional<qint64> returnId_;
    bool reprint_ = false;
};
