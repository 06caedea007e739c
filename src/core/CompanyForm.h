#pragma once
// The company settings window "Perusahaan Anda": the one row of Company with the company's
// name, address, tax number, phones and notes, the fiscal year and the period windows every
// document's save tests, the default accounts the postings fall back on, currency and price
// list, the payables options, and the start of the year-end close.

#include "platform/ui/RecordEditor.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QTabWidget;
class TfrmBS1;

namespace core { class AccountNumberField; }
namespace db { class Table; }

class TfrmCompany : public ui::RecordEditor {
    Q_OBJECT
public:
    TfrmCompany(db::Database& db, TfrmBS1* main, QWidget* parent = nullptr);
    ~TfrmCompany() override;

    // The ledger's year-end dialog, shown modally: true when the year was closed. Until the
    // ledger plugs it in, the year-end button stays disabled.
    static std::function<bool(QWidget* parent)> yearEndStep;

    // The show step, run again by the main menu while the window is open.
    void FormShow();

    int FiscalYearOldValue = 0;

    QTabWidget* pageControl;
    QWidget* tabData;
    QWidget* tabAP;
    QWidget* tabAR;
    QWidget* tabNotes;
    QLineEdit* edCompanyName;
    QLineEdit* edAddressLine1;
    QLineEdit* edAddressLine2;
    QLineEdit* edAddressLine3;
    QLineEdit* edTaxNo;
    QLineEdit* edPhone[5];   // Phone, Phone1 … Phone4
    QGroupBox* grpBooks;     // fiscal year, periods, currency, default accounts, year-end
    QLineEdit* edFiscalYear;
    QLineEdit* edDefaultPeriodYYYY;
    QLineEdit* edDefaultPeriodPP;
    QLineEdit* edWPeriodFromYYYY;
    QLineEdit* edWPeriodFromPP;
    QLineEdit* edWPeriodToYYYY;
    QLineEdit* edWPeriodToPP;
    QLineEdit* edEPeriodFromYYYY;
    QLineEdit* edEPeriodFromPP;
    QLineEdit* edEPeriodToYYYY;
    QLineEdit* edEPeriodToPP;
    QComboBox* cboCurrency;
    QPushButton* btnCurrencies;
    // Default accounts: sales, cost of goods sold, inventory, production differences and
    // production resources.
    enum Account { Sales, COGS, Inventory, MfgGainLoss, Resource, SalesReturn, Accounts };
    core::AccountNumberField* account[Accounts];
    QLineEdit* edAccount[Accounts];
    QComboBox* cboAccount[Accounts];
    QPushButton* btnAccount[Accounts];
    QPushButton* btnYearEnd;
    QComboBox* cboPriceList;
    QPushButton* btnPriceLists;
    QCheckBox* chkAPInvPONumbers;
    QCheckBox* chkAPInvDescriptions;
    QCheckBox* chkAutoCreateInvoice;
    QPlainTextEdit* memoNotes;
    QAction* mnuWordWrap;
    QPushButton* btnHelp;

public slots:
    void btnYearEndClick();

protected:
    void headerBeforeEdit() override;
    void headerBeforePost() override;
    void afterSave(bool inserted) override;
    void showEvent(QShowEvent* event) override;

private:
    class RecordWatch;

    void buildDataPage();
    void buildBooksGroup(QWidget* page);
    void declareFields();
    void showYearEnd();
    void validateFiscalYear(const QVariant& year);

    TfrmBS1* main_;
    std::unique_ptr<db::Table> currencies_;
    std::unique_ptr<db::Table> priceLists_;
    std::unique_ptr<RecordWatch> watch_;
    bool yearEndRunning_ = false;
};
