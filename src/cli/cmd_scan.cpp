// songrove-cli scan: catalogues a folder tree and prints the table.
#include "cli/command.h"

#include "core/app/songrove_app.h"
#include "core/formats/song_formats.h"

namespace songrove::cli {

namespace {

// Exit status of a scan that stopped early (too many folders, a file that could not be read).
constexpr int kExitPartial = 1;

// parseArgs() fills this and runScan() reads it; the folder is never empty once parseArgs() has
// returned without an error.
struct ScanArgs {
    QString folder;
    QString out; // a list file to write instead of printing the table
    bool plentyOfFiles = false;
    // Keeps its defaults for whatever --formats and --pattern do not set.
    formats::FormatOptions formats;
};

// Parses "scan [--plenty] DIR [--out FILE.sgl] [--formats LIST] [--pattern P]"; returns an
// error text on bad usage.
QString parseArgs(const QStringList &args, ScanArgs &parsed)
{
    Arguments a;
    if (QString error = sortOutArguments(
            args,
            {QStringLiteral("--out"), QStringLiteral("--formats"), QStringLiteral("--pattern")},
            {QStringLiteral("--plenty")}, a);
        !error.isEmpty())
        return error;
    // An empty word, such as a quoted shell variable that is not set, counts as no folder.
    if (a.positional.isEmpty() || a.positional[0].isEmpty())
        return QStringLiteral("no folder given");
    if (a.positional.size() > 1)
        return QStringLiteral("more than one folder given");
    parsed.folder = a.positional[0];
    // A missing --out and an empty "--out=" both end up as an empty string, which runScan() takes
    // as a request to print the table.
    parsed.out = a.value(QStringLiteral("--out")).value_or(QString());
    parsed.plentyOfFiles = a.has(QStringLiteral("--plenty"));
    if (const std::optional<QString> list = a.value(QStringLiteral("--formats"))) {
        QString bad;
        // On failure, bad holds the name that was not recognised; if it is still empty, the list
        // named no format at all, and the error text says so.
        const auto enabled = formats::parseFormatList(*list, &bad);
        if (!enabled) {
            return bad.isEmpty() ? QStringLiteral("no format given to --formats")
                                 : QStringLiteral("unknown format \"%1\"").arg(bad);
        }
        parsed.formats.enabled = *enabled;
    }
    if (const std::optional<QString> pattern = a.value(QStringLiteral("--pattern")))
        parsed.formats.namePattern = *pattern;
    return {};
}

// A cell on one line: tab, line breaks and the backslash are written as \t, \n, \r, \\.
QString escapedCell(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        // The backslash is doubled so that a reader can undo the escaping: a tab is written as \t,
        // while a backslash followed by the letter t is written as \\t.
        case '\\':
            out += QLatin1String("\\\\");
            break;
        default:
            out += c;
        }
    }
    return out;
}

void printTable(const Catalogue &catalogue, QTextStream &out)
{
    // Data rows are numbered from 1, so starting at 0 also prints the row in front of them: a
    // catalogue of 3 rows gives 4 lines.
    for (int r = 0; r <= catalogue.rowCount(); ++r) {
        const TableRow row = catalogue.tableRow(r);
        for (int c = 0; c < kColumnCount; ++c) {
            if (c > 0)
                out << '\t';
            out << escapedCell(row[size_t(c)]);
        }
        out << '\n';
    }
}

int runScan(const QStringList &args, Io &io)
{
    ScanArgs parsed;
    if (const QString error = parseArgs(args, parsed); !error.isEmpty())
        return usageError(QStringLiteral("scan"), error, io);

    // newScan() is handed only the questions, so the plenty switch and the formats have to be in
    // the app's settings before it is called.
    app::SongroveApp app;
    app.settings().scan.plentyOfFiles = parsed.plentyOfFiles;
    app.settings().formats = parsed.formats;
    app::ScanQuestions ask;
    // Answers the folder question with the folder from the command line, whatever the argument
    // says, so nobody is asked.
    ask.chooseFolder = [&parsed](const QString &) { return parsed.folder; };
    const app::ScanOutcome scanned = app.newScan(ask);
    const ScanResult &result = scanned.scan;
    // With the folder missing, the command ends here with status 2, before an --out file would be
    // written.
    if (result.end == ScanEnd::MissingFolder) {
        io.err << "songrove-cli scan: " << result.message->text << "\n";
        return kExitFailure;
    }
    // A scan that stopped early still has its table printed or saved; the notes below and status 1
    // tell that it is incomplete.
    if (parsed.out.isEmpty()) {
        printTable(app.catalogue(), io.out);
    } else if (const app::ListOutcome saved = app.writeList(parsed.out); !saved.ok()) {
        print(saved, io);
        return kExitFailure;
    }

    for (const ScanResult::UnreadFolder &unread : result.unreadFolders)
        io.err << scanmsg::folderNotRead(unread.path, unread.systemError) << "\n";
    if (result.message)
        io.err << result.message->text << "\n";
    if (result.end == ScanEnd::ReadError)
        io.err << result.failedPath << ": " << result.systemError << "\n";
    // A scan can run to its end and still be partial: one folder that could not be read is enough
    // for status 1.
    const bool partial = result.end == ScanEnd::ReadError || result.end == ScanEnd::TooManyFolders
        || !result.unreadFolders.empty();
    return partial ? kExitPartial : 0;
}

const bool registered = registerCommand(
    QStringLiteral("scan"),
    {QStringLiteral("scan [--plenty] DIR [--out FILE.sgl] [--formats all|kar,mid,mp3g,zip,"
                    "ultrastar,video] [--pattern P]   catalogue the karaoke files below DIR (or "
                    "the songs of the formats listed, their names taken apart by the pattern "
                    "P of %song%, %singer% and %id%), print the table as tab-separated lines "
                    "or write it as a list file"),
     runScan});

} // namespace

} // namespace songrove::cli
