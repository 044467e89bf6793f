// "Ms &Excel" and "&Import from MS Excel file" as the window runs them (the commands'
// actions triggered, the dialogs answered and the desktop opener replaced by the
// benchmark), against songrove-cli export-xlsx and import on the same 75,000 rows, in the
// same run.
#include "big_catalogue.h"

#include "core/listfile/list_commands.h"
#include "ui/app/command_table.h"
#include "ui/app/start_assistant.h"
#include "ui/app/ui_test_support.h"
#include "ui/common/desktop_opener.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QProcess>

#include <cstdlib>
#include <memory>

using namespace songrove;

namespace {

// Stands in for the real desktop opener: it launches nothing, reports success, and keeps the path
// so that the export benchmark can tell that a file was produced and where.
struct RecordingOpener final : DesktopOpener {
    QString last;
    bool open(const QString &path) override
    {
        last = path;
        return true;
    }
};

// The program with the collection in its table, as after opening its list file.
struct Program {
    // Members are destroyed in reverse order, so the folder and the opener declared here outlive
    // the app that uses them.
    QTemporaryDir dir;
    RecordingOpener opener;
    std::unique_ptr<testing::TestApp> app;
    QString list;
    QString settings;

    Program()
    {
        settings = dir.filePath(QStringLiteral("prop.dat"));
        app = std::make_unique<testing::TestApp>(settings);
        setDesktopOpener(&opener);
        app->main->show();
        QApplication::processEvents();
        app->main->FormActivate();
        // The assistant may be absent; when there is one, it is dismissed before the list is
        // opened.
        if (auto *assistant = app->shell->startAssistant())
            assistant->CancelClick();
        Catalogue collection = bench::bigCatalogue();
        list = dir.filePath(QStringLiteral("collection.sgl"));
        if (!listfile::writeListFile(collection, list).ok())
            std::abort();
        // The answer has to be queued before the command runs, because OpenListFile takes its file
        // name from the dialogs.
        app->dialogs.queueFile(list);
        app->main->OpenListFile();
        app->main->FormActivate();
        app->dialogs.clear();
        // The settings must be on disk because the CLI exports read this same file through
        // --settings. A wrong row count aborts, since the timings would then not be comparable.
        if (app->catalogue().rowCount() != bench::kRows || !app->shell->saveSettings())
            std::abort();
    }
};

Program &program()
{
    // Built on the first call, which must come after main has created the QApplication. The
    // benchmarks share this one instance, so what one does to the table is seen by the next.
    static Program p;
    return p;
}

void runCli(benchmark::State &state, const QStringList &args)
{
    QProcess cli;
    cli.start(QStringLiteral(SONGROVE_CLI_PATH), args);
    // The limit is 600,000 ms, or ten minutes. A process that cannot start also fails this wait,
    // and whatever it wrote to stderr becomes the error text.
    if (!cli.waitForFinished(600000) || cli.exitCode() != 0)
        state.SkipWithError(cli.readAllStandardError().constData());
}

void BM_CliExportXlsx(benchmark::State &state)
{
    Program &p = program();
    const QString out = p.dir.filePath(QStringLiteral("cli.xlsx"));
    for (auto _ : state)
        runCli(
            state,
            {QStringLiteral("export-xlsx"), p.list, out, QStringLiteral("--settings"), p.settings});
    state.counters["rows"] = bench::kRows;
}
// Wall-clock time is needed here because the work happens in a child process, whose CPU time is
// not counted as this thread's.
BENCHMARK(BM_CliExportXlsx)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_WindowExportExcel(benchmark::State &state)
{
    Program &p = program();
    QAction *command = p.app->main->action(cmd::kExportExcel);
    for (auto _ : state) {
        // Without this, the path from the previous iteration would hide an export that opened
        // nothing.
        p.opener.last.clear();
        command->trigger();
        if (p.opener.last.isEmpty())
            state.SkipWithError("nothing was opened");
        state.PauseTiming();
        QDir(QFileInfo(p.opener.last).absolutePath()).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["rows"] = bench::kRows;
}
BENCHMARK(BM_WindowExportExcel)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The workbook both imports read: the CLI's export of the collection.
const QString &workbook()
{
    // The export runs once, on the first call, and later calls return the same path. There is no
    // benchmark state to report to here, so a failure aborts.
    static const QString path = [] {
        Program &p = program();
        const QString out = p.dir.filePath(QStringLiteral("import.xlsx"));
        QProcess cli;
        cli.start(
            QStringLiteral(SONGROVE_CLI_PATH),
            {QStringLiteral("export-xlsx"), p.list, out, QStringLiteral("--settings"), p.settings});
        if (!cli.waitForFinished(600000) || cli.exitCode() != 0)
            std::abort();
        return out;
    }();
    return path;
}

void BM_CliImport(benchmark::State &state)
{
    Program &p = program();
    const QString out = p.dir.filePath(QStringLiteral("imported.sgl"));
    for (auto _ : state)
        runCli(state, {QStringLiteral("import"), workbook(), QStringLiteral("--out"), out});
    state.counters["rows"] = bench::kRows;
}
BENCHMARK(BM_CliImport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_WindowImportExcel(benchmark::State &state)
{
    Program &p = program();
    const QString path = workbook();
    QAction *command = p.app->main->action(cmd::kImportExcel);
    for (auto _ : state) {
        // Each trigger uses up one file answer, so one is queued per iteration.
        p.app->dialogs.queueFile(path);
        command->trigger();
        // The import has to replace the rows: appending to the 75,000 already there would give
        // 150,000 and fail. An import that left the table untouched would still pass the count, so
        // any message also counts as failure.
        if (p.app->catalogue().rowCount() != bench::kRows || !p.app->dialogs.messages().isEmpty())
            state.SkipWithError("the import failed");
    }
    state.counters["rows"] = bench::kRows;
}
BENCHMARK(BM_WindowImportExcel)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Qt reads this when the application is constructed, so it must be set first; a platform
    // chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The opener lives inside the static Program, which is destroyed after main returns, so the
    // global pointer to it is dropped here.
    setDesktopOpener(nullptr);
    return 0;
}
