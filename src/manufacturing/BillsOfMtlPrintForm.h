#pragma once
// "Cetak Tagihan Material": prints the bills of materials of the production receipts chosen
// (those not printed yet, an order's, or one receipt's) on the printer and copies the print
// dialog asks for, then, when more than one receipt was printed and the user confirms it,
// marks them printed in one transaction. A receipt another user changed or deleted since the
// dialog read it is left unmarked and reported once. Printing one receipt never marks it.
// Refused while a production receipt editor is open.

#include <QList>

#include "core/DocumentPrintDialog.h"
#include "manufacturing/BillofMtlReport.h"
#include "manufacturing/MfgReceiptCommands.h"

class TfrmBillsOfMtlPrint : public core::DocumentPrintDialog {
    Q_OBJECT
public:
    TfrmBillsOfMtlPrint(db::Database& db, const manufacturing::BillSelection& selection, QWidget* parent = nullptr);

    // The openers: the default printer checked first, then the dialog captioned `caption`
    // (empty keeps its own) shown modally over `opener`; true when it returned OK (the
    // opener refreshes its list).
    static bool printBills(db::Database& db, const manufacturing::BillSelection& selection, const QString& caption,
                           QWidget* opener);

protected:
    std::unique_ptr<report::Report> createReport() override;
    // One receipt is printed again whenever asked: it is never marked.
    bool marksWhenPrinted() const override { return recordCount() > 1; }
    // Production receipts carry no UpdateNo: the marking compares the whole row as read.
    void rememberDocuments() override {}
    bool markDocuments(const std::function<void()>& step) override;

private:
    manufacturing::BillSelection selection_;
    QList<manufacturing::ReadReceipt> read_;  // what is printed, as it was read
};
