#pragma once
// The windows of other modules that the core's and other modules' windows open (the company
// settings' account and currency buttons, the source documents of ledger lines). The core cannot name those modules;
// each plugs its opener in when it registers its windows. An opener left empty means its window does not exist yet.

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class QWidget;
namespace db {
class Dataset;
}
namespace ui {
class ListWindow;
}

namespace core {

// Opens a master list, positioned at the record of the given key when there is one.
using ListOpener = std::function<void(std::optional<qint64> key)>;
// Opens a document editor of its module on the record of the key: the module's rights check
// first, the editor shown only when the record exists (else nothing opens, without a message).
using DocumentOpener = std::function<void(qint64 key)>;

struct ModuleLinks {
    ListOpener openAccountsAt;     // the chart of accounts (rights checked)
    ListOpener openCurrenciesAt;   // the currency list (rights checked)
    ListOpener openPriceListsAt;   // the price lists (rights checked)
    // The source documents behind ledger lines (the bank reconciliation opens them).
    DocumentOpener openAPInvoice;  // payables invoice, by `APInvoiceID`
    DocumentOpener openAPCheque;   // payables payment, by `ChequeID`
    DocumentOpener openARInvoice;  // receivables invoice, by `ARInvoiceID`, with its bill-to data
    DocumentOpener openARPayment;  // receivables payment, by `PaymentID`
    // The receipt-of-goods editor, by `ReceiptID` (the stock history opens it).
    DocumentOpener openInvReceipt;
    // The stock windows filtered to one item (the item list, the physical count and the
    // vendor-item list open them): each checks its right, resets its filter dialog to the item
    // (and warehouse), filters and shows the window. A warehouse of 0 means every warehouse.
    std::function<void(qint64 itemId)> openInvTotalsFor;
    std::function<void(qint64 itemId, qint64 warehouseId)> openInvHistoryFor;
};

ModuleLinks& moduleLinks();

// Why a command cannot open a document whose module is not plugged in yet: `module` as the
// menus name it ("Piutang"), `document` what the document is called ("faktur piutang").
QString notPluggedInReason(const QString& module, const QString& document);

// What an editor's list button does: opens the list at the key `field` of the record holds
// (none while the record is closed or the field empty); a failure is shown over `parent`.
void openListAt(QWidget* parent, const db::Dataset* record, const QString& field, const ListOpener& opener);

// What a master list's opener does for the buttons of other windows: the rights check, then the
// list `instance` found and reset (ListWindow::resetForOpener), or created, positioned on the row of `key` (the first
// row when it is not listed) and shown, with the hourglass meanwhile; a failure is shown.
// Nullptr when refused, not registered or no company is open.
ui::ListWindow* openMasterListAt(const QString& instance, const QString& right, const QString& title,
                                 std::optional<qint64> key);

}  // namespace core
