#pragma once
// The header of a payables invoice as both invoice editors show it: the payables invoice
// editor (TfrmAPInvoice, with its distribution lines) and the opening payables editor
// (TfrmAPInvoiceBalance, the header alone). The vendor is chosen by number through the
// vendor pick dialog, or by name in the combo box, and brings its description, currency,
// discount percent, due and discount dates; the amount keeps what is owed and the discount
// up to date; the read-only amounts and dates explain themselves when typed into; the
// caption is "Invoice Baru" or "Invoice " and the number. A posted invoice is read-only.
//
// A derived editor lays out whatever follows the header, fills a new invoice in newInvoice()
// (takeInvoiceId() first) and runs checkHeader() and checkVendorStillThere() from its
// headerBeforePost().

#include "core/DocumentEditor.h"
#include "platform/db/Money.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace ui {
class DateEdit;
}

namespace payables {

// An invoice editor's settings: the `APInv` row by `APInvoiceID`, the invoice's save messages.
ui::EditorSettings invoiceEditorSettings(const QString& instanceName, const QString& listWindow);

class InvoiceHeaderEditor : public core::DocumentEditor {
    Q_OBJECT
public:
    QLineEdit* editVendorNo;
    QComboBox* cboVendor;
    QToolButton* btnVendor;
    QLineEdit* editInvoiceNo;
    QLineEdit* editPurchaseOrderNo;
    QLabel* lblPurchaseOrderNo;
    QLineEdit* editDescription;
    QLabel* lblDescription;
    QLineEdit* editInvoiceAmount;
    QLineEdit* editPaidAmount;
    QLineEdit* editOwing;
    ui::DateEdit* editInvoiceDate;
    ui::DateEdit* editDueDate;
    QLineEdit* editDiscountDate;
    QLineEdit* editGLPeriod;
    QLineEdit* editGLYear;
    QLineEdit* editDiscPC;
    QLineEdit* editDiscountAmount;
    QLabel* txtAddress;
    QLabel* txtTerms;
    QLabel* lblPosted;

    // The vendor chosen by number: the pick dialog opened with `key` typed (none: without).
    void pickVendor(QChar key = {});

protected:
    // `purchaseOrderCaption`: the caption of the `PurchaseOrderNo` edit.
    InvoiceHeaderEditor(db::Database& db, ui::EditorSettings settings, const QString& purchaseOrderCaption,
                        QWidget* parent);

    // A new header: its identifier from `APInvCtl`.
    virtual void newInvoice(db::Dataset& ds) = 0;
    // Takes the identifier at once (an abandoned invoice uses it up) and marks the new invoice
    // unposted, the discount not taken, an opening invoice or not; returns the identifier.
    int64_t takeInvoiceId(db::Dataset& ds, bool opening);

    // The save's first checks: a vendor chosen ("Data 'Supplier' harus diisi!"), then the
    // period test.
    void checkHeader();
    // The save's last check: the vendor still there (a suspended one keeps its invoices);
    // then what is owed and the discount worked out again.
    void checkVendorStillThere();
    // Shows the vendor's address and terms, the caption, the posted mark and the discount
    // percent's lock as the header stands.
    virtual void showState();

    QString postedMessage() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader(const QString& purchaseOrderCaption);
    void vendorChanged();
    void amountChanged();
    void showVendorNo();
    void lockDiscountPercent(bool locked);
};

}  // namespace payables
