#pragma once
// The check of a statement's account ranges against the chart of accounts: the accounts no
// range covers (every account for a balance sheet, revenue and expense accounts for an
// income statement), the accounts more than one range covers, and, for an income
// statement, balance-sheet accounts a range covers. Accounts marked deleted are listed with
// a mark; one fails the check only when it still carries an amount in the chosen year (a
// balance at the year's start or after one of its periods, or for an income statement a
// period amount), since the statement would print without it. One with nothing in that
// year is gone for good and nobody is asked to cover it.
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

StmtValidation validateStatement(db::Database& db, qint64 stmtID, int glYear);

}  // namespace ledger

class TfrmFStmtValidation : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFStmtValidation(db::Database& db, QWidget* parent = nullptr);

    qint64 StmtID = 0;
    int GLYear = 0;  // the year printed: what a deleted account's amounts are looked at in
    QString StatementType;
    bool valid = false;

    // Checks the statement `StmtID` for the year `GLYear`, fills the lists and sets `valid`.
    void Validate();

    QTableWidget* grdMissing;
    QTableWidget* grdMoreThanOnce;
    QTableWidget* grdAccountType;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    db::Database& db_;
};
