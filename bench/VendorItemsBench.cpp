// The vendor item windows over a company with 100,000 vendor items of 500 vendors: opening the
// vendor item list (its first rows drawn, the stock-unit cost computed per row shown), and the
// pick dialog as a document line opens it for one vendor (the dialog kept, re-filtered and
// positioned each time). Run under the offscreen platform or Xvfb.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

#include "BenchCompany.h"
#include "WindowHarness.h"
#include "purchasing/VendorItemSearchForm.h"
#include "purchasing/VendorItemsForm.h"

namespace {

constexpr int VendorItems = 100000;
constexpr int Vendors = 500;
constexpr int Items = 5000;

void fillCompany(db::Database& db)
{
    db.exec(
        "INSERT INTO Company (CompanyNo, CompanyName, FiscalYear, ApplicationVersion)"
        " VALUES (1, 'Bench', 2020, '2020.1');"
        "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID,"
        " APDiscGLAccountID, ARDiscGLAccountID, DfltWriteOffGLAccountID, GainLossExchangeGLAccntID)"
        " VALUES (1, 'Rupiah', 1, 1, 1, 1, 1, 1, 1), (2, 'USD', 15000, 1, 1, 1, 1, 1, 1)");
    bench::insertSeries(db, Vendors,
                        "INSERT INTO Vendor (VendorID, VendorNo, VendorName, CurrencyID, Suspended)\n"
                        "SELECT i, printf('V%04d', i), 'Supplier nomor ' || i, 1 + i % 2, 0 FROM n");
    bench::insertSeries(db, Items,
                        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, Purchased)\n"
                        "SELECT i, printf('%05d', i), 'Barang nomor ' || i, 1, 0, 1 FROM n");
    bench::insertSeries(
        db, VendorItems,
        "INSERT INTO VendItem (VItemID, VItemNo, VItemDescription, VCost, VCostDate, VendorID, ItemID, "
        "QtyPerVItem, Preference, Suspended, DeletedAt)\n"
        "SELECT i, printf('S-%06d', i), 'Barang supplier ' || i, (i % 997) * 10000, '2024-01-15', 1 + i % "
        ":vendors, 1 + (i * 7) % :items, 1 + i % 12, 1 + i % 5, i % 50 = 0, CASE WHEN i % 100 = 0 THEN "
        "'2024-02-01 08:00:00' END FROM n",
        {{":vendors", Vendors}, {":items", Items}});
}

db::Database& company() { return bench::openedCompany(fillCompany); }

void BM_VendorItemListOpen(benchmark::State& state)
{
    bench::measureListOpen<TfrmVendorItems>(
        state, company(), [](int rows) { return rows >= VendorItems * 99 / 100; }, "the list lacks rows");
}

// The picker shown for one vendor and closed at once, as a receipt line opens it.
void BM_VendorItemPickForVendor(benchmark::State& state)
{
    company();
    qint64 vendor = 0;
    for (auto _ : state) {
        vendor = 1 + (vendor + 37) % Vendors;
        purchasing::VendorItemPick pick;
        pick.vendorId = vendor;
        pick.vendorName = QStringLiteral("Supplier");
        pick.currentVItemId = vendor + Vendors * 3;
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog->grab();
                dialog->reject();
            }
        });
        purchasing::pickVendorItem(nullptr, {}, pick);
        const int shown = purchasing::frmVendorItemSearch().tblVendItem.recordCount();
        if (shown < VendorItems / Vendors / 2 || shown > VendorItems / Vendors)
            state.SkipWithError("the picker shows other rows");
    }
}

}  // namespace

BENCHMARK(BM_VendorItemListOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_VendorItemPickForVendor)->Unit(benchmark::kMillisecond)->UseRealTime();
