// Benchmarks of the lyrics: the index and the command line (index.cpp), and with the widgets
// library the window's find and its table with the lyrics pane open (window.cpp).
#include <benchmark/benchmark.h>

#ifdef SONGROVE_BENCH_WINDOW
#include <QApplication>
#include <QTemporaryDir>
#else
#include <QCoreApplication>
#endif

int main(int argc, char **argv)
{
#ifdef SONGROVE_BENCH_WINDOW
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
