// Rendering a large catalogue as text, against plain concatenation of the same cells
// (and, for the text document and the text window, against the same text set as plain
// text).
//   bench_textout --benchmark_filter=75000
#include "core/catalogue/catalogue.h"
#include "core/textout/render.h"
#include "core/textout/rich_text.h"
#include "core/textout/rtf.h"

#include <QFont>
#include <QFontMetrics>
#include <QTextDocument>

#ifdef SONGROVE_BENCH_WIDGETS
#include "support/scripted_dialogs.h"
#include "ui/common/dialogs.h"
#include "ui/textout/text_window.h"

#include <QApplication>
#include <QTextEdit>

#include <memory>
using BenchApplication = QApplication;
#else
#include <QGuiApplication>
using BenchApplication = QGuiApplication;
#endif

#include <benchmark/benchmark.h>

using namespace songrove;
using namespace songrove::textout;

namespace {

// Builds n rows, numbered from 1, whose cells depend only on the row number, so the same n gives
// the same table in every run. Names and sizes differ from row to row, while locations repeat
// every 97 rows and singers every 500: rows 1 and 98 share a location.
Catalogue catalogueOf(int n)
{
    Catalogue c;
    c.setRowCount(n);
    for (int r = 1; r <= n; ++r) {
        c.setCell(Column::Name, r, QStringLiteral("Song number %1.kar").arg(r));
        c.setCell(Column::Location, r, QStringLiteral("/home/user/Karaoke/Группа %1/").arg(r % 97));
        c.setCell(Column::SongName, r, QStringLiteral(" Песня про %1 ").arg(r));
        c.setCell(Column::Singer, r, QStringLiteral("Исполнитель %1").arg(r % 500));
        c.setCell(Column::MadeBy, r, QStringLiteral("Made by studio"));
        // Only every third row has a comment: rows 1 and 2 get an empty cell, row 3 a text with a
        // tab and a line break inside it.
        c.setCell(Column::Comments, r, r % 3 ? QString() : QStringLiteral("\tcomment\r\n"));
        c.setCell(Column::Size, r, QString::number(20000 + r));
        c.setCell(Column::Date, r, QStringLiteral("12.03.2004"));
        c.setCell(Column::Time, r, QStringLiteral("10:11:12"));
    }
    return c;
}

// Makes each size once and keeps it for later benchmarks. The returned reference stays good when
// another size is added, because a std::map does not move its elements.
const Catalogue &bigCatalogue(int n)
{
    static std::map<int, Catalogue> made;
    auto it = made.find(n);
    if (it == made.end())
        it = made.emplace(n, catalogueOf(n)).first;
    return it->second;
}

// The font and metrics are built on the first call and not at program start, since they need the
// application object that main() creates first.
RenderContext windowContext()
{
    static QFont font = [] {
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPixelSize(11);
        return f;
    }();
    static QFontMetrics metrics(font);
    RenderContext context;
    // The lambda captures nothing: metrics is static, so the context can be returned and copied
    // without pointing into a finished call.
    context.measure = [](const QString &text) { return metrics.horizontalAdvance(text); };
    context.options = {true, true, QStringLiteral("Made in Earth")};
    // Taken once per context, so all passes of a loop that shares the context render with the same
    // time.
    context.now = QDateTime::currentDateTime();
    return context;
}

QFont areaFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(13);
    return f;
}

// Baseline: every cell of every row appended to one string.
void BM_ConcatenateCells(benchmark::State &state)
{
    const Catalogue &c = bigCatalogue(int(state.range(0)));
    for (auto _ : state) {
        // A new string in each pass, so its growth from empty is part of the measured cost.
        QString all;
        for (int r = 1; r <= c.rowCount(); ++r) {
            // Starts at 1, so column 0 is left out of the text.
            for (int k = 1; k < kColumnCount; ++k)
                c.cellText(k, r).appendTo(all);
            all += QLatin1Char('\n');
        }
        benchmark::DoNotOptimize(all.data());
    }
}

void BM_RenderExportView(benchmark::State &state)
{
    const Catalogue &c = bigCatalogue(int(state.range(0)));
    const RenderContext context = windowContext();
    for (auto _ : state) {
        // The result is also freed inside the loop, so the time covers both building and
        // destroying it.
        RichText text = renderExportView(c, context);
        benchmark::DoNotOptimize(text.paragraphs.data());
    }
}

// Baseline for the document: the same text as plain text, no formats.
void BM_PlainTextDocument(benchmark::State &state)
{
    const Catalogue &c = bigCatalogue(int(state.range(0)));
    // Rendered before the loop, so the baseline times only the document work.
    const QString plain = renderExportView(c, windowContext()).plainText();
    for (auto _ : state) {
        QTextDocument document;
        document.setDefaultFont(areaFont());
        document.setPlainText(plain);
        benchmark::DoNotOptimize(document.blockCount());
    }
}

// The whole: render and fill the text document with its formats.
void BM_RenderIntoDocument(benchmark::State &state)
{
    const Catalogue &c = bigCatalogue(int(state.range(0)));
    const RenderContext context = windowContext();
    for (auto _ : state) {
        QTextDocument document;
        document.setDefaultFont(areaFont());
        // The rendering happens inside the timed pass, so this figure includes the work that
        // BM_RenderExportView measures alone.
        fillDocument(document, renderExportView(c, context), 96);
        benchmark::DoNotOptimize(document.blockCount());
    }
}

void BM_WriteRtf(benchmark::State &state)
{
    const RichText text = renderExportView(bigCatalogue(int(state.range(0))), windowContext());
    for (auto _ : state) {
        QByteArray rtf = writeRtf(text, QStringLiteral("MS Sans Serif"));
        benchmark::DoNotOptimize(rtf.data());
    }
}

void BM_ReadRtf(benchmark::State &state)
{
    // The RTF is written once before the loop; only reading it back is timed.
    const QByteArray rtf = writeRtf(
        renderExportView(bigCatalogue(int(state.range(0))), windowContext()),
        QStringLiteral("MS Sans Serif"));
    for (auto _ : state) {
        RichText text = readRtf(rtf, 10);
        benchmark::DoNotOptimize(text.paragraphs.data());
    }
}

#ifdef SONGROVE_BENCH_WIDGETS
// The text window itself, shown, as the main window's "Text file" leaves it: one
// activation step in mode 1 (render, fill the visible area's document, lay out and paint
// what shows). The baseline is the same shown area given the same text as plain text.
struct ShownTextWindow {
    // The window is declared last and so destroyed first, while the catalogue and dialogs its host
    // points to still exist. For the same reason an instance must stay where it was built.
    Catalogue catalogue;
    ScriptedDialogs dialogs;
    std::unique_ptr<TForm8> window;

    explicit ShownTextWindow(int rows) : catalogue(catalogueOf(rows))
    {
        TextWindowHost host;
        host.catalogue = &catalogue;
        host.dialogs = &dialogs;
        host.tableShown = [] { return true; };
        host.formatOptions = [] {
            // The same options as in windowContext(), so the window and the bare renderer are
            // given equal settings.
            return TextFormatOptions{true, true, QStringLiteral("Made in Earth")};
        };
        window = std::make_unique<TForm8>(std::move(host));
        window->resize(800, 600);
        window->show();
        // Handles the events of showing and resizing here, before any timing starts.
        QCoreApplication::processEvents();
    }

    // Lays out and paints what the area shows now.
    void paint()
    {
        QCoreApplication::processEvents();
        // repaint() paints at once, where update() would only queue it, so the painting falls
        // within the timed pass.
        window->textArea()->viewport()->repaint();
    }
};

void BM_TextWindowPlainText(benchmark::State &state)
{
    ShownTextWindow shown(int(state.range(0)));
    // The activation and the copy of its text come before the loop and are not timed.
    shown.window->FormActivate();
    const QString plain = shown.window->textArea()->toPlainText();
    for (auto _ : state) {
        shown.window->textArea()->setPlainText(plain);
        shown.paint();
        benchmark::DoNotOptimize(shown.window->textArea()->document()->blockCount());
    }
}

void BM_TextWindowExportView(benchmark::State &state)
{
    ShownTextWindow shown(int(state.range(0)));
    for (auto _ : state) {
        // Set again in each pass, ahead of the activation that renders, so no pass depends on the
        // mode the previous one left.
        shown.window->setTextMode(TextMode::ExportView);
        shown.window->FormActivate();
        shown.paint();
        benchmark::DoNotOptimize(shown.window->textArea()->document()->blockCount());
    }
    // Reported beside the time, from the document the last pass left.
    state.counters["blocks"] = double(shown.window->textArea()->document()->blockCount());
}

// The same, and then the whole document laid out (its height known, as when the user
// drags the scroll bar to the end).
void BM_TextWindowExportViewWholeLayout(benchmark::State &state)
{
    ShownTextWindow shown(int(state.range(0)));
    for (auto _ : state) {
        shown.window->setTextMode(TextMode::ExportView);
        shown.window->FormActivate();
        shown.paint();
        // Asking for the size makes Qt finish the layout of blocks not yet shown; the block count
        // used above does not need that.
        benchmark::DoNotOptimize(shown.window->textArea()->document()->size().height());
    }
}
// Baseline for the whole layout: the same text without formats, also laid out to its end.
void BM_TextWindowPlainTextWholeLayout(benchmark::State &state)
{
    ShownTextWindow shown(int(state.range(0)));
    shown.window->FormActivate();
    const QString plain = shown.window->textArea()->toPlainText();
    for (auto _ : state) {
        shown.window->textArea()->setPlainText(plain);
        shown.paint();
        benchmark::DoNotOptimize(shown.window->textArea()->document()->size().height());
    }
}
BENCHMARK(BM_TextWindowPlainText)->Arg(75000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextWindowExportView)->Arg(75000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextWindowPlainTextWholeLayout)->Arg(75000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextWindowExportViewWholeLayout)->Arg(75000)->Unit(benchmark::kMillisecond);
#endif

// The argument is the row count. From 1000 to 75000 rows, linear work should take about 75 times
// as long.
BENCHMARK(BM_ConcatenateCells)->Arg(1000)->Arg(75000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderExportView)->Arg(1000)->Arg(75000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTextDocument)->Arg(75000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderIntoDocument)->Arg(75000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRtf)->Arg(75000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRtf)->Arg(75000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before the application is constructed, which is when Qt picks its platform. An
    // unset or empty variable becomes offscreen; any other value is put back unchanged.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Lives until main() returns, so the fonts, documents and windows of the benchmarks have an
    // application throughout.
    BenchApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
