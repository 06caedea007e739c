#pragma once
// The sub-account editor ("Subakun"): code, name and suspension of one code of list 1, 2 or 3.

#include "platform/ui/RecordEditor.h"

class QCheckBox;
class QLineEdit;

class TfrmGLAccountSub : public ui::RecordEditor {
    Q_OBJECT
public:
    // `list`: 1, 2 or 3; its table is the one the editor reads and writes.
    TfrmGLAccountSub(db::Database& db, int list);

    int list() const { return list_; }

    QLineEdit* editSubAccount;
    QCheckBox* chkSuspended;
    QLineEdit* editSubAccountName;

protected:
    void headerBeforePost() override;
    void afterSave(bool inserted) override;
    void showEvent(QShowEvent* event) override;

private:
    void showTitle();

    int list_;
};
