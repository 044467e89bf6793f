// The window's Find of a text that only the last of 1,000,000 rows holds: "OK" of the find
// dialog until the found cell is current and the table painted, the first time after the
// text was typed, after a change of the table (the search copy made anew) and again; against a plain loop that looks for the
// text in every cell, folded beforehand, in the same run.
#include "bench/support/window_program.h"
#include "core/fileops/case_folding.h"
#include "fixtures/collection.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/search/find_dialog.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

using namespace songrove;

namespace {

constexpr int kRows = 1000000;
const QString kLastRowText = QStringLiteral("Quuxzy");

// The program with the collection in its table, the text in the last row's comments.
struct Program : bench::WindowProgram {
    Program()
    {
        start();
        Catalogue collection = fixtures::randomCollection(kRows);
        collection.setCell(Column::Comments, kRows, QStringLiteral("a ") + kLastRowText);
        collection.StoreTable();
        show(collection);
    }
};

Program &program()
{
    static Program *p = new Program;
    return *p;
}

// One "OK" from the first cell: the dialog shown, the step, the dialog hidden and the
// activation step that follows, the table painted.
void findFromTheTop(Program &p, TForm19 &dialog)
{
    p.shell->mainWindow()->table()->setCursorCell(1, 1);
    dialog.showInMode(FindMode::Find);
    QApplication::processEvents();
}

void BM_WindowFindInTheLastRow(benchmark::State &state)
{
    Program &p = program();
    TForm19 &dialog = *p.shell->findDialog();
    const bool typed = state.range(0) == 1;
    const bool changed = state.range(0) == 2;
    int found = 0;
    int edits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (changed) {
            // A cell edited and stored, the window active again: the first find after it
            // makes the whole search copy anew, as the first one after Open list does.
            Catalogue &c = p.shell->catalogue();
            c.setCell(Column::Comments, 1, QStringLiteral("edited %1").arg(++edits));
            c.StoreTable();
            p.shell->mainWindow()->FormActivate();
        }
        findFromTheTop(p, dialog);
        // Typing a new text makes the next step build the search copy anew.
        if (typed)
            dialog.textEdit()->setText(QStringLiteral("quux"));
        dialog.textEdit()->setText(kLastRowText.toLower());
        state.ResumeTiming();
        dialog.okClicked();
        QApplication::processEvents();
        found = p.shell->mainWindow()->table()->currentIndex().row() + 1;
    }
    if (found != kRows)
        state.SkipWithError("the last row was not found");
    state.counters["rows"] = kRows;
    state.SetLabel(changed     ? "table changed before"
                       : typed ? "text typed anew"
                               : "same text again");
}
BENCHMARK(BM_WindowFindInTheLastRow)
    ->Arg(2)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

// The baseline: every cell searched for the text, folded beforehand.
void BM_PlainSearchOfEveryCell(benchmark::State &state)
{
    Program &p = program();
    const Catalogue &t = p.shell->catalogue();
    std::vector<QString> folded;
    folded.reserve(size_t(kRows) * kStoredColumns);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kStoredColumns; ++c)
            folded.push_back(UpCaseRus(t.cell(c, r), FoldVariant::A));
    const QString pattern = UpCaseRus(kLastRowText, FoldVariant::A);
    for (auto _ : state) {
        int hits = 0;
        for (const QString &cell : folded)
            hits += cell.contains(pattern) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_PlainSearchOfEveryCell)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
