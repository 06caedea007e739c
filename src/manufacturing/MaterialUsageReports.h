#pragma once
// The material and resource usage reports of production receipts: standard, actual and
// variance per receipt (TrptMtlResUsageByReceipt) or per made item over the chosen receipts
// (TrptMtlResUsageByItem), and the receipts' stored lines with their costs
// (TrptMtlResUsageByReceiptDetail), which the manufacturing wizard offers.

#include <memory>

#include "manufacturing/ProductionReports.h"
#include "platform/report/Report.h"

namespace db {
class Database;
}

class TrptMtlResUsageByReceipt : public report::Report {
public:
    TrptMtlResUsageByReceipt(db::Database& db, const manufacturing::ProductionReceiptSelection& selection,
                             bool quickReportA4);
};

class TrptMtlResUsageByItem : public report::Report {
public:
    TrptMtlResUsageByItem(db::Database& db, const manufacturing::ProductionReceiptSelection& selection,
                          bool quickReportA4);
};

class TrptMtlResUsageByReceiptDetail : public report::Report {
public:
    TrptMtlResUsageByReceiptDetail(db::Database& db, const manufacturing::ProductionReceiptSelection& selection,
                                   bool quickReportA4);
};
