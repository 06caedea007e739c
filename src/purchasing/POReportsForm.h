#pragma once
// The purchasing reports wizard ("Laporan Order pembelian"): choose the receipts, the receipt
// lines, the return lines or the stock availability, then a vendor and an item (or an item
// type, an item and below-minimum only), then preview it. An empty choice means every one.
// One wizard per company, not modal; after a preview it shows its list again with the
// choices kept.

#include "manufacturing/StockReportWizard.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace db {
class Database;
}

class TfrmPOReports : public manufacturing::StockReportWizard {
    Q_OBJECT
public:
    explicit TfrmPOReports(db::Database& db, QWidget* parent = nullptr);

    // The list's entries, in order.
    enum ReportIndex { Receipts, ReceiptLines, ReturnLines, StockItems };

    QLabel* lblVendor;
    QComboBox* cboVendor;

    void FormShow() override;

protected:
    void showChoices(int row) override;
    std::unique_ptr<report::Report> ownReport(int row, bool quickReportA4) override;
};

namespace purchasing {

// Makes the wizard known to the window registry, so the menu's purchasing report entry opens it.
void registerReportWindows();

}  // namespace purchasing
