#pragma once
// The statement designer "Laporan Keuangan": the title and column format of one statement,
// its lines, the account ranges of the current detail line and the totals it is added into.
// Everything is edited in memory; "&Simpan" writes the statement whole in one transaction,
// "&Batal" writes nothing. Opened, not modally, from the ledger reports wizard.

#include <QDialog>
#include <QWidget>

#include <optional>

#include "ledger/FStmtEditor.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;

namespace db {
class Database;
}

// "Membuat Lap. Keuangan Otomatis": which standard statement "&Buat Otomatis" builds.
class TfrmFinancialStmtAuto : public QDialog {
    Q_OBJECT
public:
    // "Neraca" is chosen for a statement whose format begins with "Neraca".
    TfrmFinancialStmtAuto(const QString& columnFormat, QWidget* parent = nullptr);
    bool incomeStatementChosen() const;

    QRadioButton* optIncomeStmt;
    QRadioButton* optBalanceSheet;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

class TfrmFinancialStmt : public QWidget {
    Q_OBJECT
public:
    // No `stmtId`: a new statement.
    TfrmFinancialStmt(db::Database& db, std::optional<int> stmtId, QWidget* parent = nullptr);
    ~TfrmFinancialStmt() override;

    const ledger::FStmtEditor& editor() const { return editor_; }
    // The `Seq` of the current line (0 when there is none).
    int currentSeq() const;
    void selectLine(int seq);

    QLineEdit* editStmtTitle;
    QComboBox* cboColumnFormat;
    QTableWidget* DBGrid1;
    QGroupBox* GroupBox1;
    QLabel* lblLineHeading;
    QTabWidget* PageControl1;
    QTableWidget* gridAccounts;
    QTableWidget* gridTotals;
    QPushButton* btnAutoCreate;
    QPushButton* btnUp;
    QPushButton* btnDown;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QWidget* panelBottom;
    QAction* popNew;
    QAction* popDelete;
    QAction* popMoveUp;
    QAction* popMoveDown;
    QAction* popAccountsNew;
    QAction* popAccountsDelete;
    QAction* popTotalsNew;
    QAction* popTotalsDelete;

    // Rebuilds the statement as an income statement or, with `balance`, a balance sheet,
    // without the dialog and the question.
    void AutoCreateFinancialStmt(bool balance);

public slots:
    void btnOKClick();
    void btnCancelClick();
    void btnUpClick();
    void btnDownClick();
    void btnAutoCreateClick();
    void popNewClick();
    void popDeleteClick();
    void popAccountsNewClick();
    void popAccountsDeleteClick();
    void popTotalsNewClick();
    void popTotalsDeleteClick();
    // The account picker for the current range cell; `passedKey` is the typed key, or 0.
    void gridAccountsEditButtonClick(int passedKey = 0);

signals:
    // The statement was written (the wizard re-reads its list and shows it).
    void saved(int stmtId);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillLines(int selectSeq);
    void fillProperties();
    void updateCaption();
    void lineEdited(int row, int column);
    void rangeEdited(int row, int column, const QString& account);
    void totalChosen(int row, int totalSeq);
    bool save();
    void newPropertyRow(QTableWidget* grid, bool& pending);
    void deletePropertyRow(QTableWidget* grid, bool& pending, void (ledger::FStmtEditor::*remove)(int seq, int index));
    template <class F> void apply(F&& change);

    db::Database& db_;
    ledger::FStmtEditor editor_;
    bool filling_ = false;
    bool pendingRange_ = false;
    bool pendingTotal_ = false;
    bool closing_ = false;
    QSize openingSize_;
};
