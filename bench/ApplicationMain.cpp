// The main of the benchmarks that need a Qt application: widgets, or the fonts that reports
// measure their text with. Unless told otherwise they run on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "BenchCompany.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::closeOpenedCompanies();
    return 0;
}
