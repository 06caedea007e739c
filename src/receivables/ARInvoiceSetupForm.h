#pragma once
// "Seting Cetak Faktur": the company's invoice message, style (shown, not changed here),
// number of copies and logo (a bitmap kept in the one-row Logo table). OK writes the company
// row and the logo in one transaction; Batal, and closing in any other way, keep nothing.

#include <QByteArray>
#include <QDialog>
#include <QVariant>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace db {
class Database;
}

class TfrmARInvoiceSetup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmARInvoiceSetup(db::Database& db, QWidget* parent = nullptr);

    QLineEdit* editMessage;
    QRadioButton* rbClassic;
    QRadioButton* rbProfessional;
    QLineEdit* editCopies;
    QLabel* imgLogo;
    QPushButton* btnFind;
    QPushButton* btnClear;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // The logo as it will be written (empty: none).
    const QByteArray& logo() const { return logo_; }

public slots:
    void btnFindClick();
    void btnClearClick();
    void btnOKClick();

private:
    void showLogo();
    void showStyle();

    db::Database& db_;
    QVariant companyNo_;
    QVariant logoId_;
    int style_ = 0;  // 0 Classic, 1 Professional
    QByteArray logo_;
};
