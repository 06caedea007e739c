#pragma once
// The customer list ("Konsumen"): the live customers with their running balance, those over
// their credit limit marked yellow; new, edit, delete (marked with the time at once, without
// a question), refresh, filter by staff, type, currency, price list and suspension, find,
// sort by number or name, e-mail, and the printed list.

#include <functional>
#include <optional>

#include "platform/report/ListReport.h"
#include "platform/ui/ListDialogs.h"
#include "platform/ui/ListWindow.h"

class QRadioButton;

namespace db {
class Record;
}

namespace receivables {

// A customer whose positive credit limit its balance exceeds (no balance row: not over).
bool overCreditLimit(const db::Record& row);

// What the customer buttons of other windows do: the rights check "Customers", then the list
// found (its filter reset, re-read unfiltered) or created, positioned on the customer (the
// first row when it is not listed) and shown. Nullptr when refused or no company is open.
QWidget* openCustomersAt(std::optional<qint64> customerId);

// Re-reads the data module's customers and the picker's, where they are open: after every
// write of a customer.
void customersChanged();

void registerCustomerWindows();

// The customer's payments ("&Pembayaran"), plugged in by the payment list: the entry stays
// off until then.
void setCustomerPaymentsView(std::function<void(qint64 customerId)> view);

}  // namespace receivables

class TfrmCustomers : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmCustomers(db::Database& db, QWidget* parent = nullptr);

    void rerunQuery() override;

    QAction* mnuSortCustomerNo;
    QAction* mnuSortCustomerName;
    QAction* mnuARInvoices;  // "&Faktur Tagihan": offered once the invoice list exists
    QAction* mnuPayments;    // "&Pembayaran": offered once the payment list exists
    QAction* mnuEMail;       // pop-up "E-Mail", enabled when the customer has an address

public slots:
    void mnuEMailClick();

protected:
    std::unique_ptr<ui::RecordEditor> createEditor() override;
    void printList() override;
};

class TfrmCustomersFilter : public ui::LookupFilterDialog {
    Q_OBJECT
public:
    explicit TfrmCustomersFilter(QWidget* parent = nullptr);

    // The chosen identifiers (0 when none); writing chooses one.
    int SalesmanID() const;
    int CustomerTypeID() const;
    int CurrencyID() const;
    int PriceListID() const;
    void setSalesmanID(int id);
    void setCustomerTypeID(int id);
    void setCurrencyID(int id);
    void setPriceListID(int id);

    QComboBox* cboSalesman;  // "Admin:", hidden as delivered
    QComboBox* cboCustomerType;
    QComboBox* cboCurrency;
    QComboBox* cboPriceList;
};

class TfrmCustomersFind : public ui::CodeNameFindDialog {
    Q_OBJECT
public:
    explicit TfrmCustomersFind(QWidget* parent = nullptr);

    QLineEdit* editCustomerNo;
    QComboBox* cboCustomer;
};

class TrptCustomers : public report::ListReport {
public:
    // `condition` and `order`: the list query's condition and order lines; `params`: the
    // values they name.
    TrptCustomers(db::Database& db, const QString& condition, const QString& order, const QVariantMap& params,
                  bool quickReportA4);
};
