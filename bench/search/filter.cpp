// The different-files filter on 75,000 rows: "&Start" of the dialog end to end (working
// texts, scores, the activation step, the copy pass, the progress bar and repainting),
// against the scores alone on the same table in the same run.
#include "bench/support/window_program.h"
#include "core/search/different_scores.h"
#include "fixtures/collection.h"
#include "ui/app/window_names.h"
#include "ui/common/dialogs.h"
#include "ui/search/different_dialog.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QRandomGenerator>

using namespace songrove;

namespace {

constexpr int kRows = 75000;

// The program with the collection in its table.
struct Program : bench::WindowProgram {
    Program()
    {
        start();
        show(fixtures::randomCollection(kRows));
    }
};

Program &program()
{
    static Program *p = new Program;
    return *p;
}

void BM_ScoresAlone(benchmark::State &state)
{
    const Catalogue &table = program().shell->catalogue();
    QRandomGenerator random(7);
    for (auto _ : state)
        benchmark::DoNotOptimize(runDifferent(table, DifferentOptions(), drawFrom(random)));
    state.counters["rows"] = table.rowCount();
}
BENCHMARK(BM_ScoresAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FilterFromTheDialog(benchmark::State &state)
{
    Program &p = program();
    auto *dialog = p.shell->differentDialog();
    dialog->scanTarget()->setChecked(false); // no scan of the target folder afterwards
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dialog->setTargetFolder(p.dir.filePath(QStringLiteral("target%1").arg(++run)));
        dialog->showCentred();
        QApplication::processEvents();
        state.ResumeTiming();
        dialog->startClicked();
        QApplication::processEvents();
    }
    state.counters["rows"] = p.shell->catalogue().rowCount();
}
BENCHMARK(BM_FilterFromTheDialog)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
