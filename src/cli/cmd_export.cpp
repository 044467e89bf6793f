// songrove-cli export-xlsx / export-docx / export-text: opens a list file and writes it as
// an Excel workbook (the export layout, with the options of the settings file), as a Word
// document (the text window's export view, one paragraph per line) or as that view's
// plain text (UTF-8).
#include "cli/command.h"
#include "cli/terminal_progress.h"

#include "core/app/songrove_app.h"

#include <functional>

namespace songrove::cli {

namespace {

struct ExportArgs {
    QString list;
    QString out;
    QString settingsFile; // empty: the user's settings file
};

// Parses "LIST.sgl OUT [--settings PROP.DAT]"; returns an error text on bad usage.
QString parseArgs(const QStringList &args, ExportArgs &parsed)
{
    Arguments a;
    if (QString error = sortOutArguments(args, {QStringLiteral("--settings")}, {}, a);
        !error.isEmpty())
        return error;
    if (a.positional.size() != 2)
        return QStringLiteral("a list file and an output file are needed");
    parsed.list = a.positional[0];
    parsed.out = a.positional[1];
    parsed.settingsFile = a.value(QStringLiteral("--settings")).value_or(QString());
    return {};
}

// Without a window there is no table font: a row number is six pixels a character.
int rowNumberWidth(const QString &number)
{
    return characterWidth(number) * 6;
}

// One export: the arguments, the options of the settings file (or the shipped defaults
// where it has nothing), the opened list measured as the activation step measures it, and
// then the writing itself.
// On a terminal the percentage covers the whole command: opening the list takes its first
// share of it, the writing the rest.
using WriteFn = std::function<app::WrittenOutcome(app::SongroveApp &app, const QString &out,
                                                  app::Progress &progress)>;
int runExport(const QString &command, const QStringList &args, Io &io, double openShare,
              const WriteFn &write)
{
    ExportArgs parsed;
    if (const QString error = parseArgs(args, parsed); !error.isEmpty())
        return usageError(command, error, io);
    app::SongroveApp::Options options;
    options.settingsPath = parsed.settingsFile;
    app::SongroveApp app(options);
    // A damaged file is reported and what could be read is used, as at the program's start.
    if (const std::optional<app::Message> damaged = app.loadSettingsOnce())
        io.err << damaged->text << "\n";
    TerminalProgress terminal(io);
    const app::ProgressScope whole(terminal, 0); // one percentage from the first row read on
    app::ProgressPart opening(terminal, 0, openShare);
    if (!openList(app, parsed.list, io, {}, &opening))
        return kExitFailure;
    app.measureColumns(characterWidth);
    app::ProgressPart writing(terminal, openShare, 1);
    const app::WrittenOutcome written = write(app, parsed.out, writing);
    if (written.status == app::Status::Cancelled) {
        io.err << officemsg::nothingToExport() << "\n";
        return kExitFailure;
    }
    print(written, io);
    return written.ok() ? 0 : kExitFailure;
}

int runExportXlsx(const QStringList &args, Io &io)
{
    return runExport(QStringLiteral("export-xlsx"), args, io, 0.1,
                     [](app::SongroveApp &app, const QString &out, app::Progress &progress) {
                         return app.exportWorkbook(out, progress);
                     });
}

int runExportDocx(const QStringList &args, Io &io)
{
    // The text window in its export view.
    return runExport(QStringLiteral("export-docx"), args, io, 0.3,
                     [](app::SongroveApp &app, const QString &out, app::Progress &progress) {
                         // Rendering the text takes about a third of the writing.
                         app::ProgressPart rendering(progress, 0, 0.3);
                         app::ProgressPart packing(progress, 0.3, 1);
                         return app.exportDocument(app.exportViewText(rowNumberWidth, rendering),
                                                   out, packing);
                     });
}

int runExportText(const QStringList &args, Io &io)
{
    return runExport(QStringLiteral("export-text"), args, io, 0.4,
                     [](app::SongroveApp &app, const QString &out, app::Progress &progress) {
                         return app.exportText(out, rowNumberWidth, progress);
                     });
}

const bool registeredXlsx = registerCommand(
    QStringLiteral("export-xlsx"),
    {QStringLiteral(
         "export-xlsx LIST.sgl OUT.xlsx [--settings PROP.DAT]   the list as an Excel workbook"),
     runExportXlsx});
const bool registeredDocx = registerCommand(
    QStringLiteral("export-docx"),
    {QStringLiteral("export-docx LIST.sgl OUT.docx [--settings PROP.DAT]   the list's text as a "
                    "Word document"),
     runExportDocx});
const bool registeredText = registerCommand(
    QStringLiteral("export-text"),
    {QStringLiteral(
         "export-text LIST.sgl OUT.txt [--settings PROP.DAT]   the list's text view as plain text"),
     runExportText});

} // namespace

} // namespace songrove::cli
