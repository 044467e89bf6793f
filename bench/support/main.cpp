// The main() of a benchmark program: with SONGROVE_BENCH_WIDGETS, a widgets application
// (offscreen unless a platform is asked for) with its settings in a temporary folder, else
// a core one.
#include <benchmark/benchmark.h>

#ifdef SONGROVE_BENCH_WIDGETS
#include <QApplication>
#include <QTemporaryDir>
#else
#include <QCoreApplication>
#endif

int main(int argc, char **argv)
{
#ifdef SONGROVE_BENCH_WIDGETS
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
