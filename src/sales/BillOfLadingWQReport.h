#pragma once
// The bills of lading ("Surat Jalan") of the shipments not printed yet, one A5 landscape
// heading block per shipment (a new page from the second on) with the company, the customer
// and delivery address, the shipment's number, date, note and carrier, then the lines of its
// stocked items with their weights, the total weight and the signatures. A shipment running
// over a page continues under a page header numbered from "Page 2". Every shipment of a
// rendering after the first carries "-COPY-", so the copies of one print are marked as such
// while the first run stays the original.

#include <QImage>
#include <QList>
#include <QString>

#include <memory>

#include "platform/report/Report.h"

namespace db {
class Database;
}
namespace report {
class SqlDataSource;
}

class TrptBillOfLadingWQ : public report::Report {
public:
    explicit TrptBillOfLadingWQ(db::Database& db);
    ~TrptBillOfLadingWQ() override;

    // The shipments the report prints, in their printed order.
    QList<qint64> shipmentIds();

private:
    void buildLetterhead(report::Band& band);
    void addShipToLines(report::Band& band, double left, double top, double width);

    std::unique_ptr<report::SqlDataSource> shipments_;
    std::unique_ptr<report::SqlDataSource> lines_;
    int runs_ = 0;          // renderings of this report so far
    int linesPrinted_ = 0;  // of the current shipment
    QString companyName_, companyAddress_, companyPhone_;
    QImage logo_;
};
