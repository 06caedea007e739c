#pragma once
// The bill of lading ("surat jalan") of one shipment, printed through the run-time report
// file Reports/BillsOfLanding.fr3 beside the program, on the default printer without a
// preview. The file reads the shipment's header from the data set "fdbBOL" and its lines
// through the variables No<k>, Item<k>, Tonnage<k> (kilograms), Prices<k> (sacks) and
// Note<k>, plus the company's CompanyName, Phone and Address. The print changes no data: the shipment's
// BillOfLadingPrinted stays as it is (only the batch print sets it).
//
//   sales::printBillOfLading(db, shipmentId);   // throws with the message to show

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace db {
class Database;
}
namespace report {
class Report;
class SqlDataSource;
}  // namespace report

namespace sales {

class BillOfLading {
public:
    explicit BillOfLading(db::Database& db);
    ~BillOfLading();

    // Prints the shipment's bill of lading; false when the printing was cancelled. A missing
    // or broken report file throws report::ReportError before anything reaches the printer.
    bool print(qint64 shipmentId);
    // The shipment's bill of lading as the report file lays it out, its values answered by this
    // object, which outlives it. A missing or broken file throws report::ReportError.
    std::unique_ptr<report::Report> report(qint64 shipmentId);

    // The report file's value callback: a name it does not answer keeps `value`.
    void getValue(const QString& name, QVariant& value) const;

    static QString reportFile();

private:
    struct Line {
        QString item;
        double weight = 0;  // the shipped quantity: kilograms for an item with a unit weight
        double unitWgtGross = 0;
        double sacks = 0;
        QString notes;
    };

    db::Database& db_;
    std::unique_ptr<report::SqlDataSource> header_;
    std::vector<Line> lines_;
    QString companyName_, phone_, address_;
};

// The default printer checked first (its absence throws the printer message), then the
// shipment's bill of lading printed with the hourglass showing.
void printBillOfLading(db::Database& db, qint64 shipmentId);

// Plugs the print of one shipment and the batch print of the unprinted ones into
// shipmentFollowUp(), where the shipment editor and list find them.
void registerBillOfLadingPrints();

}  // namespace sales
