#pragma once
// The receivables reports wizard ("Laporan Piutang"): choose the aging, its summary, the
// history or the customer statements, then the as-of date with a minimum owed and a minimum
// age, or the ledger period and year or a range of dates, and the currency and customer; then
// preview. An empty currency or customer means every one; a history selection is either a
// period (with or without a year) or a range of dates: typing into one empties the other. One
// wizard per company, not modal; "Batal" hides it; each preview is a report of its own.

#include <QDate>

#include "core/ReportWizard.h"
#include "platform/db/Money.h"

class QComboBox;
class QLabel;
class QToolButton;

namespace db {
class Database;
}

namespace receivables {

// Reads the minimum owed (0 to 100,000, to four decimals) from the box into `target`, or keeps
// `target`, focuses the box with its text selected and throws ui::InputError.
void ReadMinOwingEdit(db::Money& target, QLineEdit* edit);
// Reads the minimum age in days (0 to 100) alike.
void ReadMinDaysEdit(int& target, QLineEdit* edit);

// Makes the wizard known to the window registry, so the menu's receivables report entry opens it.
void registerReportWindows();

}  // namespace receivables

class TfrmARReports : public core::ReportWizard {
    Q_OBJECT
public:
    explicit TfrmARReports(db::Database& db, QWidget* parent = nullptr);

    // The list's entries, in order.
    enum ReportIndex { AgedTrialBalance, AgedReceivablesSummary, ARHistory, ARStatements };

    QLabel* lblAsOfDate;
    QWidget* AsOfDateBox;
    QLineEdit* editAsOfDate;
    QToolButton* btnAsOfDate;
    QLabel* lblDateFrom;
    QWidget* DateFromBox;
    QLineEdit* editDateFrom;
    QToolButton* btnDateFrom;
    QLabel* lblDateTo;
    QWidget* DateToBox;
    QLineEdit* editDateTo;
    QToolButton* btnDateTo;
    QLabel* lblCurrency;
    QComboBox* cboCurrency;
    QLabel* lblCustomer;
    QComboBox* cboCustomer;
    QLabel* lblMinOwing;
    QLineEdit* editMinOwing;
    QLabel* lblMinDays;
    QLineEdit* editMinDays;

    // The combo's key, 0 when it is empty; writing chooses the key.
    int CurrencyID() const;
    void setCurrencyID(int id);
    int CustomerID() const;
    void setCustomerID(int id);
    QDate AsOfDate1;
    int GLPeriod = 0;
    int GLYear = 0;
    QDate DateFrom1;  // null: open
    QDate DateTo1;    // null: open
    db::Money MinOwing;
    int MinDays = 0;

    void FormShow() override;

protected:
    void showChoices(int row) override;
    void preview() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearDates();
    void clearPeriod();
    void showMinimums();
    void readMinimum(QLineEdit* box);

    db::Database& db_;
    QDate seenDateFrom_, seenDateTo_;
};
