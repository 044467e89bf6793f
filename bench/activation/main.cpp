// The main window's activation step at 75,000 and at 1,000,000 rows, in each width mode (on
// rows made here, and on a generated list opened with Open list file) and after a scan of
// new texts, against rebuilding the table from the stores alone; the window's Open list file
// with its activation step, against reading and splitting the same file; one page of
// scrolling plus one cell edit with its repaint, against the same on a bare table; the
// process's peak memory with the table shown after Open list file and a sort, against the
// same process before the open; and the cold start to a shown main window, against showing
// a bare main window.
//
// The peak memory case runs the program in a child process of its own (this program started
// again with --peak-child), so no other case's tables count in its figure. Run it alone with
//   bench_activation --benchmark_filter=GuiPeakMemory
#include "bench/support/window_program.h"
#include "core/listfile/list_commands.h"
#include "fixtures/collection.h"
#include "ui/app/app_shell.h"
#include "ui/app/command_table.h"
#include "ui/app/main_window.h"
#include "ui/app/start_assistant.h"
#include "ui/catalogue/catalogue_view.h"
#include "ui/common/dialogs.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

using namespace songrove;

namespace {

constexpr int kSmall = 75000;
constexpr int kLarge = 1000000;

// The process's peak resident memory in MB (VmHWM), and its resetting, so that a child
// process reports its own peak and not its parent's.
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Rows like a real collection: unique names, a few folders, varied song texts. A
// different `collection` gives texts of which none was in the one before.
void fill(Catalogue &cat, int rows, int collection = 0)
{
    cat.setStoredRows({});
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

using Program = bench::WindowProgram;

// The programs the benchmarks share, by table size: closed before the application object
// goes, which their windows need, and with them their folders.
using Programs = std::map<int, std::unique_ptr<Program>>;
Programs loadedPrograms;
Programs listPrograms;

// One shown program per table size, filled by fill() and activated once.
Program &loadedProgram(int rows)
{
    auto &program = loadedPrograms[rows];
    if (!program) {
        program = std::make_unique<Program>();
        program->start();
        fill(program->shell->catalogue(), rows);
        program->main()->FormActivate();
        QApplication::processEvents();
    }
    return *program;
}

// One shown program per table size that opened a generated list file (randomCollection)
// through Open list file, whose reader shares repeated cells.
Program &listProgram(int rows)
{
    auto &program = listPrograms[rows];
    if (!program) {
        program = std::make_unique<Program>();
        program->start();
        const QString list = program->dir.filePath(QStringLiteral("collection.sgl"));
        {
            Catalogue c = fixtures::randomCollection(rows);
            listfile::writeListFile(c, list);
        }
        program->dialogs.queueFile(list);
        program->main()->OpenListFile();
        program->main()->FormActivate();
        QApplication::processEvents();
    }
    return *program;
}

const char *modeLabel(int mode)
{
    return mode == 0 ? "fixed" : mode == 1 ? "user" : "widest";
}

void refreshTableOnly(benchmark::State &state, Catalogue &cat)
{
    for (auto _ : state) {
        cat.RefreshTable();
        benchmark::DoNotOptimize(cat.rowCount());
    }
    state.counters["rows"] = cat.rowCount();
}

void activationSteps(benchmark::State &state, Program &program)
{
    Catalogue &cat = program.shell->catalogue();
    cat.widthMode = WidthMode(state.range(0));
    cat.userWidths = {40, 100, 100, 100, 100, 100, 100, 100, 100, 100};
    for (auto _ : state) {
        program.main()->FormActivate();
        benchmark::DoNotOptimize(cat.widestLengths);
    }
    state.counters["rows"] = cat.rowCount();
    state.SetLabel(modeLabel(int(state.range(0))));
}

// A 1,000,000-row case runs a few iterations of up to a second, which a busy machine
// stretches: it is repeated five times and the median reported.
void repeatedFive(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}
void largeRepeated(benchmark::internal::Benchmark *b)
{
    b->Arg(kLarge);
    repeatedFive(b);
}
// The three width modes on a table of the given size.
void eachMode(benchmark::internal::Benchmark *b, int rows)
{
    for (int mode = 0; mode < 3; ++mode)
        b->Args({mode, rows});
}

void BM_RefreshTableOnly(benchmark::State &state)
{
    refreshTableOnly(state, loadedProgram(int(state.range(0))).shell->catalogue());
}
BENCHMARK(BM_RefreshTableOnly)->Arg(kSmall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshTableOnly)->Apply(largeRepeated);

void BM_ActivationStep(benchmark::State &state)
{
    activationSteps(state, loadedProgram(int(state.range(1))));
}
BENCHMARK(BM_ActivationStep)
    ->Apply([](auto *b) { eachMode(b, kSmall); }) -> Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActivationStep)->Apply([](auto *b) { eachMode(b, kLarge); }) -> Apply(repeatedFive);

void BM_RefreshTableOnlyAfterOpen(benchmark::State &state)
{
    refreshTableOnly(state, listProgram(int(state.range(0))).shell->catalogue());
}
BENCHMARK(BM_RefreshTableOnlyAfterOpen)->Arg(kSmall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshTableOnlyAfterOpen)->Apply(largeRepeated);

void BM_ActivationStepAfterOpen(benchmark::State &state)
{
    activationSteps(state, listProgram(int(state.range(1))));
}
BENCHMARK(BM_ActivationStepAfterOpen)
    ->Apply([](auto *b) { eachMode(b, kSmall); }) -> Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActivationStepAfterOpen)
    ->Apply([](auto *b) { eachMode(b, kLarge); }) -> Apply(repeatedFive);

// The real window's Open list file on a generated list, with the activation step in the
// list's width mode that follows it when the window is active again, into the window that
// holds the list already (one list opened after another).
void BM_OpenListInWindow(benchmark::State &state)
{
    Program &program = listProgram(int(state.range(0)));
    const QString list = program.dir.filePath(QStringLiteral("collection.sgl"));
    for (auto _ : state) {
        program.dialogs.queueFile(list);
        program.main()->OpenListFile();
        program.main()->FormActivate();
        QApplication::processEvents();
    }
    state.counters["rows"] = program.shell->catalogue().rowCount();
}
BENCHMARK(BM_OpenListInWindow)->Arg(kSmall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenListInWindow)->Apply(largeRepeated);

// Its baseline: the same file read and split into lines.
void BM_ReadAndSplitTheSameList(benchmark::State &state)
{
    Program &program = listProgram(int(state.range(0)));
    const QString list = program.dir.filePath(QStringLiteral("collection.sgl"));
    qsizetype lines = 0;
    for (auto _ : state) {
        if (fixtures::readAndSplitLines(list, &lines) < 0) {
            state.SkipWithError("plain read failed");
            break;
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_ReadAndSplitTheSameList)->Arg(kSmall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndSplitTheSameList)->Apply(largeRepeated);

// The first activation step after a scan of another collection: the texts are new, so
// mode 2 and the widest-cell lengths have none of them measured yet.
void BM_FirstActivationAfterScan(benchmark::State &state)
{
    const int rows = int(state.range(0));
    Program &program = loadedProgram(rows);
    Catalogue &cat = program.shell->catalogue();
    cat.widthMode = WidthMode::Widest;
    static int collection = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fill(cat, rows, ++collection);
        state.ResumeTiming();
        program.main()->FormActivate();
        benchmark::DoNotOptimize(cat.widestLengths);
    }
    state.counters["rows"] = cat.rowCount();
}
BENCHMARK(BM_FirstActivationAfterScan)
    ->Arg(kSmall)
    ->Arg(kLarge)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// One page down (back to the top at the end) and one edited cell on that page, with the
// repaint: through the main window's table, and through a bare table over a model that
// makes up its texts (the baseline).
template <typename Edit>
void scrollPageAndEdit(QTableView *table, int &edits, const Edit &edit)
{
    QScrollBar *bar = table->verticalScrollBar();
    if (bar->value() >= bar->maximum())
        bar->setValue(0);
    else
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    const QModelIndex shown = table->indexAt(QPoint(2, table->viewport()->height() / 2));
    edit(table->model()->index(shown.row(), 2), ++edits);
    table->viewport()->repaint();
}

void BM_ScrollPageAndEdit(benchmark::State &state)
{
    Program &program = loadedProgram(int(state.range(0)));
    CatalogueView *table = program.main()->table();
    int edits = 0;
    for (auto _ : state) {
        scrollPageAndEdit(table, edits, [&](const QModelIndex &index, int n) {
            table->model()->setData(index, QStringLiteral("edited %1").arg(n));
        });
    }
    state.counters["rows"] = table->model()->rowCount();
}
BENCHMARK(BM_ScrollPageAndEdit)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

class BareModel final : public QAbstractTableModel
{
public:
    explicit BareModel(int rows) : m_rows(rows) {}
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_rows;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : 9;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (index.row() == m_editedRow && index.column() == 2)
            return m_edited;
        return QStringLiteral("cell %1 %2").arg(index.row()).arg(index.column());
    }
    bool setData(const QModelIndex &index, const QVariant &value, int) override
    {
        m_editedRow = index.row();
        m_edited = value.toString();
        emit dataChanged(index, index);
        return true;
    }

private:
    int m_rows;
    int m_editedRow = -1;
    QString m_edited;
};

void BM_BareTableScrollPageAndEdit(benchmark::State &state)
{
    BareModel model(int(state.range(0)));
    QMainWindow window;
    auto *table = new QTableView;
    table->verticalHeader()->setDefaultSectionSize(CatalogueView::kRowHeight);
    table->setModel(&model);
    window.setCentralWidget(table);
    window.resize(960, 640);
    window.show();
    QApplication::processEvents();
    int edits = 0;
    for (auto _ : state) {
        scrollPageAndEdit(table, edits, [&](const QModelIndex &index, int n) {
            model.setData(index, QStringLiteral("edited %1").arg(n), Qt::EditRole);
        });
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_BareTableScrollPageAndEdit)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

// What the child process prints: its peak before the open, and after the open and a sort.
constexpr const char *kPeakChild = "--peak-child";

int runPeakChild(const QString &listFile)
{
    Program program;
    program.start();
    resetPeak();
    const double before = peakMegabytes();
    program.dialogs.queueFile(listFile);
    program.main()->OpenListFile();
    QApplication::processEvents();
    const double opened = peakMegabytes();
    program.main()->runSort(cmd::kSortName);
    QApplication::processEvents();
    program.main()->table()->viewport()->repaint();
    const int rows = program.main()->catalogue().rowCount();
    std::printf("%d %.1f %.1f %.1f\n", rows, before, opened, peakMegabytes());
    return 0;
}

// The real window's Open list file on a generated list, then a sort by name, in a child
// process; the counters are its peak memory in MB before the open (the baseline), after the
// open, and with the table shown after the sort.
void BM_GuiPeakMemory(benchmark::State &state)
{
    const int rows = int(state.range(0));
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("collection.sgl"));
    {
        Catalogue c = fixtures::randomCollection(rows);
        listfile::writeListFile(c, list);
    }
    QStringList numbers;
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kPeakChild), list});
        child.waitForFinished(-1);
        numbers = QString::fromLatin1(child.readAllStandardOutput()).simplified().split(' ');
    }
    if (numbers.size() != 4 || numbers[0].toInt() != rows) {
        state.SkipWithError("the child process did not report its memory");
        return;
    }
    state.counters["rows"] = numbers[0].toDouble();
    state.counters["before_open_MB"] = numbers[1].toDouble();
    state.counters["after_open_MB"] = numbers[2].toDouble();
    state.counters["peak_MB"] = numbers[3].toDouble();
}
BENCHMARK(BM_GuiPeakMemory)->Arg(kSmall)->Arg(kLarge)->Iterations(1)->Unit(benchmark::kMillisecond);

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
    if (argc == 3 && std::strcmp(argv[1], kPeakChild) == 0)
        return runPeakChild(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    loadedPrograms.clear();
    listPrograms.clear();
    return 0;
}
