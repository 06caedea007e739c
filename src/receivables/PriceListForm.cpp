/*
 * Describes the price lists once as a core::NamedMaster and builds on it the list window, the name
 * editor and the printed list. All three work on table PriceLst, keyed by PriceListID, with name
 * column PriceListName. The list window is registered under the master's instance name and opened
 * through it. The master's editor and report factories create TfrmPriceList and TrptPriceLists
 * with the caller's database.
 */
#include "receivables/PriceListForm.h"

#include "core/Session.h"
#include "platform/ui/WindowRegistry.h"

namespace receivables {

const core::NamedMaster& priceListsMaster()
{
    // A function-local static: built on the first call and the same object for every later call,
    // so the registry, the opener and the list window share one description.
    static const core::NamedMaster m{
        .instanceName = QStringLiteral("frmPriceLists"),
        .caption = QStringLiteral("Daftar Harga"),
        .table = QStringLiteral("PriceLst"),
        .keyField = QStringLiteral("PriceListID"),
        .nameField = QStringLiteral("PriceListName"),
        .lookup = QStringLiteral("tblPriceLst"),
        .right = QStringLiteral("PriceLists"),
        .rightTitle = QStringLiteral("Price Lists"),
        .editor = [](db::Database& db) { return std::make_unique<TfrmPriceList>(db); },
        .report = [](db::Database& db, bool a4) { return std::make_unique<TrptPriceLists>(db, a4); },
    };
    return m;
}

void registerPriceListWindows()
{
    // Registers under the instance name the master carries, so a lookup by that name reaches this
    // window.
    ui::WindowRegistry::instance().registerFactory(priceListsMaster().instanceName,
                                                   core::companyWindow<TfrmPriceLists>());
}

QWidget* openPriceListsAt(std::optional<int> priceListId)
{
    // Positioning on priceListId is left to core::openMasterListAt; an empty optional is passed on
    // unchanged.
    return core::openMasterListAt(priceListsMaster(), priceListId);
}

}  // namespace receivables

TfrmPriceLists::TfrmPriceLists(db::Database& db, QWidget* parent)
    : core::NamedMasterList(db, receivables::priceListsMaster(), parent)
{}

// The editor repeats the master's table, key and name field, and its listWindow and lookup name
// the list window and lookup above, so these values must change together.
TfrmPriceList::TfrmPriceList(db::Database& db)
    : core::NamedMasterEditor(db, {
                                      .instanceName = QStringLiteral("frmPriceList"),
                                      .caption = QStringLiteral("Daftar Harga"),
                                      .newCaption = QStringLiteral("New Price List"),
                                      .table = QStringLiteral("PriceLst"),
                                      .keyField = QStringLiteral("PriceListID"),
                                      .nameField = QStringLiteral("PriceListName"),
                                      .nameEdit = QStringLiteral("editPriceListName"),
                                      .emptyName = QStringLiteral("Data 'Nama Daftar Harga' harus diisi!"),
                                      .duplicateName = QStringLiteral("Nama daftar harga harus unik."),
                                      .listWindow = QStringLiteral("frmPriceLists"),
                                      .lookup = QStringLiteral("tblPriceLst"),
                                  })
{
    finishLayout(320, 110);
}

namespace {

report::ListLayout priceListList()
{
    report::ListLayout l;
    l.title = QStringLiteral("Daftar Harga");
    // A single column: the name, 250 wide.
    l.columns = {report::ListColumn(QStringLiteral("PriceListName"), QStringLiteral("Nama"), 250)};
    return l;
}

}  // namespace

// Every price list, deleted ones included: the printed list is the table's.
TrptPriceLists::TrptPriceLists(db::Database& db, bool quickReportA4)
    : report::ListReport(priceListList(),
                         sqlRows(db, QStringLiteral("SELECT PriceListName\nFROM PriceLst\nORDER BY PriceListName")),
                         quickReportA4)
{
    // The report's title is assigned after the base class is built, with the same text as the
    // layout's title.
    title = QStringLiteral("Daftar Harga");
}
