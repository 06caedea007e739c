#pragma once
// The account picker "Akun": the chart of accounts (every account, also those marked deleted)
// with a number box, a name box and a type filter. Created once per company and kept; its type
// filter, sort order and current row stay as the last use left them, so callers reset what
// they rely on (see pickAccountForCell in GLAccountPicking.h).

#include <QComboBox>

#include "platform/db/Table.h"
#include "platform/ui/PickDialog.h"

namespace ledger {

class TfrmGLAccountSearch : public ui::PickDialog {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmGLAccountSearch";

    explicit TfrmGLAccountSearch(db::Database& db, QWidget* parent = nullptr);

    // The current row's key (0 when there is none). Writing moves to that account, or to the
    // first row when it is not shown (also when the type filter hides it); 0 moves to the first row.
    int GLAccountID() const;
    void setGLAccountID(int id);
    // The current row's account number. Writing an empty number moves to the first row.
    QString GLAccount() const;
    void setGLAccount(const QString& number);

    // The type filter ("AccountType = n" for the n-th type; none: every account).
    bool typeFilterOn() const { return tblGLAccnt.isFiltered(); }
    void setTypeFilter(int accountType);   // 0 removes it

    // The order and search field: "GLAccount" or "AccountName" (re-reads only when it changes).
    void setIndexFieldNames(const QString& field);

    db::Table tblGLAccnt;
    QLineEdit* editFindGLAccount;
    QLineEdit* editFindAccountName;
    QComboBox* cboAccountType;

protected:
    QString suspendedMessage(const db::Record& row) const override;
    QString deletedMessage(const db::Record& row) const override;
    void showEvent(QShowEvent* event) override;
};

}  // namespace ledger
