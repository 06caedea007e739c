#pragma once
// What the sales documents' editors (the shipment, the sales order) share: the customer, chosen
// by number through the customer pick dialog, by name from the drop-down, or cleared with
// Delete, tested before it is taken (the editor's own guard first, then the sales customer
// test: found, live, within its credit limit) and bringing its two taxes (none where it holds
// the exemption number) and its default delivery address; the delivery addresses of the
// customer; and the item of a line chosen in the sold-item pick dialog, taking its tax letters
// and a default price that the user may have converted into the customer's currency.

#include <QDate>

#include <functional>
#include <optional>

#include "core/DocumentEditor.h"
#include "platform/db/Money.h"
#include "platform/db/Query.h"
#include "sales/SalesLines.h"

class QComboBox;
class QLineEdit;
class QToolButton;

namespace receivables {
struct ItemSold;
}

namespace ui {
class MasterNumberBox;
}

namespace sales {

class SalesDocumentEditor : public core::DocumentEditor {
    Q_OBJECT
public:
    SalesDocumentEditor(db::Database& db, ui::EditorSettings settings, QWidget* parent = nullptr);

    // Opens the item pick dialog under the current line's `column` cell (a new line when there
    // is none), with `typed` handed on to its search, and takes the chosen item into the line.
    void pickItem(int column, QChar typed = {});

protected:
    // The header's customer controls: the number box, the name combo and the delivery-address
    // combo; Enter in the number box moves to `enterMovesTo`. Adds the customer's number,
    // name, address, price list, currency and backorder flag and the taxes' descriptions as
    // looked-up fields of the header.
    void bindCustomer(QLineEdit* numberBox, QComboBox* names, QComboBox* shiptos, QWidget* enterMovesTo);
    // "..." beside the customer shows it in the customer list; "..." beside the delivery
    // address opens the customer's editor on its delivery addresses.
    void connectCustomerButtons(QToolButton* btnCustomer, QToolButton* btnShipto);
    // The item columns of the lines grid (number and description): picked, not typed.
    void setItemColumns(int itemNoColumn, int descriptionColumn);

    // A refusal of a new customer value before the customer test (throws ui::InputError).
    virtual void customerGuard(const QVariant& /*customerId*/) {}
    // Why the line's item may not change now; empty when it may.
    virtual QString itemChangeRefusal() const { return {}; }
    // The chosen item taken into the current line (which is being edited).
    virtual void itemPicked(db::Dataset& lines, const receivables::ItemSold& chosen);
    // The taxes changed with the customer: the header's figures follow.
    virtual void figuresChanged() = 0;

    // A stored document opened: its customer's delivery addresses.
    void storedCustomerOpened();
    // The line's `UnitPrice` from `price` (emptied without one), offered for conversion into
    // the customer's currency, and its `TaxCodes` from its item.
    void takeItemDefaults(db::Dataset& lines, std::optional<db::Money> price);

    // A new document's period: the company's working period, else the month and year of `today`.
    static void setWorkingPeriod(db::Dataset& header, const QDate& today);
    // The figures `work` gives from the lines; a fourth tax letter or an amount beyond money
    // is refused at the lines grid.
    SalesFigures linesFiguresOrRefuse(const std::function<SalesFigures()>& work);
    // Before the header is stored: a document without lines is refused, and the stored total
    // (`totalField`) and buckets become those of the lines as they are written.
    void storeLinesFigures(const std::function<SalesFigures()>& work, const QString& totalField);

    // The customer's address and the chosen delivery address on one line (empty without).
    QString customerAddress() const;
    QString shiptoAddress() const;

    db::Query& items() { return tblItem_; }
    ui::MasterNumberBox* customerBox() const { return customerBox_; }

private:
    void customerChanged();
    void taxChanged(int which);
    void openShipto(const QVariant& customerId);

    db::Query tblItem_;  // every item, deleted ones too: old lines keep showing theirs
    db::Query qryShipto_;
    ui::MasterNumberBox* customerBox_ = nullptr;
    QVariant oldCustomerId_;
    int descriptionColumn_ = -1;
};

}  // namespace sales
