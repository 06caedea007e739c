// Posting customers' payments: unposted payments applied to one, two or three posted invoices
// each (a third of each, with a discount and a write-off on every line), spread over 200
// customers, counted and posted in one run as the payment posting dialog does it. Run with
// 2,000 and 20,000 payments into a file without ledger history, and with 20,000 into one
// already holding a million history lines. The company file has the full schema, every index
// included.
//
// Reports payments (documents) and payment lines per second, `x_bare_insert`: the posting's
// time over a bare INSERT … SELECT of the ledger rows it wrote (history, voucher and voucher
// line rows, staged in memory) into a file alike, with the posting's commit and checkpoint; and,
// for 20,000 payments, `x_growth`: their time over that of the 2,000 of the same file.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <map>
#include <utility>

#include "BenchCompany.h"
#include "receivables/PaymentPosting.h"

namespace {

std::unique_ptr<db::Database> companyWithPayments(const QString& path, int payments, int historyRows)
{
    auto db = bench::emptyCompany(path);
    db::Transaction tx(*db);
    db->exec(
        "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES"
        " (1, '1100', 'Bank', 1), (2, '1300', 'Piutang', 1), (3, '4200', 'Diskon', 3), (4, '6900', 'Penghapusan', 4),"
        " (5, '7100', 'Selisih kurs', 4);"
        "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID, APDiscGLAccountID,"
        " ARDiscGLAccountID, DfltWriteOffGLAccountID, GainLossExchangeGLAccntID) VALUES (1, 'Rupiah', 1, 2, 2, 3, 3, 4,"
        " 5);"
        "INSERT INTO Bank (BankID, BankName, BankGLAccountID, CurrencyID) VALUES (1, 'BCA', 1, 1)");
    db->exec(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199)\n"
        "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, CurrencyID, Suspended)\n"
        "SELECT 10000 + i, 'C' || i, 'Konsumen ' || i, 1, 0 FROM n");
    // Payment i pays (i % 3) + 1 invoices, numbered 3 (i - 1) + 1 onwards.
    db->prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
          "INSERT INTO ARInv (ARInvoiceID, CustomerID, InvoiceNo, InvoiceDate, InvoiceAmount, PaidAmount,"
          " DiscTakenAmount, WriteOffAmount, Owing, GLYear, GLPeriod, Posted, CurrencyID, IsBalance, UpdateNo)\n"
          "SELECT i, 10000 + ((i - 1) / 3) % 200, 'INV' || i, '2025-01-05', 1000000, 0, 0, 0, 1000000, 2025, 1,"
          " 1, 1, 0, 1 FROM n")
        .bind(":count", payments * 3)
        .exec();
    db->prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
          "INSERT INTO ARPmt (PaymentID, ChequeNo, CustomerID, BankID, GLYear, GLPeriod, PaymentDate, ChequeAmount,"
          " Reconciled, Posted, UpdateNo)\n"
          "SELECT i, 'R' || i, 10000 + (i - 1) % 200, 1, 2025, 1, '2025-01-10', (i % 3 + 1) * 900000, 0, 0, 1"
          " FROM n")
        .bind(":count", payments)
        .exec();
    // Each line pays 90.00, grants 5.00 discount and writes off 5.00.
    for (int seq = 1; seq <= 3; ++seq)
        db->prepare(
              "INSERT INTO ARInvPmt (ARInvoiceID, PaymentID, Seq, PaymentAmount, DiscTakenAmount, WriteOffAmount,"
              " WriteOffGLAccountID)\n"
              "SELECT (PaymentID - 1) * 3 + :seq, PaymentID, :seq, 900000, 50000, 50000, 4 FROM ARPmt"
              " WHERE PaymentID % 3 + 1 >= :seq")
            .bind(":seq", seq)
            .exec();
    if (historyRows > 0)
        db->prepare(
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
              "INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, TransType, JVNumber, TransDate, Amount,"
              " TransDescription, JVID, Reconciled, Reconciling)\n"
              "SELECT 1 + i % 2, 2024, 1 + i % 12, 'GL', 'Trx', 1001 + i, '2024-01-01', 10000, 'Lama', i, 0, 0"
              " FROM n")
            .bind(":count", historyRows)
            .exec();
    tx.commit();
    return db;
}

int paymentLines(int payments) { return payments / 3 * 6 + (payments % 3 >= 1 ? 2 : 0) + (payments % 3 >= 2 ? 3 : 0); }

const char* const WrittenTables[] = {"GLHist", "JV", "JVDet"};

// The ledger rows the posting wrote into `posted`, staged in memory in `reference` (not timed).
void stageWritten(db::Database& reference, const QString& postedPath, int historyRows)
{
    reference.prepare("ATTACH DATABASE :path AS posted").bind(":path", postedPath).exec();
    for (const char* table : WrittenTables)
        reference.prepare(std::string("CREATE TEMP TABLE Written") + table + " AS SELECT * FROM posted." + table +
                          (std::string(table) == "GLHist" ? " WHERE GLHistID > :existing" : " WHERE 1 OR :existing") +
                          " ORDER BY rowid")
            .bind(":existing", historyRows)
            .exec();
    reference.exec("DETACH DATABASE posted");
}

// The bare insert of the staged rows, with the posting's commit and checkpoint.
void insertWritten(db::Database& reference)
{
    db::CheckpointAfterRun checkpoint(reference);
    db::Transaction tx(reference);
    for (const char* table : WrittenTables)
        reference.exec(std::string("INSERT INTO main.") + table + " SELECT * FROM temp.Written" + table +
                       " ORDER BY rowid");
    tx.commit();
}

// Mean posting time per (payments, history) of this program run, for the growth ratio.
std::map<std::pair<int, int>, double>& meanPostingNs()
{
    static std::map<std::pair<int, int>, double> means;
    return means;
}

void BM_ARPaymentPosting(benchmark::State& state)
{
    const int payments = static_cast<int>(state.range(0));
    const int historyRows = static_cast<int>(state.range(1));
    double postingNs = 0, referenceNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString postedPath = dir.filePath(QStringLiteral("bench.abs"));
        auto db = companyWithPayments(postedPath, payments, historyRows);
        auto reference = companyWithPayments(dir.filePath(QStringLiteral("reference.abs")), payments, historyRows);
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        receivables::PaymentPosting posting(*db);
        const core::DocumentPosting::Result r = posting.post(posting.unposted());
        postingNs += double(timer.nsecsElapsed());
        if (r.posted != payments || !r.refused.empty()) state.SkipWithError("not every payment was posted");

        state.PauseTiming();
        db.reset();
        stageWritten(*reference, postedPath, historyRows);
        timer.restart();
        insertWritten(*reference);
        referenceNs += double(timer.nsecsElapsed());
        reference.reset();
        state.ResumeTiming();
    }
    const double iterations = double(state.iterations());
    state.counters["documents/s"] = benchmark::Counter(double(payments) * iterations, benchmark::Counter::kIsRate);
    state.counters["lines/s"] =
        benchmark::Counter(double(paymentLines(payments)) * iterations, benchmark::Counter::kIsRate);
    state.counters["x_bare_insert"] = referenceNs > 0 ? postingNs / referenceNs : 0;
    const double mean = postingNs / iterations;
    meanPostingNs()[{payments, historyRows}] = mean;
    const auto base = meanPostingNs().find({payments / 10, historyRows});
    if (base != meanPostingNs().end() && base->second > 0) state.counters["x_growth"] = mean / base->second;
}

}  // namespace

BENCHMARK(BM_ARPaymentPosting)
    ->Args({2000, 0})
    ->Args({20000, 0})
    ->Args({20000, 1000000})
    ->ArgNames({"payments", "history"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

BENCHMARK_MAIN();
