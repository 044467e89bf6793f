// songrove-cli lyrics: a file's lyrics, and the find in lyrics over a list file.
#include "core/catalogue/catalogue.h"
#include "core/listfile/list_commands.h"
#include "core/listfile/list_file.h"

#include "fixtures/kar_builder.h"
#include "fixtures/lyrics_songs.h"
#include "support/cli_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace songrove;
using namespace songrove::fixtures;
using namespace songrove::testing;

namespace {

// Runs the command line program on a small songs folder made afresh for each test: two files with
// lyrics, one with notes but no lyrics, and one that is no MIDI file. The program gets its own
// environment, so its settings and its index stay inside the temporary folder.
class LyricsCli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        write(QStringLiteral("songs/fools.kar"),
              lyricEventsKar({"\\Wise ", "men ", "say\r\n", "Only ", "fools ", "rush ", "in"}));
        write(QStringLiteral("songs/белые ночи.kar"),
              lyricEventsKar({win1251(QStringLiteral("Белые ")), "ночи, ", "/only fools"}));
        write(QStringLiteral("songs/quiet.kar"), KarBuilder().track(melody(4)).bytes());
        write(QStringLiteral("songs/text.txt"), "only fools rush in");
        // The system environment is the base, so that the program still finds what it needs to
        // start; just the three XDG folders are replaced. Without that, the runs would share the
        // user's own index and could change it.
        m_env = QProcessEnvironment::systemEnvironment();
        for (const char *var : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            m_env.insert(QLatin1String(var), path(QStringLiteral("home/") + QLatin1String(var)));
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    void write(const QString &name, const QByteArray &bytes)
    {
        // Names may contain folders, as in songs/fools.kar, and opening a file for writing does
        // not create them.
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile f(path(name));
        // A failed assertion here leaves this helper but not the test that called it, which goes
        // on with the failure recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A list of the songs folder's files (and one that is not there), in this order.
    QString list(const QStringList &names)
    {
        Catalogue c;
        c.setRowCount(int(names.size()));
        // Catalogue rows count from 1 and the names from 0, hence r - 1. The location is the
        // folder with its closing slash, kept apart from the file name.
        for (int r = 1; r <= c.rowCount(); ++r) {
            c.setCell(Column::Name, r, names[r - 1]);
            c.setCell(Column::Location, r, path(QStringLiteral("songs")) + u'/');
        }
        // Each call overwrites the same list.sgl, so a test can use just the list it made last.
        write(QStringLiteral("list.sgl"), listfile::serialize(c));
        return path(QStringLiteral("list.sgl"));
    }
    CliRun run(const QStringList &args) { return runCli(args, m_env); }

    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
};

TEST_F(LyricsCli, PrintsAFilesLyrics)
{
    CliRun r = run({QStringLiteral("lyrics"), path(QStringLiteral("songs/fools.kar"))});
    EXPECT_EQ(r.exitCode, 0);
    // The leading backslash of the first syllable is a mark and is not printed, the \r\n after
    // "say" becomes one line break, and the last line gets a line end of its own.
    EXPECT_EQ(r.out, QStringLiteral("Wise men say\nOnly fools rush in\n"));
    EXPECT_TRUE(r.err.isEmpty());

    r = run({QStringLiteral("lyrics"), path(QStringLiteral("songs/белые ночи.kar"))});
    EXPECT_EQ(r.out, QStringLiteral("Белые ночи,\nonly fools\n"));

    // A cut file: what was read, and a word on stderr.
    const QByteArray whole = lyricEventsKar({"one ", "two ", "three"});
    // Cuts the file right before the text of the last syllable, so that the file promises more
    // bytes than it has. The two syllables before the cut must still be printed, without the space
    // that ends "two ".
    write(QStringLiteral("cut.kar"), whole.left(whole.indexOf("three")));
    r = run({QStringLiteral("lyrics"), path(QStringLiteral("cut.kar"))});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QStringLiteral("one two\n"));
    EXPECT_TRUE(r.err.contains(QStringLiteral("damaged")));
}

TEST_F(LyricsCli, NothingReadAndBadUsageHaveTheirExitStatus)
{
    struct Case {
        QStringList args;
        int exit;
        const char *err;
    };
    const QString lyrics = QStringLiteral("lyrics");
    // Status 1 stands for a command that was well formed but gave nothing to read, status 2 for
    // wrong usage. The a.kar and a.sgl of the usage cases are never created, so those errors must
    // be noticed before the files are opened.
    const Case cases[] = {
        {{lyrics, path(QStringLiteral("songs/missing.kar"))}, 1, "cannot read"},
        {{lyrics, path(QStringLiteral("songs"))}, 1, "cannot read"},
        {{lyrics, path(QStringLiteral("songs/text.txt"))}, 1, "not a MIDI file"},
        {{lyrics, path(QStringLiteral("songs/quiet.kar"))}, 1, "holds no lyrics"},
        {{lyrics, path(QStringLiteral("missing.sgl")), QStringLiteral("--find"),
          QStringLiteral("fools")},
         1,
         "missing.sgl"},
        {{lyrics, list({QStringLiteral("gone.kar"), QStringLiteral("also gone.kar")}),
          QStringLiteral("--find"), QStringLiteral("fools")},
         1,
         "none of the list's 2 file(s) could be read"},
        {{lyrics}, 2, "usage"},
        {{lyrics, QStringLiteral("a.kar"), QStringLiteral("b.kar")}, 2, "usage"},
        {{lyrics, QStringLiteral("a.sgl"), QStringLiteral("--find")}, 2, "--find needs a value"},
        {{lyrics, QStringLiteral("a.sgl"), QStringLiteral("--find"), QStringLiteral(" ?! ")},
         2,
         "no words"},
        {{lyrics, QStringLiteral("a.kar"), QStringLiteral("--out"), QStringLiteral("x")},
         2,
         "unknown option"},
    };
    for (const Case &c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exit) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err)))
            << c.args.join(u' ').toStdString() << "\n"
            << r.err.toStdString();
        // An error must leave the standard output empty, so that a script reading it does not take
        // a message for lyrics.
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}

TEST_F(LyricsCli, FindPrintsTheRowsAndTheCountAndKeepsTheIndexFresh)
{
    // The order matters, because the output gives row numbers of this list: fools.kar is row 2 and
    // белые ночи.kar row 4. The silent, missing and non-MIDI files between them must neither stop
    // the search nor shift the numbers.
    const QString songs = list({QStringLiteral("quiet.kar"), QStringLiteral("fools.kar"),
                                QStringLiteral("gone.kar"), QStringLiteral("белые ночи.kar"),
                                QStringLiteral("text.txt")});
    const QStringList find = {QStringLiteral("lyrics"), songs, QStringLiteral("--find")};

    // Capitals, the comma and the exclamation mark are folded away, so this is the phrase "only
    // fools".
    CliRun r = run(find + QStringList{QStringLiteral("ONLY, fools!")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
              QStringLiteral("2\tfools.kar\n4\tбелые ночи.kar\n"
                             "Found in lyrics and marked 2 file(s).\n"));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("home/XDG_CACHE_HOME/songrove/lyrics.sqlite"))));

    // From here on the runs meet the index left by the first one. The file in row 4 ends with
    // "fools", so this longer phrase leaves row 2 alone.
    r = run(find + QStringList{QStringLiteral("fools rush")});
    EXPECT_EQ(r.out, QStringLiteral("2\tfools.kar\nFound in lyrics and marked 1 file(s).\n"));
    r = run(find + QStringList{QStringLiteral("rush fools")});
    EXPECT_EQ(r.out, QStringLiteral("Found in lyrics and marked 0 file(s).\n"));
    // Finding nothing is a normal answer and not an error, so the status stays 0.
    EXPECT_EQ(r.exitCode, 0);

    // A changed file is read again.
    write(QStringLiteral("songs/quiet.kar"), lyricEventsKar({"fools ", "rush ", "in ", "again"}));
    // The index already knew quiet.kar as a file without these words. Row 1 can appear only if the
    // change on disk is noticed.
    r = run(find + QStringList{QStringLiteral("fools rush")});
    EXPECT_EQ(r.out,
              QStringLiteral("1\tquiet.kar\n2\tfools.kar\n"
                             "Found in lyrics and marked 2 file(s).\n"));

    // A damaged index is built anew, with a word on stderr.
    write(QStringLiteral("home/XDG_CACHE_HOME/songrove/lyrics.sqlite"), QByteArray(8192, '\x5A'));
    // SQLite reads a write-ahead log left beside its database when it opens it, so an old log
    // could put good pages over the damage this step needs.
    QFile::remove(path(QStringLiteral("home/XDG_CACHE_HOME/songrove/lyrics.sqlite-wal")));
    r = run(find + QStringList{QStringLiteral("fools rush")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("built anew"))) << r.err.toStdString();
    EXPECT_EQ(r.out,
              QStringLiteral("1\tquiet.kar\n2\tfools.kar\n"
                             "Found in lyrics and marked 2 file(s).\n"));
}

// The demo collection as a user meets it: scanned into a list, every song sings, and a line
// finds its song.
TEST_F(LyricsCli, TheDemoCollectionSings)
{
    const QString list = path(QStringLiteral("demo.sgl"));
    CliRun r = run({QStringLiteral("scan"), QStringLiteral(SONGROVE_SAMPLES_PATH),
                    QStringLiteral("--out"), list});
    // The list written by the scan is the input of everything below, so there is no point in going
    // on without it.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    Catalogue demo;
    ASSERT_TRUE(listfile::openListFile(demo, list).ok());
    ASSERT_EQ(demo.rowCount(), 12);
    for (int row = 1; row <= demo.rowCount(); ++row) {
        r = run({QStringLiteral("lyrics"), demo.fullPath(row)});
        EXPECT_EQ(r.exitCode, 0) << demo.fullPath(row).toStdString();
        // Two line ends mean at least two printed lines, which a song with a single line of text
        // would not reach.
        EXPECT_GE(r.out.count(u'\n'), 2) << demo.fullPath(row).toStdString();
    }
    r = run({QStringLiteral("lyrics"), list, QStringLiteral("--find"),
             QStringLiteral("Each one carried a DREAM")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The comparison starts at the tab after the row number, so it does not depend on the order in
    // which the scan lists the songs.
    EXPECT_TRUE(r.out.endsWith(
        QStringLiteral("\tpaper_boats.kar\nFound in lyrics and marked 1 file(s).\n")))
        << r.out.toStdString();
    r = run({QStringLiteral("lyrics"), list, QStringLiteral("--find"),
             QStringLiteral("звезды погасли")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("\tbelye_nochi.kar\n"))) << r.out.toStdString();
}

} // namespace
