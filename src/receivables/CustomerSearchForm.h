#pragma once
// The customer pick dialog ("Konsumen"): every customer with a number box (matching case), a
// name box (ignoring case) and a customer-type filter. Created once per company and kept;
// every caller goes through pickCustomer, which sets what the dialog relies on each time.

#include <optional>

#include "platform/db/Table.h"
#include "platform/ui/PickDialog.h"

class QComboBox;

namespace receivables {

class TfrmCustomerSearch : public ui::PickDialog {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmCustomerSearch";

    explicit TfrmCustomerSearch(db::Database& db, QWidget* parent = nullptr);

    // The current row's customer (0 when there is none). Writing moves to that customer, or
    // to the first row when it is not shown; 0 moves to the first row.
    qint64 CustomerID() const;
    void setCustomerID(qint64 id);
    // The customers of one type; 0 shows every customer again.
    void setTypeFilter(int customerTypeId);

    db::Table tblCustomer;
    QLineEdit* editFindCustomerNo;
    QLineEdit* editFindCustomerName;
    QComboBox* cboCustomerType;

protected:
    QString suspendedMessage(const db::Record& row) const override;
    QString deletedMessage(const db::Record& row) const override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void fillTypes();
};

void registerCustomerSearchWindow();
// After customers changed: the picker's table re-read when it exists and is open.
void refreshCustomerPicker();

// What a document's customer box asks of the picker.
struct CustomerPick {
    bool allowSuspended = false;   // payments: true; invoices, orders and shipments: false
    qint64 currentCustomerId = 0;  // the document's customer, 0 for none
    QChar passedKey;               // the character typed in the box, none for a click
};

// The calling protocol every document follows: the picker found or created, its type filter
// removed, sorted by number while `numberBox` has the focus (else by name), placed under
// `numberBox`, shown modally. The chosen CustomerID on OK, nothing on Cancel.
std::optional<qint64> pickCustomer(QWidget* numberBox, const CustomerPick& pick);

}  // namespace receivables
