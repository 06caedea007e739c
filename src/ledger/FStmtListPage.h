#pragma once
// The ledger reports wizard's page "Pilih Laporan Keuangan": the stored statement definitions
// by title, with "T&ambah" and "&Ubah" opening the designer and "&Hapus" deleting a statement
// with its lines, ranges and memberships.

#include <QWidget>

#include <optional>

class QAction;
class QPushButton;
class QTableWidget;
class TfrmFinancialStmt;

namespace db {
class Database;
}

class TFStmtListPage : public QWidget {
    Q_OBJECT
public:
    explicit TFStmtListPage(db::Database& db, QWidget* parent = nullptr);

    // Re-reads the list and stands on `stmtId`, or on the first statement.
    void refresh(std::optional<int> stmtId = std::nullopt);
    // The current statement's `StmtID` and title; none without one.
    std::optional<int> currentStmtID() const;
    QString currentTitle() const;

    QTableWidget* grdStmts;
    QPushButton* btnAdd;
    QPushButton* btnEdit;
    QPushButton* btnDelete;
    QAction* mnuAdd;
    QAction* mnuEdit;
    QAction* mnuDelete;

public slots:
    // Each returns the designer it opened (not modal), or null.
    TfrmFinancialStmt* btnAddClick();
    TfrmFinancialStmt* btnEditClick();
    void btnDeleteClick();

signals:
    // A double-click on the list acts as the wizard's next button.
    void chosen();

private:
    TfrmFinancialStmt* openDesigner(std::optional<int> stmtId);

    db::Database& db_;
};
