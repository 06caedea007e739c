#pragma once
// What the editors of a customer's contacts and delivery addresses share: the customer they
// are opened for (its name for the caption, its identifier for a new row) and, after a save,
// the rows shown again in every open editor of that customer.

#include "platform/ui/RecordEditor.h"
#include "receivables/CustomerForm.h"

class CustomerChildEditor : public ui::RecordEditor {
    Q_OBJECT
public:
    CustomerChildEditor(db::Database& db, ui::EditorSettings settings, TfrmCustomer::Child child);

    // Set by the opener before the record is opened.
    QString strCustomerName;
    qint64 intCustomerID = 0;

protected:
    void afterSave(bool inserted) override;

private:
    TfrmCustomer::Child child_;
};
