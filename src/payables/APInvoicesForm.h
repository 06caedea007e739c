#pragma once
// The invoice list ("Invoice Hutang"): the live payables invoices with their vendor, newest
// first, the outstanding ones only while "&Outstanding" is checked; new, edit, delete (marked
// deleted at once, without a question; a posted invoice's effects stay), filter by vendor,
// currency and posted state, find by vendor and invoice number, sort, the printed list, the
// export "Hutang", the payments applied to an invoice, its vendor, and the invoice posting
// followed by the journal posting, offered again when the list closes.

#include <QPointer>

#include <memory>

#include <vector>

#include "payables/VendorFindFields.h"
#include "platform/db/Query.h"
#include "platform/ui/ListDialogs.h"
#include "platform/ui/ListWindow.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace payables {

// Makes the invoice list, its dialogs and its editor known to the window registry, plugs the
// vendor list's "&Invoices" into it, and lets the ledger history open an "AP"/"Inv" line's
// invoice.
void registerInvoiceWindows();

// The list's filter conditions for these choices (0: not chosen; posted 1 "Ya", 0 "Tidak",
// -1 "Semua").
ui::FilterConditions invoiceFilterConditions(int vendorId, int currencyId, int posted);

// Opens the invoice editor on a stored invoice (read-only once posted); nullptr when there is
// no such invoice.
QWidget* openInvoice(qint64 apInvoiceId);

}  // namespace payables

class TfrmAPInvoiceCheques;

class TfrmAPInvoices : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmAPInvoices(db::Database& db, QWidget* parent = nullptr);

    QAction* mnuSortInvoiceDate;
    QAction* mnuSortDueDate;
    QAction* mnuSortInvoiceNo;
    QAction* mnuSupplier;
    QAction* mnuPayments;
    QAction* mnuEMail;

    // The payments windows opened from the list and still open.
    std::vector<TfrmAPInvoiceCheques*> paymentWindows() const;

public slots:
    void mnuSupplierClick();
    void mnuPaymentsClick();
    void mnuEMailClick();
    // An opening invoice is changed in the opening payables editor.
    void mnuEditClick() override;

protected:
    // A list of invoices of its own (the opening payables) with these settings.
    TfrmAPInvoices(db::Database& db, ui::ListSettings settings, QWidget* parent);

    void closeEvent(QCloseEvent* event) override;
    // A posted invoice keeps its voucher and the vendor's balance: it is not deleted.
    void deleteRow() override;

private:
    std::vector<QPointer<TfrmAPInvoiceCheques>> payments_;
};

// "Filter Hutang": vendor, currency and posted state.
class TfrmAPInvoicesFilter : public core::PartyDocumentFilter {
    Q_OBJECT
public:
    explicit TfrmAPInvoicesFilter(QWidget* parent = nullptr);

    int VendorID() const { return partyId(); }
    void setVendorID(int id) { setPartyId(id); }

    QComboBox* cboVendor;
};

// "Find Invoice": a vendor (by number or name) and an invoice number, within the rows listed.
// Locates a invoice by vendor and number (the shared payables find).
class TfrmAPInvoicesFind : public payables::VendorDocumentFind {
    Q_OBJECT
public:
    explicit TfrmAPInvoicesFind(QWidget* parent = nullptr);

    QLineEdit* editVendorNo;
    QComboBox* cboVendor;
    QLineEdit* editInvoiceNo;
};

// "Bukti Pembayaran": the payments applied to one invoice, a small window that stays on top.
class TfrmAPInvoiceCheques : public QWidget {
    Q_OBJECT
public:
    TfrmAPInvoiceCheques(db::Database& db, qint64 apInvoiceId, const QString& invoiceNo, QWidget* parent = nullptr);

    db::Query& query() { return query_; }
    QTableView* DBGrid1;

private:
    db::Query query_;
};
