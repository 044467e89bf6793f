// songrove-cli export-xlsx / export-docx / export-text: opens a list file and writes it as
// an Excel workbook (the export layout, with the options of the settings file), as a Word
// document (the text window's export view, one paragraph per line) or as that view's
// plain text (UTF-8).
#include "cli/command.h"

#include "core/catalogue/catalogue.h"
#include "core/office/docx_writer.h"
#include "core/office/excel_export.h"
#include "core/office/office_commands.h"
#include "core/settings/settings_file.h"
#include "core/text/save_file.h"
#include "core/textout/messages.h"
#include "core/textout/render.h"

#include <QDateTime>
#include <QLocale>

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

// The settings file, or the shipped defaults where it has nothing. A damaged file is
// reported and what could be read is used, as at the program's start.
Settings loadOptions(const ExportArgs &args, Io &io)
{
    const QString path = args.settingsFile.isEmpty() ? settingsfile::settingsFilePath()
                                                     : args.settingsFile;
    const settingsfile::ReadResult read = settingsfile::loadSettings(path);
    if (read.message)
        io.err << read.message->text << "\n";
    return read.settings;
}

// What both exports start with: the arguments, the options and the opened list. Returns
// the exit status when that fails.
std::optional<int> prepareExport(const QString &command, const QStringList &args, Io &io,
                                 ExportArgs &parsed, Settings &settings, Catalogue &catalogue)
{
    if (const QString error = parseArgs(args, parsed); !error.isEmpty())
        return usageError(command, error, io);
    settings = loadOptions(parsed, io);
    if (!openList(catalogue, parsed.list, io))
        return kExitFailure;
    catalogue.applyWidthsAndRecordWidest(characterWidth);
    return std::nullopt;
}

// The text window's rendering context from the settings; without a window, a row number
// is six pixels a character.
textout::RenderContext textContext(const Settings &settings)
{
    return textout::renderContextFor(
        settings.textFormat, [](const QString &number) { return characterWidth(number) * 6; },
        QDateTime::currentDateTime());
}

int runExportXlsx(const QStringList &args, Io &io)
{
    ExportArgs parsed;
    Settings settings;
    Catalogue catalogue;
    if (const auto status = prepareExport(QStringLiteral("export-xlsx"), args, io, parsed, settings,
                                          catalogue))
        return *status;

    const office::Written written = office::exportWorkbook(
        catalogue,
        office::exportInputFor(settings, catalogue, QDateTime::currentDateTime(),
                               QLocale::system()),
        parsed.out);
    switch (written.status) {
    case office::Written::Status::Written:
        return 0;
    case office::Written::Status::Nothing:
        io.err << officemsg::nothingToExport() << "\n";
        return kExitFailure;
    case office::Written::Status::Failed:
        break;
    }
    io.err << written.error.message << "\n";
    return kExitFailure;
}

int runExportDocx(const QStringList &args, Io &io)
{
    ExportArgs parsed;
    Settings settings;
    Catalogue catalogue;
    if (const auto status = prepareExport(QStringLiteral("export-docx"), args, io, parsed, settings,
                                          catalogue))
        return *status;

    // The text window in its export view.
    const QString text = textout::exportViewText(catalogue, textContext(settings));
    const OfficeResult written = writeDocx(text, parsed.out);
    if (!written.ok()) {
        io.err << written.message << "\n";
        return kExitFailure;
    }
    return 0;
}

int runExportText(const QStringList &args, Io &io)
{
    ExportArgs parsed;
    Settings settings;
    Catalogue catalogue;
    if (const auto status = prepareExport(QStringLiteral("export-text"), args, io, parsed, settings,
                                          catalogue))
        return *status;
    const QString text = textout::exportViewText(catalogue, textContext(settings));
    if (const auto failure = saveFileAtomically(parsed.out, (text + QLatin1Char('\n')).toUtf8())) {
        io.err << parsed.out << ": " << failure->reason << "\n";
        return kExitFailure;
    }
    return 0;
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
