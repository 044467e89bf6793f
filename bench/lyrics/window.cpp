// The window's lyrics: Find in lyrics over 20,000 indexed songs from the command to the rows
// marked and shown, against find-and-check's "Check all" with its activation step on the
// same table; and one page of scrolling with the cursor moved and a cell edited, at 100 and
// at 1,000,000 rows, with the lyrics pane following the cursor (one song file read each
// time) against the same with the pane closed.
#include "songs.h"

#include "bench/support/window_program.h"
#include "core/search/text_finder.h"
#include "ui/app/command_table.h"
#include "ui/catalogue/catalogue_model.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/lyrics/lyrics_commands.h"
#include "ui/lyrics/lyrics_pane.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

#include <map>
#include <memory>

using namespace songrove;
using songrove::bench::songs;

namespace {

struct Program : bench::WindowProgram {
    Program()
    {
        main()->resize(1200, 800);
        start();
    }
    LyricsCommands *lyrics() const { return main()->findChild<LyricsCommands *>(); }

    // Starts something and runs the event loop, as the window does, until `sender` gives
    // `signal` (two minutes at most); false when it did not.
    template <class Sender, class Signal, class Start>
    static bool runUntil(Sender *sender, Signal signal, const Start &start)
    {
        QEventLoop loop;
        bool came = false;
        const QMetaObject::Connection c = QObject::connect(sender, signal, &loop, [&] {
            came = true;
            loop.quit();
        });
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        start();
        if (!came)
            loop.exec();
        QObject::disconnect(c);
        return came;
    }
};

// The 20,000 songs opened as a list, the index filled.
Program &listProgram()
{
    static std::unique_ptr<Program> program;
    if (!program) {
        program = std::make_unique<Program>();
        Program &p = *program;
        if (!Program::runUntil(&p.lyrics()->indexer(), &lyrics::LyricsIndexer::refreshed, [&p] {
                p.main()->openList(songs().list);
                p.main()->FormActivate();
            }))
            std::fprintf(stderr, "the index was not filled\n");
    }
    return *program;
}

void BM_WindowFindInLyrics(benchmark::State &state)
{
    Program &program = listProgram();
    LyricsCommands *lyrics = program.lyrics();
    QSignalSpy shown(lyrics, &LyricsCommands::findShown);
    for (auto _ : state) {
        shown.clear();
        if (!Program::runUntil(lyrics, &LyricsCommands::findShown,
                               [lyrics] { lyrics->find(bench::sometimesText()); })) {
            state.SkipWithError("no answer");
            break;
        }
        state.counters["found"] = shown.first().first().toInt();
    }
    state.counters["rows"] = program.shell->catalogue().rowCount();
}
BENCHMARK(BM_WindowFindInLyrics)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: "Check all" of find-and-check on the same table, with the activation step
// that shows its marks.
void BM_WindowCheckAllOfFindAndCheck(benchmark::State &state)
{
    Program &program = listProgram();
    TextFinder finder;
    finder.setMode(FindMode::FindAndCheck);
    finder.setText(QStringLiteral("song 1"));
    for (auto _ : state) {
        program.main()->StoreTable();
        const CheckAllResult result = finder.checkAll(program.shell->catalogue());
        program.main()->FormActivate();
        QApplication::processEvents();
        state.counters["found"] = result.count;
    }
}
BENCHMARK(BM_WindowCheckAllOfFindAndCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

// A table of rows whose files are the 20,000 songs, over and over.
Program &tableProgram(int rows)
{
    static std::map<int, std::unique_ptr<Program>> programs;
    auto &program = programs[rows];
    if (!program) {
        program = std::make_unique<Program>();
        Catalogue &cat = program->shell->catalogue();
        const QStringList &files = songs().files;
        for (int r = 1; r <= rows; ++r) {
            const QFileInfo file(files[(r - 1) % files.size()]);
            StoredRow row;
            row[0] = file.fileName();
            row[1] = file.absolutePath() + u'/';
            row[2] = QStringLiteral("Song title number %1").arg(r % 5000);
            row[3] = QStringLiteral("Группа %1").arg(r % 700);
            row[6] = QString::number(20000 + r * 7);
            row[7] = QStringLiteral("01.02.2004");
            row[8] = QStringLiteral("10:11:%1").arg(r % 60, 2, 10, QLatin1Char('0'));
            cat.appendStoredRow(row);
        }
        program->main()->FormActivate();
        QApplication::processEvents();
    }
    return *program;
}

void BM_ScrollMoveAndEdit(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const bool paneOpen = state.range(1) != 0;
    Program &program = tableProgram(rows);
    LyricsCommands *lyrics = program.lyrics();
    lyrics->setPaneWanted(paneOpen);
    QApplication::processEvents();
    CatalogueView *table = program.main()->table();
    QScrollBar *bar = table->verticalScrollBar();
    int edits = 0;
    for (auto _ : state) {
        if (bar->value() >= bar->maximum())
            bar->setValue(0);
        else
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        const QModelIndex shown = table->indexAt(QPoint(2, table->viewport()->height() / 2));
        table->setCurrentIndex(shown);
        table->model()->setData(table->model()->index(shown.row(), 2),
                                QStringLiteral("edited %1").arg(++edits));
        table->viewport()->repaint();
        // The pane at its most: the new row's file read at every move.
        if (paneOpen)
            lyrics->pane()->showFile(
                program.shell->catalogue().fullPath(CatalogueModel::tableRow(shown.row())));
        QApplication::processEvents();
    }
    if (paneOpen && lyrics->pane()->text().isEmpty())
        state.SkipWithError("the pane shows no lyrics");
    state.counters["rows"] = rows;
    state.SetLabel(paneOpen ? "pane open" : "pane closed");
    lyrics->setPaneWanted(false);
}
BENCHMARK(BM_ScrollMoveAndEdit)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
