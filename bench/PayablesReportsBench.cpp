// The aged payables, in detail and in summary, rendered into the page model over 100,000
// invoices still owing, spread over 2,000 vendors in three currencies (one at rate 0, one at
// rate 1, one converting) and dated over the two years before the as-of date. The company
// file has the full schema, every index included.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "payables/AgedPayablesReport.h"

namespace {

constexpr int Vendors = 2000;
constexpr int Invoices = 100000;

class PayablesFile {
public:
    PayablesFile() : db_(bench::emptyCompany(dir_.filePath(QStringLiteral("payables.abs"))))
    {
        db::Transaction tx(*db_);
        db_->exec(
            "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID, "
            "APDiscGLAccountID, ARDiscGLAccountID, DfltWriteOffGLAccountID, GainLossExchangeGLAccntID) VALUES "
            "(1, 'Rupiah', 1, 1, 1, 1, 1, 1, 1), (2, 'USD', 15000, 1, 1, 1, 1, 1, 1), (3, 'Tanpa Kurs', 0, 1, 1, 1, 1, "
            "1, 1)");
        db_->prepare(
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
               "INSERT INTO Vendor (VendorID, VendorNo, VendorName, CurrencyID, Phone)\n"
               "SELECT i, printf('V%05d', i), 'Supplier nomor ' || i, 1 + i % 3, '021-' || i FROM n")
            .bind(":count", Vendors)
            .exec();
        db_->prepare(
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
               "INSERT INTO APInv (APInvoiceID, VendorID, InvoiceNo, InvoiceDate, InvoiceAmount, PaidAmount, Owing, "
               "GLPeriod, GLYear, Posted, IsBalance)\n"
               "SELECT i, 1 + i % :vendors, printf('F%07d', i), date('2024-12-31', '-' || (i % 730) || ' days'),\n"
               "1000000 + i % 99991, 0, 1000000 + i % 99991, 1 + i % 12, 2024, i % 2, 0 FROM n")
            .bind(":count", Invoices)
            .bind(":vendors", Vendors)
            .exec();
        tx.commit();
    }
    db::Database& db() { return *db_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<db::Database> db_;
};

PayablesFile& payablesFile()
{
    static PayablesFile file;
    return file;
}

template <class Layout> void renderAged(benchmark::State& state)
{
    db::Database& db = payablesFile().db();
    int pages = 0;
    for (auto _ : state) {
        Layout report(db, true);
        report.setAsOfDate(QDate(2024, 12, 31));
        pages = report.render().pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["invoices/s"] =
        benchmark::Counter(double(Invoices) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_AgedPayables(benchmark::State& state) { renderAged<TrptAgedPayables>(state); }
void BM_AgedPayablesSummary(benchmark::State& state) { renderAged<TrptAgedPayablesSummary>(state); }

}  // namespace

BENCHMARK(BM_AgedPayables)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_AgedPayablesSummary)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
