// The main window's activation step on a 75,000-row catalogue, in each width mode, against
// rebuilding the table from the stores alone; and the cold start to a shown main window,
// against showing a bare main window. Peak memory is reported as a counter (MB).
#include "support/scripted_dialogs.h"
#include "ui/app/app_shell.h"
#include "ui/app/main_window.h"
#include "ui/app/start_assistant.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/common/dialogs.h"

#include <QApplication>
#include <QMainWindow>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

using namespace songrove;

namespace {

constexpr int kRows = 75000;

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Rows like a real collection: unique names, a few folders, varied song texts. A
// different `collection` gives texts of which none was in the one before.
void fill(Catalogue &cat, int rows, int collection = 0)
{
    cat.rowStore().clear();
    const QString tag = collection ? QStringLiteral(" %1").arg(collection) : QString();
    for (int r = 1; r <= rows; ++r) {
        StoredRow row;
        row[0] = QStringLiteral("song_%1_%2.kar").arg(r).arg(QString(r % 13, QLatin1Char('x')))
            + tag;
        row[1] = QStringLiteral("/home/user/karaoke/folder%1/").arg(r % 97) + tag;
        row[2] = QStringLiteral("Song title number %1").arg(r % 5000) + tag;
        row[3] = QStringLiteral("Группа %1").arg(r % 700) + tag;
        row[4] = r % 3 ? QStringLiteral("maked by kar@example.net") + tag : QString();
        row[5] = r % 5 ? QString() : QStringLiteral("comment %1").arg(r) + tag;
        row[6] = QString::number(20000 + r * 7 + collection);
        row[7] = QStringLiteral("01.02.2004");
        row[8] = QStringLiteral("10:11:%1").arg(r % 60, 2, 10, QLatin1Char('0'));
        cat.appendStoredRow(row);
    }
}

struct Program {
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    std::unique_ptr<AppShell> shell;

    Program()
    {
        AppShell::Options options;
        options.dialogs = &dialogs;
        options.settingsPath = dir.filePath(QStringLiteral("prop.dat"));
        shell = std::make_unique<AppShell>(std::move(options));
        shell->createWindows();
    }
    TForm4 *main() const { return shell->mainWindow(); }
};

Program &loadedProgram()
{
    static Program *program = [] {
        auto *p = new Program;
        p->main()->show();
        p->main()->FormActivate(); // the first activation (settings, assistant)
        if (auto *assistant = p->shell->window<TForm1>(QStringLiteral("TForm1")))
            assistant->CancelClick();
        fill(p->shell->catalogue(), kRows);
        p->main()->FormActivate();
        QApplication::processEvents();
        return p;
    }();
    return *program;
}

void BM_RefreshTableOnly(benchmark::State &state)
{
    Catalogue &cat = loadedProgram().shell->catalogue();
    for (auto _ : state) {
        cat.RefreshTable();
        benchmark::DoNotOptimize(cat.rowCount());
    }
    state.counters["rows"] = cat.rowCount();
}
BENCHMARK(BM_RefreshTableOnly)->Unit(benchmark::kMillisecond);

void BM_ActivationStep(benchmark::State &state)
{
    Program &program = loadedProgram();
    Catalogue &cat = program.shell->catalogue();
    cat.widthMode = WidthMode(state.range(0));
    cat.userWidths = {40, 100, 100, 100, 100, 100, 100, 100, 100, 100};
    for (auto _ : state) {
        program.main()->FormActivate();
        benchmark::DoNotOptimize(cat.widestLengths);
    }
    state.counters["rows"] = cat.rowCount();
    state.counters["peak_MB"] = peakMegabytes();
    state.SetLabel(state.range(0) == 0 ? "fixed" : state.range(0) == 1 ? "user" : "widest");
}
BENCHMARK(BM_ActivationStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The first activation step after a scan of another collection: the texts are new, so
// mode 2 and the widest-cell lengths measure each distinct one.
void BM_FirstActivationAfterScan(benchmark::State &state)
{
    Program &program = loadedProgram();
    Catalogue &cat = program.shell->catalogue();
    cat.widthMode = WidthMode::Widest;
    int collection = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fill(cat, kRows, ++collection);
        state.ResumeTiming();
        program.main()->FormActivate();
        benchmark::DoNotOptimize(cat.widestLengths);
    }
    state.counters["rows"] = cat.rowCount();
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_FirstActivationAfterScan)->Unit(benchmark::kMillisecond);

// Scrolling through the whole table and editing a cell: the view asks only for what it shows.
void BM_ScrollAndEdit(benchmark::State &state)
{
    Program &program = loadedProgram();
    CatalogueView *table = program.main()->table();
    int row = 0;
    for (auto _ : state) {
        row = (row + 997) % kRows;
        table->scrollTo(table->model()->index(row, 2));
        table->model()->setData(table->model()->index(row, 2), QStringLiteral("edited"));
        table->viewport()->repaint();
    }
}
BENCHMARK(BM_ScrollAndEdit)->Unit(benchmark::kMillisecond);

void BM_ShowBareMainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        QMainWindow window;
        window.setCentralWidget(new QTableView);
        window.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ShowBareMainWindow)->Unit(benchmark::kMillisecond);

void BM_ColdStartToShownMainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        Program program;
        program.main()->show();
        program.main()->FormActivate();
        QApplication::processEvents();
        benchmark::DoNotOptimize(program.main()->isVisible());
    }
}
BENCHMARK(BM_ColdStartToShownMainWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
