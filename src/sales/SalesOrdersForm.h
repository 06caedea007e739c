#pragma once
// The sales order list ("Order Penjualan"): the outstanding orders at first ("&Outstanding"
// checked), the quotations ("&Quotes") or every order, newest first; new and edit in the sales
// order editor, delete (asked first; the order goes with its lines in one transaction, and an
// order with shipments is refused), copy into a new order, the customer and carrier filter,
// the find by customer and order number, the sort entries, the printed list, the picking slip
// of one order or of every unprinted outstanding one, the quotation of one order, the order's
// customer, its shipments, and phone or e-mail to the customer.

#include <optional>

#include "core/PartyDocumentDialogs.h"
#include "platform/report/ListReport.h"
#include "platform/ui/ListDialogs.h"
#include "platform/ui/ListWindow.h"

class QComboBox;
class QLineEdit;

namespace sales {

// Makes the list and its filter and find dialogs known to the registry.
void registerSalesOrderListWindows();

// "Quote", "On Order", "Completed", "Cancelled", "Return" for 1 to 5; empty otherwise.
QString orderStatusName(int status);

// Deletes order `orderId` with its lines in one transaction; an order with shipments is refused.
void deleteSalesOrder(db::Database& db, int64_t orderId);

}  // namespace sales

class TfrmSalesOrders : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmSalesOrders(db::Database& db, QWidget* parent = nullptr);
    bool quotesChecked() const { return workSheetsChecked(); }

    QAction* mnuCopy;
    QAction* mnuCustomer;           // "&Konsumen" (also in the pop-up)
    QAction* mnuShipments;          // "Pengiri&man"
    QAction* mnuPopupShipments;     // its pop-up entry, enabled while the order has shipments
    QAction* mnuPrintQuote;         // "Cetak Catatan..." (hidden)
    QAction* mnuPrintPickingSlip;   // "Cetak &Bukti Pengambilan..."
    QAction* mnuPrintPickingSlips;  // "Cetak Semu&a Bukti Pengambilan yang tidak dicetak..."
    QAction* mnuPhone;
    QAction* mnuEMail;
    QAction* mnuSortOrderDate;
    QAction* mnuSortShipDate;
    QAction* mnuSortOrderNo;

public slots:
    void mnuCopyClick();
    void mnuCustomerClick();
    void mnuShipmentsClick();
    void mnuPrintQuoteClick();
    void mnuPrintPickingSlipClick();
    void mnuPrintPickingSlipsClick();
    void mnuPhoneClick();
    void mnuEMailClick();

protected:
    void deleteRow() override;

private:
    void showRowCommands();
    void printPickingSlips(std::optional<qint64> orderId);
};

// "Filter Order Penjualan": the customer and the carrier.
class TfrmSalesOrdersFilter : public ui::FilterDialog {
    Q_OBJECT
public:
    explicit TfrmSalesOrdersFilter(QWidget* parent = nullptr);
    // The chosen customer and carrier, 0 when none is chosen.
    int CustomerID() const;
    void setCustomerID(int id);
    int CarrierID() const;
    void setCarrierID(int id);

    QComboBox* cboCustomer;
    QComboBox* cboCarrier;

protected:
    ui::FilterConditions conditions() const override;
    void showEvent(QShowEvent* event) override;

private:
    void fillChoices();
};

// "Cari Order Penjualan": the customer (number or name) and the order number.
class TfrmSalesOrdersFind : public core::PartyDocumentFind {
    Q_OBJECT
public:
    explicit TfrmSalesOrdersFind(QWidget* parent = nullptr);
    QLineEdit* editCustomer;
    QComboBox* cboCustomer;
    QLineEdit* editOrder;
};

// The printed list: the list's rows as they stand (filter and order included), with the
// total of their amounts.
class TrptSalesOrders : public report::ListReport {
public:
    TrptSalesOrders(db::Database& db, const QString& listSql, const QVariantMap& params, const QString& reportTitle,
                    bool quickReportA4);
};
