// The aged payables, in detail and in summary, rendered into the page model over 100,000
// invoices still owing, spread over 2,000 vendors in three currencies (one at rate 0, one at
// rate 1, one converting) and dated over the two years before the as-of date. The company
// file has the full schema, every index included.
#include <benchmark/benchmark.h>

#include "BenchCompany.h"
#include "ReportHarness.h"
#include "payables/AgedPayablesReport.h"

namespace {

constexpr int Vendors = 2000;
constexpr int Invoices = 100000;

void fill(db::Database& db)
{
    bench::addCurrencies(db);
    bench::insertSeries(db, Vendors,
                        "INSERT INTO Vendor (VendorID, VendorNo, VendorName, CurrencyID, Phone)\n"
                        "SELECT i, printf('V%05d', i), 'Supplier nomor ' || i, 1 + i % 3, '021-' || i FROM n");
    bench::insertSeries(
        db, Invoices,
        "INSERT INTO APInv (APInvoiceID, VendorID, InvoiceNo, InvoiceDate, InvoiceAmount, PaidAmount, Owing, "
        "GLPeriod, GLYear, Posted, IsBalance)\n"
        "SELECT i, 1 + i % :vendors, printf('F%07d', i), date('2024-12-31', '-' || (i % 730) || ' days'),\n"
        "1000000 + i % 99991, 0, 1000000 + i % 99991, 1 + i % 12, 2024, i % 2, 0 FROM n",
        {{":vendors", Vendors}});
}

template <class Layout> void renderAged(benchmark::State& state)
{
    static bench::CompanyFile file(fill);
    bench::measureRender(state, [&] {
        Layout report(file.db(), true);
        report.setAsOfDate(QDate(2024, 12, 31));
        return report.render().pageCount();
    });
    bench::perSecond(state, "invoices/s", Invoices);
}

void BM_AgedPayables(benchmark::State& state) { renderAged<TrptAgedPayables>(state); }
void BM_AgedPayablesSummary(benchmark::State& state) { renderAged<TrptAgedPayablesSummary>(state); }

}  // namespace

BENCHMARK(BM_AgedPayables)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_AgedPayablesSummary)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
