/*
 * The sales report wizard: its constructor builds the four choice boxes on the options page, and
 * FormShow shows the report list and fills those boxes from the shared lookup tables. Picking a
 * list row calls showChoices, which lays out the period row and only the boxes that row's report
 * uses. preview then builds that row's report from the static period and year and the boxes'
 * choices. Row 0 builds the invoice register; every other row goes through the Analyses table.
 */
#include "sales/SalesReportsForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "core/BS1Form.h"
#include "core/LookUpsData.h"
#include "core/Session.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "sales/SalesAnalysisReports.h"

namespace sales {

// Registered under the same name the constructor passes to setUpPages.
void registerSalesReportWindows()
{
    ui::WindowRegistry::instance().registerFactory(QStringLiteral("frmSalesReports"),
                                                   core::companyWindow<TfrmSalesReports>());
}

}  // namespace sales

using sales::SalesReport;
using ui::named;

namespace {

// Gives every analysis layout one function-pointer type, so that the table below can hold them all
// and pick one by list row.
template <class Layout> std::unique_ptr<report::Report> makeAnalysis(db::Database& db, int period, int year,
                                                                     const sales::SalesChoices& choices,
                                                                     bool quickReportA4)
{
    return std::make_unique<Layout>(db, period, year, choices, quickReportA4);
}

// The analyses by their place in the list (the register is first).
using AnalysisFactory = std::unique_ptr<report::Report> (*)(db::Database&, int, int, const sales::SalesChoices&, bool);
// Entry i builds list row i, so the order must follow the names given to setUpPages: row 4,
// "Penjualan berdasarkan Konsumen", builds TrptSalesByCustomer. Entry 0 is null because preview
// builds the register itself; it takes no choices.
const AnalysisFactory Analyses[] = {
    nullptr,
    &makeAnalysis<TrptSalesByType>,
    &makeAnalysis<TrptSalesByTypeItem>,
    &makeAnalysis<TrptSalesByTypeItemCust>,
    &makeAnalysis<TrptSalesByCustomer>,
    &makeAnalysis<TrptSalesByCustTypeItem>,
    &makeAnalysis<TrptSalesBySalesman>,
    &makeAnalysis<TrptSalesByCusType>,
    &makeAnalysis<TrptSalesByCusTypeCustomer>,
};

}  // namespace

// Static, so every instance shares one period and year, starting at 0, and they outlive a closed
// wizard.
int TfrmSalesReports::GLPeriod = 0;
int TfrmSalesReports::GLYear = 0;

TfrmSalesReports::TfrmSalesReports(db::Database& db, QWidget* parent)
    : core::ReportWizard(core::PeriodWindow::SalesReports, GLPeriod, GLYear, QStringLiteral("Pilih laporan"), parent),
      db_(db)
{
    setUpPages("frmSalesReports", QStringLiteral("Laporan Penjualan"),
               {"Penjualan berdasarkan Invoice", "Penjualan berdasarkan Tipe", "Penjualan berdasarkan Tipe /Item",
                "Penjualan berdasarkan Tipe /Item /Konsumen", "Penjualan berdasarkan Konsumen",
                "Penjualan berdasarkan Konsumen /Tipe /Item", "Penjualan berdasarkan Salesman",
                "Penjualan berdasarkan Tipe Konsumen", "Penjualan berdasarkan Tipe Konsumen /Konsumen"},
               380, 170);
    const ui::ScreenScale& scale = ui::ScreenScale::instance();
    lblSalesman = named(new QLabel(QStringLiteral("Salesman:"), PanelOptions), "lblSalesman");
    cboSalesman = named(new QComboBox(PanelOptions), "cboSalesman");
    lblCustomer = named(new QLabel(QStringLiteral("Konsumen:"), PanelOptions), "lblCustomer");
    cboCustomer = named(new QComboBox(PanelOptions), "cboCustomer");
    lblItemType = named(new QLabel(QStringLiteral("Tipe Item:"), PanelOptions), "lblItemType");
    cboItemType = named(new QComboBox(PanelOptions), "cboItemType");
    lblItem = named(new QLabel(QStringLiteral("Item:"), PanelOptions), "lblItem");
    cboItem = named(new QComboBox(PanelOptions), "cboItem");
    // Tab order runs from the year through the four boxes to btnBack.
    QWidget* previous = editGLYear;
    for (QComboBox* box : {cboSalesman, cboCustomer, cboItemType, cboItem}) {
        watchCombo(box);
        setTabOrder(previous, box);
        previous = box;
    }
    setTabOrder(previous, btnBack);
    resize(scale.round(420), scale.round(300));

    FormShow();
}

int TfrmSalesReports::SalesmanID() const { return ui::chosenKey(cboSalesman); }
void TfrmSalesReports::setSalesmanID(int id) { ui::chooseKey(cboSalesman, id); }
int TfrmSalesReports::CustomerID() const { return ui::chosenKey(cboCustomer); }
void TfrmSalesReports::setCustomerID(int id) { ui::chooseKey(cboCustomer, id); }
int TfrmSalesReports::ItemTypeID() const { return ui::chosenKey(cboItemType); }
void TfrmSalesReports::setItemTypeID(int id) { ui::chooseKey(cboItemType, id); }
int TfrmSalesReports::ItemID() const { return ui::chosenKey(cboItem); }
void TfrmSalesReports::setItemID(int id) { ui::chooseKey(cboItem, id); }

void TfrmSalesReports::FormShow()
{
    // Each call opens on the list page with its first report selected and focused.
    showReportPage();
    lboReports->setCurrentRow(0);
    lboReports->setFocus();
    core::TdmLookUps& lookups = core::dmLookUps();
    // Refilled on every call, so the boxes show the lookup tables as they stand now.
    ui::fillCombo(cboSalesman, lookups.tblSalesman(), QStringLiteral("SalesmanID"), QStringLiteral("FullName"));
    ui::fillCombo(cboCustomer, lookups.tblCustomer(), QStringLiteral("CustomerID"), QStringLiteral("CustomerName"));
    ui::fillCombo(cboItemType, lookups.tblItemType(), QStringLiteral("ItemTypeID"), QStringLiteral("TypeName"));
    ui::fillCombo(cboItem, lookups.tblItem(), QStringLiteral("ItemID"), QStringLiteral("ItemDescription"));
    showCompanyPeriod();
}

void TfrmSalesReports::showChoices(int row)
{
    // A bit mask of the boxes this report offers; the register's is 0.
    const int boxes = sales::choiceBoxes(static_cast<SalesReport>(row));
    // The register asks only for the period, which then stands in the middle of the page.
    int top = boxes == 0 ? FirstChoiceTop + 45 : FirstChoiceTop;
    // placeRow returns the top of the next row. The period row always shows; each box row depends
    // on its bit, so shown rows close up with no gaps.
    top = placeRow(top, true, lblGLPeriod, {editGLPeriod, editGLYear}, {25, 40});
    top = placeRow(top, boxes & sales::SalesmanBox, lblSalesman, {cboSalesman}, {220});
    top = placeRow(top, boxes & sales::CustomerBox, lblCustomer, {cboCustomer}, {220});
    top = placeRow(top, boxes & sales::ItemTypeBox, lblItemType, {cboItemType}, {220});
    placeRow(top, boxes & sales::ItemBox, lblItem, {cboItem}, {220});
    showOptionsPage();
    editGLPeriod->setFocus();
}

sales::SalesChoices TfrmSalesReports::choices() const
{
    // A key above 0 carries the box's text for the report; 0 carries empty text, which means every
    // one.
    auto chosen = [](const QComboBox* box) {
        const int id = ui::chosenKey(box);
        return sales::SalesChoice{id, id > 0 ? box->currentText() : QString()};
    };
    return {chosen(cboSalesman), chosen(cboCustomer), chosen(cboItemType), chosen(cboItem)};
}

void TfrmSalesReports::preview()
{
    // Closes any open dropdown before the page changes under it.
    for (QComboBox* box : {cboSalesman, cboCustomer, cboItemType, cboItem}) box->hidePopup();
    const bool a4 = TfrmBS1::quickReportA4();
    const sales::SalesChoices chosen = choices();
    std::unique_ptr<report::Report> print;
    {
        ui::WaitCursor wait;
        const int row = lboReports->currentRow();
        // Row 3 builds TrptSalesByTypeItemCust through Analyses[3]. A row outside 1..8, such as -1
        // with nothing selected, leaves print empty.
        if (static_cast<SalesReport>(row) == SalesReport::InvoiceRegister)
            print = std::make_unique<TrptSalesInvoiceRegister>(db_, GLPeriod, GLYear, a4);
        else if (row > 0 && row < static_cast<int>(std::size(Analyses)))
            print = Analyses[row](db_, GLPeriod, GLYear, chosen, a4);
    }
    // With nothing built, the wizard stays on the options page.
    if (!print) return;
    // Switches back to the list before previewing, so closing the preview finds the list with its
    // choices kept.
    showReportPage();
    TfrmPreview::preview(std::move(print));
}
