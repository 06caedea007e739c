#pragma once
// The bank reconciliation window ("Rekonsil Saldo Bank"): the chosen bank's unreconciled
// ledger lines (see BankReconciliation) with their ticks, the balance, the outstanding sum and
// what the statement should show. "Pilih" is ticked by a click or the keys y/n, each tick
// stored at once; "Pilih Semua", "Tidak dipilih", "Rekonsil" and the unreconcile command work
// on all lines. "&Sumber" and "&Jurnal" open the document or the journal voucher behind a
// line; "&Sumber" is disabled, with the reason as its tooltip, on a payables or receivables
// line whose module has not plugged in its editor yet. Freed when closed; every show reads
// the lines again.

#include <QMainWindow>

#include <optional>

#include "bank/BankReconciliation.h"
#include "bank/BankWindows.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;

namespace db {
class Database;
}
namespace ui {
class GridRowsSizer;
}

namespace bank {
class ReconciliationModel;
void registerBankRecWindow();
}  // namespace bank

class TfrmBankRec : public QMainWindow, public bank::BankChooser {
    Q_OBJECT
public:
    explicit TfrmBankRec(db::Database& db, QWidget* parent = nullptr);
    ~TfrmBankRec() override;

    qint64 BankID() const override;
    void setBankID(qint64 bankId) override;
    void SetDefaultBankID() override;
    // The show step: the banks listed again and the lines read again.
    void FormShow();

    const bank::BankReconciliation& reconciliation() const { return rec_; }

    QComboBox* cboBank;
    QLabel* lblBalance;
    QTableView* DBGrid1;
    QPushButton* btnSelectAll;
    QPushButton* btnUnselectAll;
    QPushButton* btnReconcile;
    QPushButton* btnOK;
    QAction* mnuClose;
    QAction* mnuUnreconcile;
    QAction* mnuRefresh;
    QAction* mnuSource;
    QAction* mnuJournal;
    QMenu* popupGrid;

public slots:
    void refresh();
    void btnSelectAllClick();
    void btnUnselectAllClick();
    void btnReconcileClick();
    void mnuUnreconcileClick();
    void mnuSourceClick();
    void mnuJournalClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseBank(std::optional<qint64> bankId);
    void toggle(int row, std::optional<bool> ticked = std::nullopt);
    void showStatus();
    const bank::ReconciliationLine* currentLine() const;
    // "&Sumber" enabled for the current line, or disabled with the reason as its tooltip.
    void updateSourceCommand();
    // Runs a command over every line with the grid held still, then shows the lines afresh.
    void overAllLines(const std::function<void()>& command);

    bank::BankReconciliation rec_;
    bank::ReconciliationModel* model_;
    ui::GridRowsSizer* sizer_;
    QAction* popupSource_;
};
