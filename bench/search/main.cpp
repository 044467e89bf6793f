// Benchmarks of the search: find and "Check all" on the core (find.cpp), and the
// different-files filter from its dialog (filter.cpp), which needs a widgets application.
#include <benchmark/benchmark.h>

#ifdef SONGROVE_BENCH_DIALOGS
#include <QApplication>
#include <QTemporaryDir>
#else
#include <QCoreApplication>
#endif

int main(int argc, char **argv)
{
#ifdef SONGROVE_BENCH_DIALOGS
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
