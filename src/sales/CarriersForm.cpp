/*
 * Defines the carrier master: its list window, its editor and its printed list. The master
 * description is built lazily on first use and then shared, and registerCarrierWindows registers
 * the list window's factory under that description's instance name. The editor adds the plate
 * number, which it stores in the carrier's Description field.
 */
#include "sales/CarriersForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/BS1Form.h"
#include "core/Session.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/WindowRegistry.h"

namespace sales {

const core::NamedMaster& carriersMaster()
{
    // A function-local static is initialised once, on the first call, and the same object is
    // returned afterwards.
    static const core::NamedMaster m = [] {
        core::NamedMaster n{QStringLiteral("frmCarriers"),
                            QStringLiteral("Kurir"),
                            QStringLiteral("Carrier"),
                            QStringLiteral("CarrierID"),
                            QStringLiteral("CarrierName"),
                            QStringLiteral("tblCarrier"),
                            QStringLiteral("Carriers"),
                            QString(),
                            true};
        // The editor and report factories are set after the aggregate initialisation, inside the
        // same one-time lambda.
        n.editor = ui::madeWith<TfrmCarrier>();
        n.report = core::masterReport<TrptCarriers>();
        return n;
    }();
    return m;
}

void registerCarrierWindows()
{
    ui::WindowRegistry::instance().registerFactory(carriersMaster().instanceName, core::companyWindow<TfrmCarriers>());
}

}  // namespace sales

namespace {

core::NamedMasterTexts carrierTexts()
{
    return {QStringLiteral("frmCarrier"),
            QStringLiteral("Kurir"),
            QStringLiteral("Kurir Baru"),
            QStringLiteral("Carrier"),
            QStringLiteral("CarrierID"),
            QStringLiteral("CarrierName"),
            QStringLiteral("editCarrierName"),
            QStringLiteral("Data 'Nama Kurir' harus diisi"),
            QStringLiteral("Nama Kurir harus unik"),
            QStringLiteral("frmCarriers"),
            QStringLiteral("tblCarrier")};
}

}  // namespace

TfrmCarriers::TfrmCarriers(db::Database& db, QWidget* parent)
    : core::NamedMasterList(db, sales::carriersMaster(), parent)
{}

TfrmCarrier::TfrmCarrier(db::Database& db) : core::NamedMasterEditor(db, carrierTexts())
{
    dataGrid()->addWidget(new QLabel(QStringLiteral("No Polisi:"), tabData), 1, 0);
    editDescription = new QLineEdit(tabData);
    editDescription->setObjectName(QStringLiteral("editDescription"));
    // Bound to Description, the column the bill-of-lading query reads back as Plat.
    bindEdit(editDescription, QStringLiteral("Description"));
    dataGrid()->addWidget(editDescription, 1, 1);
    finishLayout(300, 150);
}

namespace {

report::ListLayout carrierList()
{
    report::ListLayout l;
    l.title = QStringLiteral("Kurir");
    // A single column: the name, 150 units wide.
    l.columns = {report::ListColumn(QStringLiteral("CarrierName"), QStringLiteral("Name"), 150)};
    return l;
}

}  // namespace

// Every carrier, deleted ones included: the printed list is the table's.
TrptCarriers::TrptCarriers(db::Database& db, bool quickReportA4)
    : report::ListReport(carrierList(),
                         sqlRows(db, QStringLiteral("SELECT CarrierName\nFROM Carrier\nORDER BY CarrierName")),
                         quickReportA4)
{}
