#pragma once
// The purchasing reports: the receipts of goods with their totals (TrptPurchaseOrderStatus),
// the lines of the receipts (TrptPurchaseOrderDetail) and the lines of the purchase returns
// (TrptPOReturnDetail), each narrowed to one vendor, one item, both or neither. Deleted
// documents never count; posted and unposted ones do, as they stand.

#include <QString>

#include "platform/report/ListReport.h"

namespace db {
class Database;
}

namespace purchasing {

// What the purchasing wizard chose: a vendor and an item (0: every one), with the texts its
// boxes showed.
struct PurchaseReportSelection {
    int vendorId = 0;
    QString vendorName;
    int itemId = 0;
    QString itemText;

    // The condition line of a report over documents `O`; `receiptsByItem` narrows receipts to
    // those with a line of the item, otherwise the lines' vendor item `VI` must be the item's.
    // The values are bound as :SelVendorID and :SelItemID.
    QString condition(bool receiptsByItem) const;
    QVariantMap parameters() const;
    // "<vendorCaption>Abadi     Item: Tepung", either part alone, or "".
    QString label(const QString& vendorCaption) const;
};

}  // namespace purchasing

class TrptPurchaseOrderStatus : public report::ListReport {
public:
    TrptPurchaseOrderStatus(db::Database& db, const purchasing::PurchaseReportSelection& selection, bool quickReportA4);
};

class TrptPurchaseOrderDetail : public report::ListReport {
public:
    TrptPurchaseOrderDetail(db::Database& db, const purchasing::PurchaseReportSelection& selection, bool quickReportA4);
};

class TrptPOReturnDetail : public report::ListReport {
public:
    TrptPOReturnDetail(db::Database& db, const purchasing::PurchaseReportSelection& selection, bool quickReportA4);
};
