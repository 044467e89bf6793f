// songrove-cli import: reads a workbook's first worksheet into the catalogue as the Excel
// import does, then writes it as a list file and/or prints it as tab-separated text.
#include "cli/command.h"
#include "cli/terminal_progress.h"

#include "core/app/songrove_app.h"

namespace songrove::cli {

namespace {

struct ImportArgs {
    QString workbook;
    QString out;
    bool tsv = false;
};

// Parses "import WORKBOOK [--out OUT.sgl] [--tsv]"; returns an error text on bad usage.
QString parseArgs(const QStringList &args, ImportArgs &parsed)
{
    Arguments a;
    if (QString error = sortOutArguments(args, {QStringLiteral("--out")}, {QStringLiteral("--tsv")},
                                         a);
        !error.isEmpty())
        return error;
    if (a.positional.size() != 1)
        return QStringLiteral("one workbook is needed");
    parsed.workbook = a.positional[0];
    parsed.out = a.value(QStringLiteral("--out")).value_or(QString());
    parsed.tsv = a.has(QStringLiteral("--tsv"));
    if (parsed.out.isEmpty() && !parsed.tsv)
        return QStringLiteral("give --out OUT.sgl, --tsv or both");
    return {};
}

// A cell for one tab-separated line: tabs and line breaks inside it become blanks.
QString tsvCell(QString text)
{
    for (QChar &c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return text;
}

int runImport(const QStringList &args, Io &io)
{
    ImportArgs parsed;
    if (const QString error = parseArgs(args, parsed); !error.isEmpty())
        return usageError(QStringLiteral("import"), error, io);

    // Without a window there is no table font: a character counts as one unit of width.
    app::SongroveApp app;
    TerminalProgress terminal(io);
    const app::ProgressScope whole(terminal, 0); // one percentage up to the list written
    app::ProgressPart reading(terminal, 0, parsed.out.isEmpty() ? 1 : 0.95);
    const app::ImportOutcome imported = app.importWorkbook(parsed.workbook, characterWidth,
                                                           reading);
    if (!imported.ok()) {
        print(imported, io);
        return kExitFailure;
    }
    const Catalogue &catalogue = app.catalogue();

    if (!parsed.out.isEmpty()) {
        if (const app::ListOutcome saved = app.writeList(parsed.out); !saved.ok()) {
            print(saved, io);
            return kExitFailure;
        }
        terminal.step({1, 1});
    }
    if (parsed.tsv) {
        for (int r = 0; r <= catalogue.rowCount(); ++r) {
            QStringList cells;
            for (const QString &cell : catalogue.tableRow(r))
                cells << tsvCell(cell);
            io.out << cells.join(u'\t') << "\n";
        }
    } else {
        print(imported, io);
    }
    return 0;
}

const bool registered = registerCommand(
    QStringLiteral("import"),
    {QStringLiteral(
         "import WORKBOOK [--out OUT.sgl] [--tsv]   read the first worksheet of an .xlsx, "
         ".xls or .ods workbook as the Excel import does; write it as a list file "
         "and/or print it as tab-separated text"),
     runImport});

} // namespace

} // namespace songrove::cli
