#pragma once
// The journal list ("Jurnal Umum"): one line per live journal voucher, whatever subsystem
// wrote it, with new, edit, delete (marked deleted), copy, filter, find, sort, the printed
// list and voucher, and the journal posting, offered again when the list closes. Opened with
// isBalance it is the opening-balance list ("Saldo Awal Akun"): only vouchers marked
// `IsBalance`, deleted outright with their lines, no filter, find or copy, its own editor and
// the opening-balance posting.

#include "ledger/PeriodNumberFind.h"
#include "platform/ui/ListDialogs.h"
#include "platform/ui/ListWindow.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace ledger {

// Makes the journal list, the opening-balance list and the journal list's filter and find
// dialogs known to the window registry.
void registerJournalWindows();

}  // namespace ledger

class TfrmJVs : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmJVs(db::Database& db, bool isBalance = false, QWidget* parent = nullptr);

    bool IsBalance() const { return isBalance_; }

    QAction* mnuPrintJV;       // "Cetak &Jurnal..."
    QAction* mnuPopupPrintJV;  // the grid popup's "Cetak..."
    QAction* mnuCopy;          // hidden, as designed
    QAction* mnuUnpost;        // hidden: tells where posted vouchers are unposted
    QMenu* mnuSortPeriod;
    QAction* mnuSortPeriodAscending;
    QAction* mnuSortPeriodDescending;
    QAction* mnuSortJVno;
    QPushButton* btnCopy;      // hidden, as designed

public slots:
    void mnuDeleteClick();
    void mnuCopyClick();
    void mnuPrintJVClick();
    void mnuUnpostClick();

protected:
    std::unique_ptr<ui::RecordEditor> createEditor() override;
    void printList() override;
    std::unique_ptr<ui::PostingDialog> createPostingDialog() override;

private:
    bool isBalance_;
};

class TfrmJVsFilter : public ui::FilterDialog {
    Q_OBJECT
public:
    explicit TfrmJVsFilter(QWidget* parent = nullptr);

    QComboBox* cboSource;
    QRadioButton* rbPostedYes;
    QRadioButton* rbPostedNo;
    QRadioButton* rbPostedAll;

protected:
    ui::FilterConditions conditions() const override;
};

class TfrmJVsFind : public ledger::PeriodNumberFindDialog {
    Q_OBJECT
public:
    explicit TfrmJVsFind(QWidget* parent = nullptr);

    QLineEdit* editJVNumber;
    QLineEdit* editPeriod;  // period/year, "03/2025"
};
