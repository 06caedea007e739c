#pragma once
// The purchase order document ("Order Pembelian"): one section per order, each from a new page
// with its page numbers starting at 1: the letterhead (with the logo when the company has
// one), the supplier and the receiving warehouse, the order's number, dates, status, carrier
// and freight terms, then its lines (quantity, vendor item, the description or its override,
// price, amount) and the total with the currency, the vendor's terms and the remarks. Pages
// that continue an order's lines repeat its header with "Page n".

#include <QString>

#include <memory>
#include <optional>

#include "platform/report/Report.h"

namespace db {
class Database;
}
namespace report {
class SqlDataSource;
}

namespace purchasing {

// The vendor's terms as the order prints them: "Terms: 2% 10   Net 30", "Terms: Payable on Receipt".
QString purchaseOrderTerms(double discPC, const QString& discDays, int netDays);

// The freight terms of an order as the document names them ("" for an unknown code).
QString purchaseOrderFreightText(int frtPaymentMethod);

}  // namespace purchasing

class TrptPurchaseOrder : public report::Report {
public:
    // The order `orderId` whatever its status; without one, the outstanding orders not printed yet.
    TrptPurchaseOrder(db::Database& db, std::optional<qint64> orderId);
    ~TrptPurchaseOrder() override;

    // The orders the header query selects, by order number.
    QList<qint64> orderIds();

private:
    void buildOrderBoxes(report::Band& band, double top, bool continuation);

    std::unique_ptr<report::SqlDataSource> orders_;
    std::unique_ptr<report::SqlDataSource> lines_;
    int linesPrinted_ = 0;  // of the current order, until its closing part
};
