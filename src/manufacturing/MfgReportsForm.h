#pragma once
// The manufacturing reports wizard ("Laporan Produksi"): choose the production receipts, their
// usage in detail or the stock availability, then a made item and dates (or an item type, an
// item and below-minimum only), then preview it. Empty choices mean every one; the dates are
// both included. One wizard per company, not modal; after a preview it shows its list again.

#include <QDate>

#include "manufacturing/StockReportWizard.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;

namespace db {
class Database;
}

class TfrmMfgReports : public manufacturing::StockReportWizard {
    Q_OBJECT
public:
    explicit TfrmMfgReports(db::Database& db, QWidget* parent = nullptr);

    // The list's entries, in order.
    enum ReportIndex { ProductionReceipts, ProductionReceiptUsage, StockItems, UsageByReceipt, UsageByItem };

    QLabel* lblDateFrom;
    QWidget* DateFromBox;  // the date box with its calendar button
    QLineEdit* editDateFrom;
    QToolButton* btnDateFrom;
    QLabel* lblDateTo;
    QWidget* DateToBox;
    QLineEdit* editDateTo;
    QToolButton* btnDateTo;

    // The chosen item and item type, 0 when the box is empty.
    int ItemID() const;
    int ItemTypeID() const;
    // The dates as last read; a null date when the box is empty.
    QDate DateFrom;
    QDate DateTo;

    void FormShow() override;

protected:
    void showChoices(int row) override;
    std::unique_ptr<report::Report> ownReport(int row, bool quickReportA4) override;

private:
    // The item box offers the made items only, or every item; the choice stays when offered.
    void offerItems(bool madeOnly);
};

namespace manufacturing {

// Makes the wizard known to the window registry, so the menu's manufacturing report entry opens it.
void registerReportWindows();

}  // namespace manufacturing
