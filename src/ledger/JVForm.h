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
//   w->openCopy(ledger::readVoucherCopy(db, jvid));   // a copy of one, or
//   if (!w->openRecord(jvid)) ...        // a stored one (false: not found; delete w)
//   w->show();

#include <optional>

#include "core/DocumentEditor.h"
#include "core/Session.h"
#include "platform/db/Money.h"
#include "platform/db/Query.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace ui {
class DateEdit;
}
namespace ledger {
class AccountLineColumns;
struct VoucherCopy;
}

class TfrmJV : public core::DocumentEditor, private db::DatasetListener {
    Q_OBJECT
public:
    explicit TfrmJV(db::Database& db, bool isBalance = false, QWidget* parent = nullptr);
    ~TfrmJV() override;

    bool IsBalance() const { return isBalance_; }

    // A new voucher holding a copy of another one (its description, automatic reversal and
    // lines) in memory: numbered and dated as any new voucher, written only by "&Simpan".
    void openCopy(const ledger::VoucherCopy& copy);

    // The running totals of the lines (credits zero or negative), kept as the lines change
    // and recomputed from them at save.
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
    bool lineClicked(const QModelIndex& cell) override;

private:
    void buildHeader();
    void buildLines();
    void newVoucher(db::Dataset& header);
    void recomputeTotals();
    void showTotals();
    void linesChanged();
    void showState();
    QString describedText(const db::Record& r) const;

    // Header and lines as they change (the header's dataset has no master, the lines' have).
    void datasetReset(db::Dataset& ds) override;
    void rowInserted(db::Dataset& ds, int row) override;
    void rowRemoved(db::Dataset& ds, int row) override;
    void rowChanged(db::Dataset& ds, int row) override;
    void currentChanged(db::Dataset& ds) override;
    void recordChanged(db::Dataset& ds, const db::Field* field) override;
    void stateChanged(db::Dataset& ds) override;

    bool isBalance_;
    core::CompanyRecord company_;
    ledger::AccountLineColumns* accounts_ = nullptr;
    db::Money totalDebits_;
    db::Money totalCredits_;
};
