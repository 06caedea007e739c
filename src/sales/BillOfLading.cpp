#include "sales/BillOfLading.h"

#include "core/Session.h"
#include "platform/db/Database.h"
#include "platform/report/DataSource.h"
#include "platform/report/Export.h"
#include "platform/report/ReportFile.h"
#include "platform/services/AppPaths.h"
#include "platform/services/PrinterService.h"
#include "platform/ui/Formats.h"
#include "platform/ui/WaitCursor.h"
#include "sales/BillsOfLadingPrintForm.h"
#include "sales/ShipmentForm.h"

namespace sales {
namespace {

// The header of one shipment. Joined texts keep their blanks when a part is empty; a missing
// admin, driver or delivery address leaves its column empty. A shipment whose customer row
// is missing has no header row.
const char* const kHeaderSql =
    "SELECT s.ShipmentID, s.InvoiceNo, s.OrderNo, s.ShippedDate, c.CarrierName, c.Description as PlatNumber,\n"
    "  cs.CustomerName,\n"
    "  (COALESCE(cs.AddressLine1,'') || ' ' || COALESCE(cs.AddressLine2,'') || ' ' || COALESCE(cs.City,'')) as "
    "Address,\n"
    "  CASE WHEN s1.SalesmanID IS NULL THEN NULL ELSE COALESCE(s1.FirstName,'') || ' ' || COALESCE(s1.LastName,'') END"
    " as Admin,\n"
    "  CASE WHEN s2.SalesmanID IS NULL THEN NULL ELSE COALESCE(s2.FirstName,'') || ' ' || COALESCE(s2.LastName,'') END"
    " as Driver,\n"
    "  ca.ShipToName,\n"
    "  CASE WHEN ca.ShiptoID IS NULL THEN NULL ELSE COALESCE(ca.ShipToAddressLine1,'') || ' ' ||"
    " COALESCE(ca.ShipToAddressLine2,'') || ' ' || COALESCE(ca.ShipToCity,'') END as ShipAddress\n"
    "FROM Shipment s\n"
    "LEFT JOIN Carrier c ON c.CarrierID = s.CarrierID\n"
    "JOIN Customer cs ON cs.CustomerID = s.CustomerID\n"
    "LEFT JOIN Salesman s1 ON s1.SalesmanID =  s.Salesman1ID\n"
    "LEFT JOIN Salesman s2 ON s2.SalesmanID =  s.Salesman2ID\n"
    "LEFT OUTER JOIN Shipto ca ON s.ShiptoID = ca.ShiptoID\n"
    "WHERE s.ShipmentID = :ShipmentID";

// The lines in their order; a line whose item does not exist is not read.
const char* const kLinesSql =
    "SELECT s.ShipmentID, s.Seq, i.ItemDescription, s.QtyShipped,\n"
    "  s.UnitPrice, s.UnitCost, s.Notes, s.QtyLot1\n"
    "FROM ShipDet s\n"
    "JOIN Item i ON i.ItemID = s.ItemID\n"
    "WHERE s.ShipmentID = :ShipmentID\n"
    "ORDER BY s.Seq";

// The line number k of a name made of `prefix` and k, exactly as "No" + k would spell it;
// 0 when `name` is not one.
int lineOf(const QString& name, QLatin1String prefix)
{
    if (!name.startsWith(prefix)) return 0;
    const QString rest = name.mid(prefix.size());
    bool ok = false;
    const int k = rest.toInt(&ok);
    return ok && k > 0 && QString::number(k) == rest ? k : 0;
}

}  // namespace

BillOfLading::BillOfLading(db::Database& db)
    : db_(db), header_(std::make_unique<report::SqlDataSource>(db, QString::fromLatin1(kHeaderSql)))
{}

BillOfLading::~BillOfLading() = default;

QString BillOfLading::reportFile()
{
    return services::AppPaths::reportsFolder() + QStringLiteral("/BillsOfLanding.fr3");
}

bool BillOfLading::print(qint64 shipmentId)
{
    header_->setParameter(QStringLiteral("ShipmentID"), shipmentId);
    header_->open();
    lines_.clear();
    header_->first();
    if (!header_->eof()) {
        db::Statement st(db_, kLinesSql);
        st.bind(":ShipmentID", int64_t(header_->value(QStringLiteral("ShipmentID")).toLongLong()));
        while (st.step()) {
            lines_.push_back(Line{st.getText(2), st.isNull(3) ? 0 : st.getDouble(3), st.isNull(7) ? 0 : st.getDouble(7),
                                  st.getText(6)});
        }
    }
    core::CompanyRecord company;
    company.load(db_);
    companyName_ = company.text(QStringLiteral("CompanyName"));
    phone_ = company.BussinessPhone();
    address_ = company.text(QStringLiteral("AddressLine1")) + QLatin1Char(' ') +
               company.text(QStringLiteral("AddressLine2")) + QStringLiteral(" - ") +
               company.text(QStringLiteral("AddressLine3"));

    std::unique_ptr<report::Report> report = report::loadReportFile(reportFile());
    report->setDataSource(QStringLiteral("fdbBOL"), header_.get());
    // Every line prints, however many slots the file lays out.
    report::growLineBands(*report, int(lines_.size()));
    report->onGetValue = [this](const QString& name, QVariant& value) { getValue(name, value); };
    return report::printDirect(*report);
}

void BillOfLading::getValue(const QString& name, QVariant& value) const
{
    if (name == u"CompanyName") {
        value = companyName_;
        return;
    }
    if (name == u"Phone") {
        value = phone_;
        return;
    }
    if (name == u"Address") {
        value = address_;
        return;
    }
    const auto line = [&](QLatin1String prefix) -> const Line* {
        const int k = lineOf(name, prefix);
        return k > 0 && k <= int(lines_.size()) ? &lines_[size_t(k - 1)] : nullptr;
    };
    if (line(QLatin1String("No")))
        value = name.mid(2);
    else if (const Line* l = line(QLatin1String("Item")))
        value = l->item;
    else if (const Line* l = line(QLatin1String("Tonnage")))
        value = ui::formatNumber(l->weight, QStringLiteral("#,##0")) + QStringLiteral(" Kg");
    else if (const Line* l = line(QLatin1String("Prices")))
        value = ui::formatNumber(l->sacks, QStringLiteral("#,##0")) + QStringLiteral(" ZK");
    else if (const Line* l = line(QLatin1String("Note")))
        value = l->notes;
}

void printBillOfLading(db::Database& db, qint64 shipmentId)
{
    services::PrinterService::requireDefaultPrinter();
    ui::WaitCursor wait;
    BillOfLading(db).print(shipmentId);
}

void registerBillOfLadingPrints()
{
    ShipmentFollowUp& followUp = shipmentFollowUp();
    // Their callers have checked the default printer.
    followUp.printBillOfLading = [](qint64 shipmentId) {
        if (db::Database* db = core::Session::current().database()) BillOfLading(*db).print(shipmentId);
    };
    followUp.billsOfLadingDialog = [](db::Database& db) -> std::unique_ptr<QDialog> {
        return std::make_unique<TfrmBillsOfLadingPrint>(db);
    };
}

}  // namespace sales
