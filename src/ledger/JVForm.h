#pragma once
// The journal voucher editor ("Jurnal Umum"): one voucher of the general ledger, its header in
// `JV` and its lines in `JVDet`, with running debit and credit totals, the period test and
// the balance test at save, and unposting of a posted voucher. The lines stay in memory
// until "&Simpan" writes them with the header in one transaction; "&Batal" discards them.
// Vouchers other subsystems wrote are read-only here.
//
// The opening-balance editor ("Saldo Awal") is the same window opened with isBalance: its new
// vouchers are marked `IsBalance` and dated at the end of the period before the company's
// working period; after a save it repositions the opening-balance list.
//
// Opening (the window frees itself when closed):
//   auto* w = new TfrmJV(db);            // or TfrmJV(db, true) for an opening balance
//   w->openNew();                        // a new voucher, or
//   if (!w->openRecord(jvid)) ...        // a stored one (false: not found; delete w)
//   w->show();

#include <QDate>

#include <optional>

#include "core/DocumentEditor.h"
#include "platform/db/Money.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace ui {
class DateEdit;
}

namespace ledger {

// Makes the journal voucher editors known to the window registry.
void registerJournalEditorWindows();

// The period and date a new opening-balance voucher starts with.
struct OpeningPeriod {
    int GLYear = 0;
    int GLPeriod = 0;
    QDate TransDate;
};
// From the company's default period (0 when not set) and today: the period before the
// default one, dated at the end of the month before it; without a default period, the
// previous month dated at its last day.
OpeningPeriod openingBalancePeriod(int defaultPeriodYYYY, int defaultPeriodPP, const QDate& today);

}  // namespace ledger

class TfrmJV : public core::DocumentEditor {
    Q_OBJECT
public:
    explicit TfrmJV(db::Database& db, bool isBalance = false, QWidget* parent = nullptr);

    bool IsBalance() const { return isBalance_; }

    // The running totals of the lines (credits zero or negative).
    db::Money TotalDebits() const { return totalDebits_; }
    db::Money TotalCredits() const { return totalCredits_; }

    QLineEdit* editJVNumber;
    QLineEdit* editGLYear;
    QLineEdit* editGLPeriod;
    ui::DateEdit* editTransDate;
    QLineEdit* editTransDescription;
    QCheckBox* chkAutoReverse;
    QLabel* lblTotals;
    QLabel* lblPosted;
    QToolButton* btnUnpost;

public slots:
    void btnUnpostClick();

protected:
    void headerBeforeEdit() override;
    void headerBeforePost() override;
    void lineBeforePost(db::Dataset& lines) override;
    QString postedMessage() const override;
    void lineDeleteKey(int column) override;
    bool lineKeyTyped(int column, QChar key) override;
    bool lineDoubleClick(int column) override;

private:
    void newVoucher(db::Dataset& header);
    void recomputeTotals();
    void showTotals();
    void showState();
    bool pickInLine(int column, QChar passedKey);

    bool isBalance_;
    db::Money totalDebits_;
    db::Money totalCredits_;
    bool unposting_ = false;   // ActiveControlIsbtnUnpost: the header's checks are skipped
};
