// songrove-cli lyrics: a song file's lyrics, or the rows of a list whose files' lyrics hold
// a line.
#include "cli/command.h"

#include "core/catalogue/catalogue.h"
#include "core/listfile/list_commands.h"
#include "core/lyrics/lyrics_file.h"
#include "core/lyrics/lyrics_search.h"
#include "core/lyrics/messages.h"
#include "core/lyrics/word_folding.h"
#include "core/search/lyrics_find.h"

namespace songrove::cli {

namespace {

const QString kCommand = QStringLiteral("lyrics");

// Nothing could be read: the file, the list, or every file of the list.
constexpr int kExitNothingRead = 1;

void tell(Io &io, const QString &text)
{
    io.err << "songrove-cli " << kCommand << ": " << text << "\n";
}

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
    if (file.lyrics->status == lyrics::ReadStatus::Damaged)
        tell(io, lyricsmsg::fileDamaged(path));
    io.out << file.lyrics->text << "\n";
    return 0;
}

int findInLyrics(const QString &listPath, const QString &text, Io &io)
{
    const QStringList phrase = lyrics::foldWords(text);
    if (phrase.isEmpty())
        return usageError(kCommand, lyricsmsg::kNoWords, io);
    Catalogue catalogue;
    const listfile::Outcome opened = listfile::openListFile(catalogue, listPath);
    if (!opened.ok()) {
        tell(io, opened.failure.message);
        return kExitNothingRead;
    }
    const QStringList files = cataloguePaths(catalogue);

    lyrics::LyricsIndex index;
    if (const auto told = index.open(lyrics::defaultIndexPath()))
        tell(io, *told);
    const lyrics::SearchResult found = lyrics::searchLyrics(index, files, phrase);
    for (const QString &message : found.messages)
        tell(io, message);
    if (found.readable == 0 && !files.isEmpty()) {
        tell(io, lyricsmsg::noFileRead(int(files.size())));
        return kExitNothingRead;
    }
    const std::vector<int> rows = rowsOfFiles(catalogue, found.paths);
    for (const int row : rows)
        io.out << row << '\t' << catalogue.cell(Column::Name, row) << '\n';
    io.out << lyricsmsg::foundInLyrics(int(rows.size())) << '\n';
    return 0;
}

int runLyrics(const QStringList &args, Io &io)
{
    Arguments a;
    if (QString error = sortOutArguments(args, {QStringLiteral("--find")}, {}, a); !error.isEmpty())
        return usageError(kCommand, error, io);
    if (a.positional.size() != 1)
        return usageError(kCommand, QStringLiteral("one file is needed"), io);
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
