#pragma once
// The transfer list ("Transfer Bank/Kas"): one line per live transfer with both its banks,
// with new, edit, delete (marked deleted, without a question; a posted transfer's journal
// voucher stays), filter by sending bank and posted state, find by period and number, sort,
// the printed list and the printed transfer, and the transfer posting, offered again when the
// list closes.

#include "platform/ui/ListWindow.h"

namespace bank {

// Makes the transfer list and its dialogs known to the window registry.
void registerBankTransferWindows();

}  // namespace bank

class TfrmBankTransfers : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmBankTransfers(db::Database& db, QWidget* parent = nullptr);

    QAction* mnuPrintTransfer;       // "Cetak &Transfer..."
    QAction* mnuPopupPrintTransfer;  // the grid popup's "Cetak..."
    QAction* mnuCopy;                // hidden, does nothing
    QAction* mnuUnpost;              // hidden, does nothing
    QMenu* mnuSortPeriod;
    QAction* mnuSortPeriodAscending;
    QAction* mnuSortPeriodDescending;
    QAction* mnuSortJVno;

public slots:
    void mnuPrintTransferClick();
};
