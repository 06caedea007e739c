#pragma once
// The sales returns list ("Retur Jual"): the live returns with their customer and warehouse,
// newest first, only those without an invoice while "&Outstanding" is checked; new and edit in
// the return editor, delete (soft, after a question; a posted return is refused), filter by
// customer, carrier, warehouse and shipment number, sort by date, shipment or invoice number,
// the printed list, the return's document, the return posting (offered again when the list closes), the customer and
// e-mail to them.

#include "platform/report/ListReport.h"
#include "platform/ui/ListWindow.h"
#include "sales/ShipmentsForm.h"

namespace sales {

// Makes the returns list and its filter dialog known.
void registerSalesReturnListWindows();

}  // namespace sales

class TfrmSOReturns : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmSOReturns(db::Database& db, QWidget* parent = nullptr);

    QAction* mnuSortDate;
    QAction* mnuSortShipmentNo;
    QAction* mnuSortInvoiceNo;
    QAction* mnuCustomer;
    QAction* mnuEMail;
    QAction* mnuPrintReturn;
    QAction* mnuPrintBillOfLading;

public slots:
    void mnuCustomerClick();
    // The current return's document, on the printer; the list is re-read after a print.
    void mnuPrintReturnClick();
    void mnuEMailClick();

protected:
    QVariantList editorKey() const override;
    bool confirmDelete() override;
    void checkDelete() override;

private:
    bool isCurrentReturn() const;
};

// "Filter Retur Jual": the shipments' filter with the warehouse offered and the shipment
// number matched against the return's shipment.
class TfrmSOReturnsFilter : public TfrmShipmentsFilter {
    Q_OBJECT
public:
    explicit TfrmSOReturnsFilter(QWidget* parent = nullptr);

protected:
    ui::FilterConditions conditions() const override;
};

// The printed list: the list's rows as they stand (filter and order included).
class TrptSOReturns : public report::ListReport {
public:
    TrptSOReturns(db::Database& db, const QString& statement, const QVariantMap& params, bool outstanding,
                  bool quickReportA4);
};
