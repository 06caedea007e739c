#pragma once
// "Cetak Faktur Piutang": prints the receivables invoices through the firm's report file
// Reports/Invoice.fr3 (its layout, printer and copies), either every live invoice not printed
// yet or one chosen invoice, and after a first print, once the user says it came out right,
// marks them printed in one transaction. A reprint marks nothing. A missing or broken report
// file is an error and marks nothing. Customer balances are left to the posting.

#include <memory>
#include <optional>

#include "core/DocumentPrintDialog.h"

namespace receivables {
class InvoicePrintData;
}

class TfrmARInvoicesPrint : public core::DocumentPrintDialog {
    Q_OBJECT
public:
    // Without `invoiceId`: every live invoice not printed yet, under the dialog's own caption.
    TfrmARInvoicesPrint(db::Database& db, std::optional<qint64> invoiceId = {}, QWidget* parent = nullptr);
    ~TfrmARInvoicesPrint() override;

    // The single-invoice opener's caption: "Cetak Ulang Faktur Piutang <no>" for an invoice
    // printed already, else "Cetak Faktur Piutang <no>"; the first marks nothing.
    void setReprint(bool reprint, const QString& invoiceNo);
    bool isReprint() const { return reprint_; }

    // The report file as loaded for a print: its data set and variables bound to `data`.
    static std::unique_ptr<report::Report> loadInvoiceReport(receivables::InvoicePrintData& data);

    // Opens the dialog over `list` (the default printer checked first) for the chosen invoice,
    // or for every unprinted one with 0; true when it printed and marked.
    static bool printInvoices(db::Database& db, std::optional<qint64> invoiceId, QWidget* list);

protected:
    std::unique_ptr<report::Report> createReport() override;
    bool printDocuments() override;
    bool marksWhenPrinted() const override { return !reprint_; }

private:
    std::optional<qint64> invoiceId_;
    bool reprint_ = false;
    std::unique_ptr<receivables::InvoicePrintData> data_;
};
