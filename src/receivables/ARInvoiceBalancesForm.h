#pragma once
// The opening receivables list ("Invoice Piutang (Outstanding)"): the live opening invoices
// still owed, with their customer, newest first: new and edit in the opening invoice editor,
// delete (an unposted opening invoice only, after a question), refresh, sort, e-mail, the
// customer, and the opening posting followed by the journal posting, offered again when the
// list closes.

#include "platform/ui/ListWindow.h"

class QAction;

namespace receivables {

// Makes the opening receivables list known to the window registry.
void registerOpeningWindows();

// Deletes an unposted opening invoice outright, in one guarded statement; throws
// ui::InputError naming `invoiceNo` when it is posted or made from a shipment, and
// db::DbError when it is gone.
void deleteOpeningInvoice(db::Database& db, qint64 arInvoiceId, const QString& invoiceNo);

}  // namespace receivables

class TfrmARInvoiceBalances : public ui::ListWindow {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmARInvoiceBalances";

    explicit TfrmARInvoiceBalances(db::Database& db, QWidget* parent = nullptr);

    QAction* mnuCustomer;
    QAction* mnuEMail;

protected:
    std::unique_ptr<ui::RecordEditor> createEditor() override;
    void printList() override;
    bool confirmDelete() override;
    void deleteRow() override;
    std::unique_ptr<ui::PostingDialog> createPostingDialog() override;
    void afterPosting() override;

private:
    void mnuCustomerClick();
    void mnuEMailClick();
};
