// songrove-cli lyrics: a song file's lyrics, or the rows of a list whose files' lyrics hold
// a line.
#include "cli/command.h"
#include "cli/terminal_progress.h"

#include "core/app/songrove_app.h"
#include "core/lyrics/lyrics_file.h"
#include "core/lyrics/lyrics_index.h"
#include "core/lyrics/messages.h"
#include "core/lyrics/word_folding.h"

namespace songrove::cli {

namespace {

const QString kCommand = QStringLiteral("lyrics");

// Nothing could be read: the file, the list, or every file of the list.
constexpr int kExitNothingRead = 1;

void tell(Io &io, const QString &text)
{
    io.err << "songrove-cli " << kCommand << ": " << text << "\n";
}

// The checks run in order: a file that cannot be read, one that is not MIDI and one without text
// each give their own message and status 1, with nothing on the output.
int printLyrics(const QString &path, Io &io)
{
    const lyrics::LyricsFile file = lyrics::readLyricsFile(path);
    if (!file.lyrics) {
        tell(io, lyricsmsg::fileCannotBeRead(path, file.reason));
        return kExitNothingRead;
    }
    if (file.lyrics->status == lyrics::ReadStatus::NotMidi) {
        tell(io, lyricsmsg::fileNotMidi(path));
        return kExitNothingRead;
    }
    if (file.lyrics->text.isEmpty()) {
        tell(io, lyricsmsg::fileHasNoLyrics(path));
        return kExitNothingRead;
    }
    // Damage is only a warning: the text that was read is still printed and the status stays 0.
    if (file.lyrics->status == lyrics::ReadStatus::Damaged)
        tell(io, lyricsmsg::fileDamaged(path));
    io.out << file.lyrics->text << "\n";
    return 0;
}

int findInLyrics(const QString &listPath, const QString &text, Io &io)
{
    // A text that folds to no words is bad usage (status 2), and is refused before the list is
    // opened.
    if (lyrics::foldWords(text).isEmpty())
        return usageError(kCommand, lyricsmsg::kNoWords, io);
    app::SongroveApp app;
    // On a terminal the percentage covers the whole command: opening the list takes a small
    // share of it, bringing the index up to date the rest.
    TerminalProgress terminal(io);
    // Declared outside the block because the rows are printed after the progress scope and its
    // parts have ended.
    app::LyricsFoundOutcome found;
    {
        const app::ProgressScope whole(terminal, 0);
        app::ProgressPart opening(terminal, 0, 0.1);
        // A list that cannot be opened gives status 1 here, the same as a song file that cannot be
        // read.
        if (!openList(app, listPath, io, kCommand, &opening))
            return kExitNothingRead;
        lyrics::LyricsIndex index;
        // What opening the index tells is passed on, and the search goes ahead all the same.
        if (const auto told = index.open(lyrics::defaultIndexPath()))
            tell(io, *told);
        app::ProgressPart looking(terminal, 0.1, 1);
        found = app.findInLyrics(index, text, looking);
    }
    print(found, io, kCommand);
    const int rows = app.catalogue().rowCount();
    // An empty list is no failure: with 0 rows the command goes on to print a count of 0 and
    // returns 0. With 5 rows and no readable file it returns 1.
    if (found.readable == 0 && rows > 0) {
        tell(io, lyricsmsg::noFileRead(rows));
        return kExitNothingRead;
    }
    for (const int row : found.rows)
        io.out << row << '\t' << app.catalogue().cell(Column::Name, row) << '\n';
    io.out << lyricsmsg::foundInLyrics(int(found.rows.size())) << '\n';
    return 0;
}

int runLyrics(const QStringList &args, Io &io)
{
    Arguments a;
    if (QString error = sortOutArguments(args, {QStringLiteral("--find")}, {}, a); !error.isEmpty())
        return usageError(kCommand, error, io);
    if (a.positional.size() != 1)
        return usageError(kCommand, QStringLiteral("one file is needed"), io);
    // The presence of --find decides what the one positional argument is: a list to search with
    // it, a song file without it.
    if (const std::optional<QString> text = a.value(QStringLiteral("--find")))
        return findInLyrics(a.positional[0], *text, io);
    return printLyrics(a.positional[0], io);
}

const bool registered = registerCommand(
    kCommand,
    {QStringLiteral("lyrics FILE | lyrics LIST.sgl --find TEXT   a song file's lyrics; "
                    "with --find, the rows (number, name) whose files' lyrics hold "
                    "the words of TEXT one after the other, and the count"),
     runLyrics});

} // namespace

} // namespace songrove::cli
