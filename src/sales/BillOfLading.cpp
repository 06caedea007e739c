#include "sales/BillOfLading.h"

#include "core/Session.h"
#include "inventory/ItemLots.h"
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

// Parts of a name or an address joined by single blanks: an empty part leaves no blank behind
// (of three parts, at most the middle one leaves two blanks, which the replace closes up).
QString joined(const QStringList& parts)
{
    QStringList trimmed;
    for (const QString& p : parts) trimmed << QStringLiteral("TRIM(COALESCE(%1,''))").arg(p);
    return QStringLiteral("TRIM(REPLACE(%1, '  ', ' '))").arg(trimmed.join(QStringLiteral(" || ' ' || ")));
}

// The header of one shipment. A missing admin or driver leaves its column empty. Without a
// delivery address the goods go to the customer: "Dikirim Ke" shows the customer's name and
// address. A shipment whose customer row is missing has no header row.
QString headerSql()
{
    const QString customerAddress = joined({"cs.AddressLine1", "cs.AddressLine2", "cs.City"});
    return QStringLiteral(
               "SELECT s.ShipmentID, s.InvoiceNo, s.OrderNo, s.ShippedDate, c.CarrierName, c.Description as PlatNumber,\n"
               "  cs.CustomerName, %1 as Address,\n"
               "  CASE WHEN s1.SalesmanID IS NULL THEN NULL ELSE %2 END as Admin,\n"
               "  CASE WHEN s2.SalesmanID IS NULL THEN NULL ELSE %3 END as Driver,\n"
               "  CASE WHEN ca.ShiptoID IS NULL THEN cs.CustomerName ELSE ca.ShipToName END as ShipToName,\n"
               "  CASE WHEN ca.ShiptoID IS NULL THEN %1 ELSE %4 END as ShipAddress\n"
               "FROM Shipment s\n"
               "LEFT JOIN Carrier c ON c.CarrierID = s.CarrierID\n"
               "JOIN Customer cs ON cs.CustomerID = s.CustomerID\n"
               "LEFT JOIN Salesman s1 ON s1.SalesmanID =  s.Salesman1ID\n"
               "LEFT JOIN Salesman s2 ON s2.SalesmanID =  s.Salesman2ID\n"
               "LEFT OUTER JOIN Shipto ca ON s.ShiptoID = ca.ShiptoID\n"
               "WHERE s.ShipmentID = :ShipmentID")
        .arg(customerAddress, joined({"s1.FirstName", "s1.LastName"}), joined({"s2.FirstName", "s2.LastName"}),
             joined({"ca.ShipToAddressLine1", "ca.ShipToAddressLine2", "ca.ShipToCity"}));
}

// The lines in their order; a line whose item does not exist is not read.
const char* const kLinesSql =
    "SELECT s.ShipmentID, s.Seq, i.ItemDescription, s.QtyShipped,\n"
    "  s.UnitPrice, s.UnitCost, s.Notes, s.QtyLot1, i.UnitWgtGross\n"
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
    : db_(db), header_(std::make_unique<report::SqlDataSource>(db, headerSql()))
{}

BillOfLading::~BillOfLading() = default;

QString BillOfLading::reportFile()
{
    return services::AppPaths::reportsFolder() + QStringLiteral("/BillsOfLanding.fr3");
}

bool BillOfLading::print(qint64 shipmentId) { return report::printDirect(*report(shipmentId)); }

std::unique_ptr<report::Report> BillOfLading::report(qint64 shipmentId)
{
    header_->setParameter(QStringLiteral("ShipmentID"), shipmentId);
    header_->open();
    lines_.clear();
    header_->first();
    if (!header_->eof()) {
        db::Statement st(db_, kLinesSql);
        st.bind(":ShipmentID", int64_t(header_->value(QStringLiteral("ShipmentID")).toLongLong()));
        while (st.step()) {
            lines_.push_back(Line{st.getText(2), st.isNull(3) ? 0 : st.getDouble(3), st.isNull(8) ? 0 : st.getDouble(8),
                                  st.isNull(7) ? 0 : st.getDouble(7), st.getText(6)});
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
    return report;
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
        value = inventory::lineWeightText(l->weight, l->unitWgtGross);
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
