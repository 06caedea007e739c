#pragma once
// "Cetak Order Pembelian": prints the purchase order document of one order (any status) or of
// every outstanding order not printed yet, and marks them printed through the shared print
// dialog of documents. A reprint or a single work sheet is printed without being marked.

#include "core/DocumentPrintDialog.h"

class TfrmPurchaseOrdersPrint : public core::DocumentPrintDialog {
    Q_OBJECT
public:
    // Without `orderId`: the outstanding orders not printed yet.
    TfrmPurchaseOrdersPrint(db::Database& db, std::optional<qint64> orderId, QWidget* parent = nullptr);

    // Opens the dialog over `list` (the default printer checked first) for order `orderId`, or
    // for every unprinted outstanding order without one; true when it printed and marked.
    static bool printOrders(db::Database& db, std::optional<qint64> orderId, QWidget* list);

protected:
    std::unique_ptr<report::Report> createReport() override;
    bool marksWhenPrinted() const override;

private:
    std::optional<qint64> orderId_;
    bool singleWorkSheet_ = false;
};
