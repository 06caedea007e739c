#pragma once
// The contact editor of a vendor's contact person: names, position, phones, e-mail and
// notes, saved on its own. After a save every open editor of that vendor shows the contact.

#include "platform/ui/RecordEditor.h"

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

class TfrmVContact : public ui::RecordEditor {
    Q_OBJECT
public:
    explicit TfrmVContact(db::Database& db);

    // Set by the opener: the vendor's name (the caption), and the vendor of a new contact.
    QString strVendorName;
    qint64 intVendorID = 0;

    QTabWidget* pageControl;
    QWidget* tabData;
    QWidget* tabNotes;
    QLineEdit* editFirstName;
    QLineEdit* editLastName;
    QLineEdit* editJobTitle;
    QLineEdit* editBusinessPhone;
    QLineEdit* editBusinessPhoneExt;
    QLineEdit* editBusinessPhone2;
    QLineEdit* editBusinessPhone2Ext;
    QLineEdit* editCellular;
    QLineEdit* editFax;
    QLineEdit* editHomePhone;
    QLineEdit* editEMail;
    QToolButton* btnEMail;
    QPlainTextEdit* memoNotes;

protected:
    void headerBeforePost() override;
    void afterSave(bool inserted) override;

private:
    QString fullName() const;
    void showTitle();
    void showButtons();

    std::vector<std::pair<QToolButton*, QLineEdit*>> dialButtons_;
};
