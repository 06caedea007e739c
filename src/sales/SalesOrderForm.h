#pragma once
// The sales order editor ("Order Penjualan", `TfrmSalesOrder`): one order or quotation of a
// customer, its header in `SOrder` and its lines in `SOrdDet`. An order moves no stock and
// touches no ledger or balance: it records what the customer asked for.
//
// A new order takes its identifier and number from the counter at once (an abandoned one uses
// them up), today as its order and requested ship dates, and the status "On Order". The
// customer is tested and brings its taxes and delivery address as on every sales document
// (SalesDocumentEditor). The lines (OrderLines.h) take their price from the customer's price
// list only; the buckets, taxes and total follow every line. Header and lines are held in
// memory and written in one transaction by "&Simpan", which needs a customer, a freight
// payment method and at least one line; "&Batal" discards everything.
//
// Once shipments have been made against the order (`NumberOfShipments` above 0) its customer,
// number and items are fixed, lines can be neither added nor deleted, and it can no longer
// become a quotation or be cancelled.
//
// Opening (the window frees itself when closed):
//   auto* w = new TfrmSalesOrder(db);
//   w->openNew();                  // numbered at once, or
//   w->openCopy(id);               // a new order with the customer and lines of order `id`, or
//   if (!w->openRecord(id)) ...    // a stored one (false: not found; delete w)
//   w->show();

#include "sales/OrderLines.h"
#include "sales/SalesDocumentEditor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace ui {
class DateEdit;
}

namespace sales {
void registerSalesOrderWindows();
}

class TfrmSalesOrder : public sales::SalesDocumentEditor {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmSalesOrder";
    enum LineColumn {
        QtyColumn,
        ItemNoColumn,
        DescriptionColumn,
        LotsColumn,
        PriceColumn,
        AmountColumn,
        OvDescColumn,
        ShippedColumn,
        BackorderColumn,
        CompletedColumn
    };

    explicit TfrmSalesOrder(db::Database& db, QWidget* parent = nullptr);

    // The taxes of the stored buckets in the taxes line; nothing stored changes.
    void GetBillToData();

    // A new order (new number, today's dates; a quotation stays a quotation, anything else
    // is on order) with the customer, delivery address, PO, carrier, freight terms,
    // description and lines of order `sourceId`, held in memory until saved. Each line takes
    // the item's default price; where it differs from the source's the user chooses. False
    // when there is no such order. A customer refused now is reported and ends the copy there.
    bool openCopy(qint64 sourceId);

    QLineEdit* editOrderNo;
    QCheckBox* chkPkSlipPrinted;
    QComboBox* cboOrderStatus;
    QLineEdit* editCustomerNo;
    QComboBox* cboCustomer;
    QToolButton* btnCustomer;
    QLineEdit* editPurchaseOrderNo;
    QLabel* txtAddress;
    QComboBox* cboShipto;
    QToolButton* btnShipto;
    QLabel* lblShiptoSame;
    QLabel* txtShipToAddress;
    QLineEdit* editOrderAmount;
    QLabel* txtCurrencyName;
    ui::DateEdit* editOrderDate;
    ui::DateEdit* editRequestedShipDate;
    QComboBox* cboCarrier;
    QLineEdit* editDescription;
    QComboBox* cboFrtPaymentMethod;
    QLabel* lblTaxes;

public slots:
    void cboOrderStatusChange(int index);
    void cboFrtPaymentMethodChange(int index);

protected:
    void headerBeforePost() override;
    void lineBeforePost(db::Dataset& lines) override;
    void afterSave(bool inserted) override;
    void enterInGrid() override;
    bool lineKeyTyped(int column, QChar key) override;
    bool lineDoubleClick(int column) override;
    bool lineClicked(const QModelIndex& cell) override;
    void customerGuard(const QVariant& customerId) override;
    QString itemChangeRefusal() const override;
    void figuresChanged() override;

private:
    void buildHeader() override;
    void buildLines() override;
    void newOrder(db::Dataset& header);
    void itemChanged(db::Dataset& lines);
    int numberOfShipments() const;
    // Sets the line's `Completed` (toggles it without a value).
    void setCompleted(std::optional<bool> completed);
    void showState() override;

    bool hasPostedShipment_ = false;  // read once per order opened
    bool copy_ = false;               // opened as a copy: so captioned until saved
};
