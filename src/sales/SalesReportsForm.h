#pragma once
// The sales analysis wizard ("Laporan Penjualan"): choose the invoice register or one of the
// eight analyses of posted invoice lines, then the period and, as the report offers them, a
// salesman, a customer, an item type and an item, then preview it. An empty box means every
// one. One wizard per company, not modal; the period and year it last read hold for the whole
// program run; after a preview it shows its list again with the choices kept.

#include "core/ReportWizard.h"
#include "sales/SalesAnalysisQuery.h"

class QComboBox;
class QLabel;

namespace db {
class Database;
}

class TfrmSalesReports : public core::ReportWizard {
    Q_OBJECT
public:
    explicit TfrmSalesReports(db::Database& db, QWidget* parent = nullptr);

    QLabel* lblSalesman;
    QComboBox* cboSalesman;
    QLabel* lblCustomer;
    QComboBox* cboCustomer;
    QLabel* lblItemType;
    QComboBox* cboItemType;
    QLabel* lblItem;
    QComboBox* cboItem;

    // The box's key, 0 when it holds no choice; writing chooses the key.
    int SalesmanID() const;
    void setSalesmanID(int id);
    int CustomerID() const;
    void setCustomerID(int id);
    int ItemTypeID() const;
    void setItemTypeID(int id);
    int ItemID() const;
    void setItemID(int id);

    static int GLPeriod;
    static int GLYear;

    void FormShow() override;

protected:
    void showChoices(int row) override;
    void preview() override;

private:
    sales::SalesChoices choices() const;

    db::Database& db_;
};

namespace sales {

// Makes the wizard known to the window registry, so the menu's sales report entry opens it.
void registerSalesReportWindows();

}  // namespace sales
