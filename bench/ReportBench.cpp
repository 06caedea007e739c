// Rendering a long list into the page model: 10,000 detail rows with a group footer every
// 50 rows, money formats, running sums and "Hal n dari m" on every page.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "platform/db/Database.h"
#include "platform/report/Report.h"

using namespace report;

namespace {

// Two format sections, the second for negatives, which print in parentheses; the group footer sum,
// the detail amount and the summary total all use it.
const QString kMoney = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

void BM_RenderTenThousandRows(benchmark::State& state)
{
    // Argument 0 is the row count (10,000 as registered); argument 1 picks first-page-only timing
    // below.
    const int rows = static_cast<int>(state.range(0));
    MemoryDataSource src({"Account", "JVNumber", "TransDate", "Description", "Amount"});
    // Rows are built in memory once, before timing. The account code moves up every 50 rows (rows
    // 0–49 get "1100", row 50 gets "1101"), so 10,000 rows make 200 groups. The raw amount (i %
    // 997) * 12345 - 5000000 is -5000000 at row 0, -275 at row 405 and 12070 at row 406, so both
    // format sections are used.
    for (int i = 0; i < rows; ++i)
        src.addRow({QStringLiteral("%1").arg(1100 + i / 50), i + 1, QDate(2024, 1, 1).addDays(i % 365),
                    QStringLiteral("Penjualan tunai nomor %1").arg(i), QVariant::fromValue(db::Money::fromRaw((i % 997) * 12345 - 5000000))});

    // The report is defined once; every timed round lays out this same object again.
    Report r;
    r.title = QStringLiteral("Buku Besar");
    r.page.paper = Paper::A4;
    r.setDataSource(QStringLiteral("hist"), &src);
    r.setBand(BandKind::Title, 40).label(r.title, {0, 0, 300, 24}).setBold().setSize(16);
    Band& head = r.setBand(BandKind::ColumnHeader, 20);
    head.label(QStringLiteral("Kode Akun"), {0, 2, 80, 16}).setBold();
    head.label(QStringLiteral("No. Jurnal"), {80, 2, 60, 16}).setBold();
    head.label(QStringLiteral("Tanggal"), {140, 2, 80, 16}).setBold();
    head.label(QStringLiteral("Deskripsi"), {220, 2, 250, 16}).setBold();
    head.label(QStringLiteral("Jumlah"), {470, 2, 110, 16}).setBold().alignRight();
    head.line({0, 19}, {580, 19});
    DataLevel& m = r.master();
    m.source = QStringLiteral("hist");
    Group& g = m.addGroup(QStringLiteral("Account"));
    Band& foot = g.setFooter(18);
    foot.field(QStringLiteral("Account"), {0, 0, 80, 16});
    foot.computed(QStringLiteral("sum"), [](const Context& c) { return c.sum(QStringLiteral("account")); },
                  {470, 0, 110, 16}, kMoney).alignRight();
    // The "account" sum is given the footer band and the "total" sum is not. The footer reads the
    // first through c.sum("account") and the summary reads the second.
    r.addSum(QStringLiteral("account"), QStringLiteral("Amount"), m, &foot);
    r.addSum(QStringLiteral("total"), QStringLiteral("Amount"), m);
    Band& d = m.detail();
    d.height = 14;
    d.field(QStringLiteral("JVNumber"), {80, 0, 60, 14});
    d.field(QStringLiteral("TransDate"), {140, 0, 80, 14}, QStringLiteral("dd mmm yy"));
    d.field(QStringLiteral("Description"), {220, 0, 250, 14});
    d.field(QStringLiteral("Amount"), {470, 0, 110, 14}, kMoney).alignRight();
    r.setBand(BandKind::Summary, 20).computed(QStringLiteral("total"),
                                              [](const Context& c) { return c.sum(QStringLiteral("total")); },
                                              {470, 2, 110, 16}, kMoney).alignRight();
    Band& pf = r.setBand(BandKind::PageFooter, 20);
    pf.printTime(QStringLiteral("Printed at %1"), {0, 2, 200, 16}, QStringLiteral("dd/mm/yyyy hh:nn"));
    // "%2" is the total page count, so each page's footer depends on the whole document.
    pf.pageNumber(QStringLiteral("Hal %1 dari %2"), {430, 2, 150, 16}).alignRight();

    int pages = 0;
    for (auto _ : state) {
        // In first-page mode the loop continues before render(), so the "pages" counter stays 0.
        if (state.range(1) != 0) {
            // What the preview waits for before it shows.
            if (!r.layOut()->page(0)) state.SkipWithError("no first page");
            continue;
        }
        const Document doc = r.render();
        pages = doc.pageCount();
        // Keeps the rendered pages from being discarded as unused.
        benchmark::DoNotOptimize(doc.pages.data());
    }
    state.counters["pages"] = pages;
    // Counts all rows in each round, in first-page mode as well.
    state.SetItemsProcessed(state.iterations() * rows);
}

}  // namespace

// Second argument 1: the first page only, as the preview lays it out before it shows.
BENCHMARK(BM_RenderTenThousandRows)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Without a platform set, Qt runs offscreen so no display is needed; the QGuiApplication lives
    // until main returns.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unknown command-line arguments stop the run with exit code 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
