#pragma once
// The sales return editor ("Retur", `TfrmSOReturn`): goods a customer sends back from one
// posted shipment, its header in `SOReturn` and its lines in `SORetDet`.
//
// A new return takes its identifier and number from the counter at once (an abandoned one
// uses them up), today's date, the company's working period and the first warehouse. The
// shipment is chosen only through the pick dialog of posted shipments; it brings its
// warehouse, its customer (who must exist, be live and be within the credit limit, and
// brings the taxes), carrier, freight terms and description, and "Dari :" shows where the
// goods went. A line's item (one the shipment carried) takes the customer's price-list price (empty without one), which
// the user may convert into the customer's currency, and the item's tax letters; the amount
// is priced by lot as on the shipment. The lines are held in memory and written with the
// header in one transaction by "&Simpan", which refuses a return without lines, without a
// carrier or outside the company's periods; "&Batal" discards everything. Lines are never
// deleted. A posted return is read-only.
//
// Opening (the window frees itself when closed):
//   auto* w = new TfrmSOReturn(db);
//   w->openNew();                  // numbered at once, or
//   if (!w->openRecord(id)) ...    // a stored one (false: not found; delete w)
//   w->show();

#include "platform/db/Query.h"
#include "sales/SalesDocumentEditor.h"
#include "sales/SalesLines.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace ui {
class DateEdit;
class MasterNumberBox;
}  // namespace ui

class TfrmSOReturn : public sales::SalesDocumentEditor {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmSOReturn";
    enum LineColumn { QtyColumn, ItemNoColumn, DescriptionColumn, LotsColumn, PriceColumn, SubtotalColumn };

    explicit TfrmSOReturn(db::Database& db, QWidget* parent = nullptr);

    // Opens the shipment pick dialog under the shipment box.
    void btnShipmentClick();

    QLineEdit* editShipmentNo;
    QToolButton* btnShipment;
    ui::DateEdit* editReturnDate;
    QLineEdit* editGLPeriod;
    QLineEdit* editGLYear;
    QLabel* lblPosted;
    QLineEdit* editCustomerNo;
    QComboBox* cboCustomer;
    QLabel* txtAddress;
    QLabel* lblShipFrom;
    QLineEdit* editDescription;
    QLabel* lblInvoiceNo;
    QLineEdit* editReturnAmount;
    QLabel* lblTaxes;

protected:
    void headerBeforePost() override;
    void lineBeforePost(db::Dataset& lines) override;
    QString postedMessage() const override;
    QString itemChangeRefusal() const override;
    void figuresChanged() override;

private:
    void buildHeader() override;
    void buildLines() override;
    void newReturn(db::Dataset& header);
    void shipmentChanged(db::Dataset& header);
    void showState() override;
    sales::SalesFigures figures() const;

    QComboBox* cboShipto_;  // the customer's delivery address, kept but not shown
    QLabel* invoiceCaption_ = nullptr;
    ui::MasterNumberBox* shipmentBox_ = nullptr;
};
