#pragma once
// The print dialogs of sales orders, on the shared print dialog of documents:
// "Cetak Quote <no.>" prints one order as a quotation and writes nothing;
// "Cetak Bukti Pengambilan" prints the picking slips of one order (any status) or of every
// order on order whose slip is not printed yet, and after the user confirms the print marks
// them `PkSlipPrinted` in one transaction. A reprint ("Cetak Ulang Bukti Pengambilan <no.>")
// marks nothing.

#include <optional>

#include "core/DocumentPrintDialog.h"

class TfrmQuotesPrint : public core::DocumentPrintDialog {
    Q_OBJECT
public:
    TfrmQuotesPrint(db::Database& db, qint64 orderId, QWidget* parent = nullptr);

    // Opens the dialog over `list` (the default printer checked first) for order `orderId`.
    static void printQuote(db::Database& db, qint64 orderId, QWidget* list);

protected:
    std::unique_ptr<report::Report> createReport() override;
    bool marksWhenPrinted() const override { return false; }

private:
    qint64 orderId_;
};

class TfrmPickingSlipsPrint : public core::DocumentPrintDialog {
    Q_OBJECT
public:
    // Without `orderId`: the orders on order whose slip is not printed yet.
    TfrmPickingSlipsPrint(db::Database& db, std::optional<qint64> orderId, QWidget* parent = nullptr);

    // Opens the dialog over `list` (the default printer checked first); true when it printed
    // and marked.
    static bool printPickingSlips(db::Database& db, std::optional<qint64> orderId, QWidget* list);

    bool isReprint() const { return reprint_; }

protected:
    std::unique_ptr<report::Report> createReport() override;
    bool marksWhenPrinted() const override { return !reprint_; }

private:
    std::optional<qint64> orderId_;
    bool reprint_ = false;
};
