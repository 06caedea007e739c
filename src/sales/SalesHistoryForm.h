#pragma once
// The sales history ("Histori Penjualan"): a read-only browser over the lines of posted,
// live receivables invoices, newest period first, with its filter dialog (always shown before
// the browser), the printed list, the delimited export and the jump to a row's invoice.

#include <QDate>

#include <memory>
#include <optional>

#include "platform/db/Money.h"
#include "platform/report/ListReport.h"
#include "platform/ui/ListDialogs.h"
#include "platform/ui/ListWindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace core {
class DateBox;
}
namespace ui {
struct AllNumberBox;
}

namespace sales {

// What a history row is worth: the line amount (lots times price, in cents), the amount in
// the company's currency (converted unless the rate is 0 or 1) and the profit over the cost
// (cost times quantity in cents, taken as home currency).
struct HistoryValues {
    db::Money extAmount;
    db::Money domestic;
    db::Money profit;
};
HistoryValues historyValues(double quantity, db::Money unitPrice, double unitWgtGross, double exchangeRate,
                            db::Money unitCost);

// The choices of the filter; 0, empty and nothing mean "every one".
struct SalesHistoryChoice {
    qint64 salesmanId = 0;
    qint64 itemId = 0;
    qint64 customerId = 0;
    qint64 itemTypeId = 0;
    std::optional<int> year;
    std::optional<int> period;
    QString invoiceNo;
    QDate dateFrom;  // null: none
    QDate dateTo;

    // The conditions in their order, every value bound.
    ui::FilterConditions conditions() const;
    // A customer, year, period or invoice number reads the invoices first, so that an invoice
    // without lines still shows.
    bool invoiceDriven() const;
};

// The browser's FROM line for the choice.
QString historyFromLine(bool invoiceDriven);

void registerSalesHistoryWindows();

}  // namespace sales

class TfrmSalesHistory : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmSalesHistory(db::Database& db, QWidget* parent = nullptr);

    QAction* mnuInvoice;
    // Swaps the FROM line before the next filter re-opens the list.
    void setInvoiceDriven(bool invoiceDriven);

public slots:
    void mnuInvoiceClick();

protected:
    void printList() override;
    bool rowActivated() override;
    // Only posted, live invoices, filtered or not.
    QStringList stateConditions() const override;
};

// The printed list of the browser's rows as they stand (its filter and order); totals only
// when there are rows, the line amounts' one per currency where the rows hold several.
class TrptSalesHistory : public report::ListReport {
public:
    TrptSalesHistory(const db::Dataset& rows, bool quickReportA4);
};

class TfrmSalesHistoryFilter : public ui::FilterDialog {
    Q_OBJECT
public:
    explicit TfrmSalesHistoryFilter(QWidget* parent = nullptr);
    ~TfrmSalesHistoryFilter() override;

    QComboBox* cboSalesman;
    QComboBox* cboCustomer;
    QComboBox* cboItemType;
    QComboBox* cboItem;
    QLineEdit* editItem;
    QLineEdit* editYear;
    QCheckBox* chkYearAll;
    QLineEdit* editPeriod;
    QCheckBox* chkPeriodAll;
    QLineEdit* editInvoiceNo;
    QLineEdit* editDateFrom;
    QLineEdit* editDateTo;
    QDate DateFrom;
    QDate DateTo;

    // The choice the controls hold; a year, period or item number that cannot be read is
    // refused (InputError) with its control focused.
    sales::SalesHistoryChoice choice() const;

    void reject() override;  // "Batal" also puts the dates back

protected:
    ui::FilterConditions conditions() const override;
    ui::ListWindow* filteredList() override;
    void listFiltered(ui::ListWindow& list) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillChoices();
    void clearDates();
    void btnResetDefaults();
    std::unique_ptr<ui::AllNumberBox> year_;
    std::unique_ptr<ui::AllNumberBox> period_;
    std::unique_ptr<core::DateBox> fromBox_;
    std::unique_ptr<core::DateBox> toBox_;
    QDate dateFromOld_;
    QDate dateToOld_;
};
