#pragma once
// The vendor editor ("Supplier"): number (from the counter when new) and suspension, name,
// address and the means to reach the vendor on "Data"; terms, currency, type, default invoice
// description and tax number on "Kebijakan"; the contact persons on "Kontak" (each saved on
// its own by the contact editor, so a new vendor is saved first); notes on "Catatan".
// Several editors may be open at once, also of one vendor.

#include <QVariant>

#include <memory>

#include "platform/db/Query.h"
#include "platform/ui/RecordEditor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace payables {

// Opens an editor on a stored vendor and shows it: the rights check "Vendors" first; nothing
// opens (and no message) when refused or there is no such vendor. The "Supplier" entries of
// the document lists use it.
QWidget* openVendorEditor(qint64 vendorId);

}  // namespace payables

class TfrmVendor : public ui::RecordEditor {
    Q_OBJECT
public:
    explicit TfrmVendor(db::Database& db);

    // The "Kontak" tab's contacts of the vendor being edited (opened with the tab).
    db::Query& qryVContact() const { return *contacts_; }
    // Re-reads the contacts and moves to `contactId` (when given): after a contact was saved.
    void refreshContacts(const QVariant& contactId = {});
    // The vendor being edited (empty while a new vendor's numbering failed).
    QVariant vendorId() const;

    QTabWidget* pageControl;
    QWidget* tabData;
    QWidget* tabPolicy;
    QWidget* tabContacts;
    QWidget* tabNotes;
    QLineEdit* editVendorNo;
    QCheckBox* chkSuspended;
    QLineEdit* editVendorName;
    QLineEdit* editAddressLine1;
    QLineEdit* editAddressLine2;
    QLineEdit* editCity;
    QLineEdit* editStateProv;
    QLineEdit* editZipCode;
    QLineEdit* editCountry;
    QLineEdit* editPhone;
    QLineEdit* editFax;
    QLineEdit* editContact;
    QLineEdit* editEMail;
    QLineEdit* editWebPage;
    QToolButton* btnDial;
    QToolButton* btnEMail;
    QToolButton* btnWebPage;
    QLineEdit* editDiscPC;
    QLineEdit* editDiscDays;
    QLineEdit* editNetDays;
    QLineEdit* editDelayDays;
    QComboBox* cboCurrency;
    QToolButton* btnCurrency;
    QComboBox* cboVendorType;
    QToolButton* btnVendorType;
    QLineEdit* editDefaultInvDescription;
    QLineEdit* editTaxNo;
    QTableView* grdContacts = nullptr;
    QPushButton* btnContactNew;
    QPushButton* btnContactEdit;
    QPushButton* btnContactDelete;
    QMenu* popupContacts;
    QAction* mnuContactPhone;
    QAction* mnuContactEMail;
    QPlainTextEdit* memoNotes;

public slots:
    void btnContactNewClick();
    void btnContactEditClick();
    void btnContactDeleteClick();
    void btnCurrencyClick();
    void btnVendorTypeClick();
    void btnWebPageClick();

protected:
    void headerBeforePost() override;
    void afterSave(bool inserted) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildData();
    void buildPolicy();
    void buildContacts();
    void newVendor(db::Dataset& ds);
    void showTitle();
    void showButtons();
    void pageChanged();
    // The tab's contacts opened for the vendor being edited.
    void openContacts();
    bool hasContact() const;
    QString contactName() const;

    std::unique_ptr<db::Query> contacts_;
};
