#pragma once
// The payables invoice editor ("Hutang", `TfrmAPInvoice`): one invoice of a vendor, its number,
// dates, amount, discount terms and period, and its distribution over ledger accounts (the
// lines), kept in memory and written with the header in one transaction by "&Simpan". The
// invoice only records the debt; the invoice posting raises the vendor's balance and writes
// its journal voucher. A new invoice takes its identifier from `APInvCtl` at once (an
// abandoned invoice uses it up) and proposes it as its six-digit number. The vendor is chosen
// by number through the vendor pick dialog, or by name in the combo box, and brings its
// description, currency, discount percent, due and discount dates. The save refuses an
// invoice without vendor, outside the company's periods, without lines, or whose lines do not
// add up to its amount. A posted invoice is read-only.
//
// AddInvoiceRecipt() builds a new invoice from a posted receipt of goods: its vendor, number,
// one line per receipt line (quantity × unit cost in cents, on the item's inventory account)
// and the vendor fees; the save refuses it when another invoice took the receipt meanwhile.
//
// Opening (the window frees itself when closed):
//   auto* w = new TfrmAPInvoice(db);
//   w->openNew();                  // numbered at once, or
//   if (!w->openRecord(id)) ...    // a stored one (false: not found; delete w)
//   w->show();

#include "payables/InvoiceHeaderEditor.h"

namespace ledger {
class AccountLineColumns;
}

class TfrmAPInvoice;

namespace payables {

// The receipts list's "make an invoice": a posted receipt that no invoice names yet opens a new
// invoice editor built from it (AddInvoiceRecipt), shown; otherwise the reason is shown
// and no editor stays. Nullptr when none was opened.
TfrmAPInvoice* openInvoiceForReceipt(db::Database& db, qint64 receiptId, QWidget* parent = nullptr);

}  // namespace payables

class TfrmAPInvoice : public payables::InvoiceHeaderEditor {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmAPInvoice";

    explicit TfrmAPInvoice(db::Database& db, QWidget* parent = nullptr);

    // Fills the new invoice from the posted receipt `AReceiptId`; false (and nothing changed)
    // without such a receipt. Throws ui::InputError, leaving the invoice as it was, when a
    // receipt line's item has no inventory account.
    bool AddInvoiceRecipt(qint64 AReceiptId);

    // The lines' amounts added up, as they stand in memory.
    db::Money TotalGLAmount() const;

protected:
    void newInvoice(db::Dataset& ds) override;
    void showState() override;
    void headerBeforePost() override;
    void lineBeforePost(db::Dataset& lines) override;
    void documentWriting() override;
    void lineDeleteKey(int column) override;
    bool lineKeyTyped(int column, QChar key) override;
    bool lineDoubleClick(int column) override;
    bool lineClicked(const QModelIndex& cell) override;

private:
    void buildLines();

    ledger::AccountLineColumns* accounts_ = nullptr;
};
