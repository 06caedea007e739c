#pragma once
// The customer editor ("Konsumen"): number, name, address and ways to reach the customer on
// "Data"; the delivery addresses on "Pengiriman"; credit limit, terms, statement message and
// currency on "Kebijakan"; type, price list, staff and taxes on "Penjualan"; contact persons
// on "Kontak"; notes on "Catatan". A new customer takes its number and identifier from the
// counter at once. Several editors may be open, each on its own customer ("frmCustomer",
// "frmCustomer_1", …).

#include <optional>

#include "platform/ui/RecordEditor.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace receivables {

// Opens the customer editor on a stored customer after the right "Customers", on its
// delivery addresses when `atShipto`; nullptr when refused or there is no such customer
// (nothing is shown then).
QWidget* openCustomerEditor(qint64 customerId, bool atShipto = false);

}  // namespace receivables

class TfrmCustomer : public ui::RecordEditor {
    Q_OBJECT
public:
    explicit TfrmCustomer(db::Database& db);

    // A customer's contacts and delivery addresses, written by their own editors.
    enum class Child { Contact, Shipto };
    // After a child row of `customerId` was written: every open customer editor of that
    // customer re-reads that page's rows and moves to the row of `key` (failures ignored).
    static void childSaved(qint64 customerId, Child child, const QVariant& key);

    // Loads what the page at `index` needs when it is first brought forward: the delivery
    // addresses, the contacts.
    void PageControl1Change(int index);
    db::Query& qryShipto() { return *shipto_; }
    db::Query& qryCContact() { return *contacts_; }

    QTabWidget* pageControl;
    QWidget* tabData;
    QWidget* tabShipto;
    QWidget* tabPolicy;
    QWidget* tabSales;
    QWidget* tabContacts;
    QWidget* tabNotes;

    QLineEdit* editCustomerNo;
    QCheckBox* chkSuspended;
    QLineEdit* editCustomerName;
    QLineEdit* editAddressLine1;
    QLineEdit* editAddressLine2;
    QLineEdit* editCity;
    QLineEdit* editStateProv;
    QLineEdit* editZipCode;  // typed in upper case
    QLineEdit* editCountry;
    QLineEdit* editPhone;
    QLineEdit* editFax;
    QLineEdit* editContact;
    QLineEdit* editEMail;
    QPushButton* btnEMail;
    QLineEdit* editWebPage;
    QPushButton* btnWebPage;

    QTableView* gridShipto;  // default addresses in bold
    QPushButton* btnShiptoNew;
    QPushButton* btnShiptoEdit;
    QPushButton* btnShiptoDelete;

    QCheckBox* chkCOD;
    QLineEdit* editCreditLimit;
    QLineEdit* editNetDays;
    QLineEdit* editDiscPC;
    QLineEdit* editDiscDays;
    QPlainTextEdit* memoCustomerMessage;
    QCheckBox* chkPrintStatement;
    QComboBox* cboCurrency;
    QPushButton* btnCurrency;

    QComboBox* cboCustomerType;
    QPushButton* btnCustomerType;
    QComboBox* cboPriceList;
    QPushButton* btnPriceList;
    QComboBox* cboSalesman;
    QPushButton* btnSalesman;
    QCheckBox* chkAllowBackorders;
    QComboBox* cboTax1;
    QPushButton* btnTax1;
    QComboBox* cboTax2;
    QPushButton* btnTax2;
    QLineEdit* editTax1ExemptionNo;
    QLineEdit* editTax2ExemptionNo;
    QLineEdit* editTaxNo;

    QTableView* gridContacts;
    QPushButton* btnContactNew;
    QPushButton* btnContactEdit;
    QPushButton* btnContactDelete;
    QAction* mnuContactPhone;  // pop-up "Telepon", enabled when the contact has a number
    QAction* mnuContactEMail;  // pop-up "E-Mail", enabled when the contact has an address

    QPlainTextEdit* memoNotes;
    QAction* mnuWordWrap;

public slots:
    void btnEMailClick();
    void btnWebPageClick();
    // The pages' own commands: a new row (the customer saved first, when new), the current
    // row in its editor (a new one without a row), the current row deleted after a question.
    void newChild(Child child);
    void editChild(Child child);
    void deleteChild(Child child);

protected:
    void headerBeforePost() override;
    void afterSave(bool inserted) override;

private:
    db::Query& children(Child child) const { return child == Child::Contact ? *contacts_ : *shipto_; }
    // Opens the child editor, set to this customer, on `key` (a new row when invalid); false
    // when the row is gone.
    bool openChildEditor(Child child, const QVariant& key);
    void reopenChildren(Child child, const QVariant& key);
    // The grid's buttons and pop-up entries "Tambah", "Ubah", "Hapus"; returns the pop-up.
    QMenu* addChildCommands(QWidget* page, QTableView* grid, Child child, QPushButton*& add, QPushButton*& edit,
                            QPushButton*& remove);
    void newCustomer(db::Dataset& ds);
    void showTitle();
    void showButtons();
    void refuseOnPage(QWidget* page, QWidget* control, const QString& message);

    std::unique_ptr<db::Query> shipto_;
    std::unique_ptr<db::Query> contacts_;
};
