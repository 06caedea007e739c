// Start to main window with a large company file: 100,000 posted four-line vouchers (about
// 400,000 ledger lines). The file is made once and kept for later runs: ZUVO_BENCH_COMPANY
// names it, else it lives in the temporary folder. Run it on a display (xvfb-run) to see
// the window system's part of the start too.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QWindow>

#include "BenchCompany.h"
#include "app/Program.h"
#include "core/BS1Form.h"
#include "ledger/JournalPosting.h"
#include "platform/services/AppPaths.h"

namespace {

QString largeCompany()
{
    const QString given = qEnvironmentVariable("ZUVO_BENCH_COMPANY");
    const QString path = given.isEmpty() ? QDir::temp().filePath(QStringLiteral("zuvo-bench-start-100k.abs")) : given;
    if (QFile::exists(path)) return path;
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    {
        auto db = bench::companyWithVouchers(part, 100000);
        ledger::JournalPosting posting(*db);
        posting.post(posting.unposted());
        db->exec("INSERT INTO Company (CompanyNo, CompanyName, ApplicationVersion) VALUES (1, 'Bench', '2020.1')");
    }
    QFile::rename(part, path);
    return path;
}

void BM_StartToMainWindow(benchmark::State& state)
{
    const QString company = largeCompany();
    state.counters["MB"] = double(QFile(company).size()) / (1024 * 1024);
    QTemporaryDir home;
    services::AppPaths::setBaseFolder(home.path());
    for (auto _ : state) {
        app::Program program(app::StartOptions{{company}, home.path(), {}});
        if (!program.start()) {
            state.SkipWithError("the program ended at start");
            break;
        }
        QWindow* window = program.mainWindow()->windowHandle();
        while (!window || !window->isExposed()) {
            QCoreApplication::processEvents();
            QThread::usleep(200);
            window = program.mainWindow()->windowHandle();
        }

        state.PauseTiming();
        program.mainWindow()->close();
        QThreadPool::globalInstance()->waitForDone();
        state.ResumeTiming();
    }
    services::AppPaths::setBaseFolder({});
}

}  // namespace

BENCHMARK(BM_StartToMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zuvoInventori"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
