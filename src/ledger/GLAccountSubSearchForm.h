#pragma once
// The sub-account picker: one of the three sub-account lists (every code, also those marked
// deleted) with a code box, a name box and the check box "no sub-account" / "this one".
// Created once per company and kept; the chosen list and the check box stay as the last use
// left them, so callers reset what they rely on (see pickSubAccountForCell).

#include <QCheckBox>

#include <array>
#include <memory>

#include "platform/db/Table.h"
#include "platform/ui/PickDialog.h"

namespace ledger {

class TfrmGLAccountSubSearch : public ui::PickDialog {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmGLAccountSubSearch";

    explicit TfrmGLAccountSubSearch(db::Database& db, QWidget* parent = nullptr);

    // The list shown: 1 to 3 (its table GLAcSub1..3, opened on first use). Sets the caption
    // "Sub Akun n".
    void useList(int list);
    int list() const { return list_; }
    db::Table& tblGLAcSub(int list);   // 1..3; the table is not opened here
    // The open list's table, when that list has been used.
    db::Table* openTable(int list) const;

    // An integer key, or an invalid value for "no sub-account". Writing an invalid value moves
    // to the first row and unchecks chkSubUsed; a key moves to that row (the first one when it
    // is not there) and checks it. Reading is invalid while chkSubUsed is unchecked.
    QVariant SubAccountID() const;
    void setSubAccountID(const QVariant& id);

    QLineEdit* editFindSubAccount;
    QLineEdit* editFindSubAccountName;
    QCheckBox* chkSubUsed;

protected:
    QString suspendedMessage(const db::Record& row) const override;
    QString deletedMessage(const db::Record& row) const override;
    bool choosesRow() const override { return chkSubUsed->isChecked(); }
    void searchFound() override { chkSubUsed->setChecked(true); }
    QLineEdit* firstSearchBox() const override { return editFindSubAccount; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSelection(bool used);

    std::array<std::unique_ptr<db::Table>, 3> tables_;
    int list_ = 1;
};

}  // namespace ledger
