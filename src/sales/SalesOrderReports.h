#pragma once
// The shipping reports: the shipments with their totals (TrptSalesOrderStatus), the shipment
// lines (TrptSalesOrderDetail) and the sales return lines (TrptSOReturnDetail), each narrowed
// to one customer, one item, both or neither. Deleted documents never count; a shipment without
// a driver counts like any other. Each document shows its customer's currency, and the totals
// are kept per currency.

#include <QString>
#include <QVariantMap>

#include "platform/report/ListReport.h"

namespace db {
class Database;
}

namespace sales {

// What the wizard chose: a customer and an item (0: every one), with the texts their boxes showed.
struct ShippingReportSelection {
    int customerId = 0;
    QString customerName;
    int itemId = 0;
    QString itemText;

    // The selection line over documents `O` with lines `D`: `wholeShipments` keeps every
    // shipment holding a line of the item, otherwise only the item's lines count. Values bound
    // as :SelCustomerID and :SelItemID.
    QString condition(bool wholeShipments) const;
    QVariantMap parameters() const;
    // "Customer: Toko Makmur     Item: Tepung", either part alone, or "".
    QString label() const;
};

}  // namespace sales

// Shipments of one sales order in a run are followed by a blank line when there are several.
class TrptSalesOrderStatus : public report::ListReport {
public:
    TrptSalesOrderStatus(db::Database& db, const sales::ShippingReportSelection& selection, bool quickReportA4);

    int OrderLinesPrinted = 0;  // shipments printed in the current run
};

class TrptSalesOrderDetail : public report::ListReport {
public:
    TrptSalesOrderDetail(db::Database& db, const sales::ShippingReportSelection& selection, bool quickReportA4);
};

class TrptSOReturnDetail : public report::ListReport {
public:
    TrptSOReturnDetail(db::Database& db, const sales::ShippingReportSelection& selection, bool quickReportA4);
};
