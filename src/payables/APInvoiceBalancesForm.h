#pragma once
// The opening payables list ("Invoice Hutang (Outstanding)"): the live opening invoices still
// owed, with their vendor, newest first. The twin of the invoice list with fewer functions:
// new and edit in the opening payables editor, delete (an unposted opening invoice only, at
// once and without a question), refresh, sort, the printed list, e-mail, the vendor, and
// the opening posting followed by the journal posting, offered again when the list closes.
// It has no filter, find, outstanding switch, export or payments view.

#include "payables/APInvoicesForm.h"

namespace payables {

// Makes the opening payables list known to the window registry.
void registerOpeningWindows();

// Deletes an unposted opening invoice outright; throws ui::InputError when it is posted
// (its voucher and the vendor's balance would stay) and db::DbError when it is gone.
void deleteOpeningInvoice(db::Database& db, qint64 apInvoiceId);

}  // namespace payables

class TfrmAPInvoiceBalances : public TfrmAPInvoices {
    Q_OBJECT
public:
    explicit TfrmAPInvoiceBalances(db::Database& db, QWidget* parent = nullptr);

protected:
    void deleteRow() override;
    void printList() override;
    void closeEvent(QCloseEvent* event) override;
};
