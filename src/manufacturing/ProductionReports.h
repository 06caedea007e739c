#pragma once
// The production receipt reports: the selection the manufacturing wizard makes (one made
// item, a from-date, a to-date, any of them or none) and the list of production receipts with
// their mixing quantity and their whole production cost as the posting books it: the formula
// and material lines, the resource hours at the resources' standard costs, and their total
// (TrptManufactureOrderStatus). Deleted receipts never count; posted and unposted ones do.

#include <QDate>
#include <QString>
#include <QVariantMap>

#include "platform/report/ListReport.h"

namespace db {
class Database;
}

namespace manufacturing {

struct ProductionReceiptSelection {
    int itemId = 0;  // 0: every item
    QString itemText;
    QDate dateFrom, dateTo;            // null: open at that end; both ends included
    QString dateFromText, dateToText;  // as the date boxes show them

    // "WHERE R.DeletedAt IS NULL AND (I.ItemID = :SelItemID) AND (R.ReceiptDate ...)" over
    // receipts `R` of items `I`, with the values as parameters().
    QString condition() const;
    QVariantMap parameters() const;
    // "Item: Kue", or "".
    QString itemLabel() const;
    // "01 Mei 24 s/d 31 Mei 24", the one date given, or "".
    QString dateLabel() const;
};

}  // namespace manufacturing

class TrptManufactureOrderStatus : public report::ListReport {
public:
    TrptManufactureOrderStatus(db::Database& db, const manufacturing::ProductionReceiptSelection& selection,
                               bool quickReportA4);
};
