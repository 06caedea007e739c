#pragma once
// A customer's contact person ("General": name, job, telephone numbers, e-mail; "Notes"),
// written at once, independently of the customer's own save. Opened from the customer
// editor's page "Kontak", which sets the customer first.

#include "receivables/CustomerChildEditor.h"
#include "receivables/PersonFields.h"

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

class TfrmCContact : public CustomerChildEditor {
    Q_OBJECT
public:
    explicit TfrmCContact(db::Database& db);

    QTabWidget* pageControl;
    QWidget* tabGeneral;
    QLineEdit* editFirstName;
    QLineEdit* editLastName;
    receivables::PersonFields person;
    QPlainTextEdit* memoNotes;
    QAction* mnuWordWrap;

protected:
    void headerBeforePost() override;

private:
    void showTitle();
};
