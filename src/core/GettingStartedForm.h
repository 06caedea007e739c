#pragma once
// The new-company wizard: three pages of basic company data and a closing page; "&Selesai"
// writes the first rows of the company (CompanySetup) in one go.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TfrmBS1;

class TfrmGettingStarted : public QDialog {
    Q_OBJECT
public:
    // `main` is told to read the company record again after the rows were written.
    explicit TfrmGettingStarted(TfrmBS1* main, QWidget* parent = nullptr);

    // tblCompanyCompanyName: the caller's preset of the company name (the field stays locked).
    void setCompanyName(const QString& name);

    enum Page { PageCompany, PageBank, PageTax, PageFinish };
    int currentPage() const;

    QLineEdit* edCompanyName;
    QLineEdit* edFiscalYear;
    QLineEdit* edAddressLine1;
    QLineEdit* edAddressLine2;
    QLineEdit* edAddressLine3;
    QLineEdit* edBankName;
    QLineEdit* edCurrencyName;
    QLineEdit* edTaxName;
    QLineEdit* edRate;
    QPushButton* btnBack;
    QPushButton* btnNext;
    QPushButton* btnCancel;

public slots:
    void btnNextClick();
    void btnBackClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPage(int page);
    void focusFirstField();
    bool refuse(QLineEdit* field, const QString& message);
    bool checkCompanyPage();
    bool checkBankPage();
    bool checkTaxPage();
    bool readRate(double& rate);
    void finish();

    TfrmBS1* main_;
    QStackedWidget* pages_;
};
