#pragma once
// The shipment list ("Pengiriman"): the live shipments with their warehouse, customer, carrier
// and driver, newest first, only those without an invoice while "&Outstanding" is checked;
// new and edit in the shipment editor, delete (soft, after a question, posted or not), filter
// by customer, carrier, warehouse and shipment number, sort by date, number or invoice, the
// printed list, the bill of lading of one shipment and the batch of those not yet printed, the
// invoice creation of one shipment or of every unposted one, the customer, and phone or e-mail
// to them. sales::registerShipmentWindows (ShipmentForm.h) registers the list, its filter
// dialog and the carriers.

#include <QString>

#include "platform/report/ListReport.h"
#include "platform/ui/ListDialogs.h"
#include "platform/ui/ListWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace sales {

// What the filter dialog narrows the list to; 0 and an empty number choose nothing. The
// values are bound parameters; a shipment number matches as typed.
struct ShipmentFilter {
    int customerId = 0;
    int carrierId = 0;
    int warehouseId = 0;
    QString orderNo;
    qint64 orderId = 0;  // the sales order the shipments fulfil (0: any)
    // The column the number matches: the shipment's own number, or the shipment a return
    // came from.
    QString numberColumn = QStringLiteral("S.OrderNo");

    bool isEmpty() const;
    ui::FilterConditions conditions() const;
};

// The sales orders' way to the list: the rights check, then the list found or created with its
// filter reset to the shipments made against that order alone, invoiced shipments included,
// and shown. Nullptr when refused or no company is open.
QWidget* openShipmentsForOrder(qint64 orderId);

}  // namespace sales

class TfrmShipments : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmShipments(db::Database& db, QWidget* parent = nullptr);

    QAction* mnuSortDate;
    QAction* mnuSortOrderNo;
    QAction* mnuSortInvoiceNo;
    QAction* mnuPrintBillOfLading;   // "Cetak &Surat jalan..." (also in the pop-up)
    QAction* mnuPrintBillsOfLading;  // "Cetak semu&a surat jalan"
    QAction* mnuCustomer;
    QAction* mnuPopupPost;
    QAction* mnuPhone;
    QAction* mnuEMail;

    // The entries that depend on the current row and on what is plugged in (run as a menu opens).
    void enableRowEntries();

public slots:
    void mnuPrintBillOfLadingClick();
    void mnuPrintBillsOfLadingClick();
    // The invoice of the chosen shipment, when it is not posted, its bill of lading was not
    // batch-printed and invoices are not made as shipments are saved.
    void mnuPopupPostClick();
    void mnuCustomerClick();
    void mnuPhoneClick();
    void mnuEMailClick();

protected:
    // Marks the shipment deleted and gives its sales order back what it held.
    void deleteRow() override;
    std::unique_ptr<ui::PostingDialog> createPostingDialog() override;

private:
    bool canCreateInvoice() const;
};

// "Filter Pengiriman": carrier, customer, warehouse (hidden, as designed) and shipment number.
class TfrmShipmentsFilter : public ui::FilterDialog {
    Q_OBJECT
public:
    explicit TfrmShipmentsFilter(QWidget* parent = nullptr);

    int CustomerID() const;
    void setCustomerID(int id);
    int CarrierID() const;
    void setCarrierID(int id);
    int WarehouseID() const;
    void setWarehouseID(int id);

    sales::ShipmentFilter filter() const;

    QComboBox* cboCarrier;
    QComboBox* cboCustomer;
    QLabel* lblWarehouse;
    QComboBox* cboWarehouse;
    QLineEdit* editOrderNo;

protected:
    ui::FilterConditions conditions() const override;
    void showEvent(QShowEvent* event) override;

private:
    void fillChoices();
};

// The printed list: the list's rows as they stand (filter and order included).
class TrptShipments : public report::ListReport {
public:
    TrptShipments(db::Database& db, const QString& statement, const QVariantMap& params, bool outstanding,
                  bool quickReportA4);
};
