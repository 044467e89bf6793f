// songrove-cli import: reads a workbook's first worksheet into the catalogue as the Excel
// import does, then writes it as a list file and/or prints it as tab-separated text.
#include "cli/command.h"

#include "core/catalogue/catalogue.h"
#include "core/listfile/list_commands.h"
#include "core/office/excel_import.h"
#include "core/office/import_messages.h"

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
    const MeasureText measure = characterWidth;
    Catalogue catalogue;
    const ImportResult result = importWorkbook(parsed.workbook, catalogue, QLocale::system(),
                                               measure);
    if (!result.ok()) {
        io.err << result.error->message << "\n";
        return kExitFailure;
    }
    // The main window's activation step that follows the import.
    catalogue.RefreshTable();

    if (!parsed.out.isEmpty()) {
        const listfile::Outcome saved = listfile::writeListFile(catalogue, parsed.out);
        if (!saved.ok()) {
            io.err << saved.failure.message << "\n";
            return kExitFailure;
        }
    }
    if (parsed.tsv) {
        for (int r = 0; r <= catalogue.rowCount(); ++r) {
            QStringList cells;
            for (const QString &cell : catalogue.row(r))
                cells << tsvCell(cell);
            io.out << cells.join(u'\t') << "\n";
        }
    } else {
        io.out << importmsg::imported(result.records) << "\n";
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
