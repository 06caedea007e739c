#pragma once
// The check of a statement's account ranges against the chart of accounts: the accounts no
// range covers (every account for a balance sheet, revenue and expense accounts for an
// income statement), the accounts more than one range covers, and, for an income
// statement, balance-sheet accounts a range covers. Accounts marked deleted are listed with
// a mark and do not fail the check: nobody is asked to cover an account that is gone.
// The dialog ("Validasi Financial Statement") shows the three lists; OK prints anyway.

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace db {
class Database;
}

namespace ledger {

struct ValidationAccount {
    QString account, name, typeName;
    bool deleted = false;
};

struct StmtValidation {
    QString title;
    QString statementType;  // "Laba Rugi" or "Neraca"
    std::vector<ValidationAccount> missing, moreThanOnce, wrongType;
    bool valid = true;
};

StmtValidation validateStatement(db::Database& db, qint64 stmtID);

}  // namespace ledger

class TfrmFStmtValidation : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFStmtValidation(db::Database& db, QWidget* parent = nullptr);

    qint64 StmtID = 0;
    QString StatementType;
    bool valid = false;

    // Checks the statement `StmtID`, fills the lists and sets `valid`.
    void Validate();

    QTableWidget* grdMissing;
    QTableWidget* grdMoreThanOnce;
    QTableWidget* grdAccountType;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    db::Database& db_;
};
