#pragma once
// The payables reports wizard ("Laporan Hutang"): choose one of the four reports on what is
// owed to vendors, then its as-of date or period, currency and vendor, then preview it. An
// empty currency or vendor means every one. One wizard per company, not modal; "Batal" hides
// it; each preview is a report of its own.

#include <QDate>

#include "core/ReportWizard.h"

class QComboBox;
class QLabel;
class QToolButton;

namespace db {
class Database;
}

class TfrmAPReports : public core::ReportWizard {
    Q_OBJECT
public:
    explicit TfrmAPReports(db::Database& db, QWidget* parent = nullptr);

    // The list's entries, in order.
    enum ReportIndex { OpenPayables, AgedPayables, AgedPayablesSummary, APHistory };

    QLabel* lblAsOfDate;
    QWidget* AsOfDateBox;  // the date box with its calendar button
    QLineEdit* editAsOfDate;
    QToolButton* btnAsOfDate;
    QLabel* lblCurrency;
    QComboBox* cboCurrency;
    QLabel* lblVendor;
    QComboBox* cboVendor;

    // The combo's key, 0 when it is empty; writing chooses the key.
    int CurrencyID() const;
    void setCurrencyID(int id);
    int VendorID() const;
    void setVendorID(int id);
    int GLPeriod = 0;
    int GLYear = 0;
    QDate AsOfDate1;

    void FormShow() override;

protected:
    void showChoices(int row) override;
    void preview() override;

private:
    db::Database& db_;
};

namespace payables {

// Makes the wizard known to the window registry, so the menu's payables report entry opens it.
void registerReportWindows();

}  // namespace payables
