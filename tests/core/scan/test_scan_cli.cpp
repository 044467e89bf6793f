/*
 * Runs the command-line program's scan in a child process and checks its tab-separated table, its
 * error output and its exit code: 0 for a full scan, 1 where a folder inside could not be read, 2
 * for a missing folder or bad usage. Plain calls go through runCli(); tests that need another
 * user, a resource limit or a time zone set up their own QProcess, so that the change touches the
 * child alone.
 */
#include "support/cli_run.h"

#include "fixtures/fixture_tree.h"
#include "fixtures/kar_builder.h"
#include "fixtures/song_files.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace songrove::testing;

namespace {

TEST(ScanCliTest, PrintsTheSamples)
{
    const CliRun run = runCli({"scan", SONGROVE_SAMPLES_PATH});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0],
              "#\tName\tLocation\tName of song\tGroup or singer\tMade by...\tComments\tSize "
              "(bytes)\tDate\tTime");
    EXPECT_EQ(lines.size(), 1 + 12);
    // The tabs around each title make it match a whole cell, not a part of one.
    for (const char *song : {"Golden Hour Drive", "Белые ночи", "Starlight Avenue"})
        EXPECT_TRUE(run.out.contains("\t" + QString::fromUtf8(song) + "\t")) << song;
    EXPECT_FALSE(run.out.contains("instrumental.mid"));
    for (int i = 1; i < lines.size(); ++i) {
        // Empty cells are kept in this split, unlike the empty lines above, or a row without
        // comments would come out short of its ten cells.
        const QStringList cells = lines[i].split('\t');
        ASSERT_EQ(cells.size(), 10) << lines[i].toStdString();
        EXPECT_EQ(cells[0], QString::number(i));
        EXPECT_TRUE(cells[2].startsWith(SONGROVE_SAMPLES_PATH) && cells[2].endsWith('/'));
    }
}

TEST(ScanCliTest, MissingFolderAndBadUsage)
{
    QTemporaryDir dir;
    const CliRun missing = runCli({"scan", dir.filePath("nothing")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains("does not exist")) << missing.err.toStdString();

    EXPECT_EQ(runCli({"scan"}).exitCode, 2);
    EXPECT_EQ(runCli({"scan", "--bogus", dir.path()}).exitCode, 2);
}

TEST(ScanCliTest, FoldersThatCannotBeReadAreNamedOnTheErrorOutput)
{
    QTemporaryDir dir;
    // An empty .kar is still a row, which lets the test show that the scan goes on despite the
    // closed folder.
    QFile song(dir.filePath("a.kar"));
    ASSERT_TRUE(song.open(QIODevice::WriteOnly));
    song.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("closed"));
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(dir.filePath("closed")).constData(), 0);

    // As root the program runs as an ordinary user, for whom the permission bits count; a
    // copy of it in the open temporary folder, since the build may lie in a folder only
    // root may enter.
    QString program = QStringLiteral(SONGROVE_CLI_PATH);
    if (::geteuid() == 0) {
        program = dir.filePath("songrove-cli");
        ASSERT_TRUE(QFile::copy(QStringLiteral(SONGROVE_CLI_PATH), program));
        ::chmod(QFile::encodeName(program).constData(), 0755);
    }
    QProcess process;
    if (::geteuid() == 0) {
        // Runs in the child between fork and exec. The group goes first, since after setuid() the
        // process may no longer change it; 99 is none of the exit codes checked here, so a failed
        // switch cannot pass for a result.
        process.setChildProcessModifier([] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(99);
        });
    }
    process.start(program, {"scan", dir.path()});
    ASSERT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
    const CliRun run{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                     QString::fromUtf8(process.readAllStandardError())};
    ::chmod(QFile::encodeName(dir.filePath("closed")).constData(), 0755);

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains("\ta.kar\t")) << run.out.toStdString();
    // An exact comparison: the one closed folder is named once and nothing else is reported.
    EXPECT_EQ(run.err,
              "Cannot read the folder \"" + dir.filePath("closed") + "\": Permission denied\n");
}

// A small collection scans within a small address space: the room the scan reserves for a
// large one is given up where the system refuses it. (The sanitizers need far more address
// space than any limit that would show it.)
TEST(ScanCliTest, ScansWithinASmallAddressSpace)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more than the limit";
#endif
    QProcess process;
    process.setChildProcessModifier([] {
        // 200 << 20 is 209,715,200 bytes, or 200 MiB, as both soft and hard limit; exec keeps it,
        // so it holds for the program's whole run.
        const rlimit limit{rlim_t(200) << 20, rlim_t(200) << 20};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(99);
    });
    process.start(QStringLiteral(SONGROVE_CLI_PATH), {"scan", SONGROVE_SAMPLES_PATH});
    ASSERT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
    // An exit code means something only after a normal exit; a crash is caught here first.
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(
        QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size(),
        1 + 12);
}

// The local time zone is the one the environment names even where the scan leaves no
// descriptor free for reading its rules: it is read before the first file is opened.
TEST(ScanCliTest, LocalTimesWithFewDescriptorsFree)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDateTime stamp(QDate(2026, 7, 1), QTime(12, 0, 0), QTimeZone::utc());
    // Thirty files are more than either descriptor limit below allows open at once.
    for (int i = 0; i < 30; ++i) {
        QFile file(dir.filePath(QStringLiteral("song %1.kar").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("MThd");
        // Bytes still in the buffer would be written on closing and move the modification time on,
        // so they are flushed before the time is set.
        file.flush();
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    // TZ is set for the child alone. A descriptors value of 0 leaves the limit as it is; 9 allows
    // descriptors 0 to 8, three of which are the standard streams.
    const auto scan = [&](const char *zone, rlim_t descriptors) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TZ"), QString::fromLatin1(zone));
        process.setProcessEnvironment(env);
        process.setChildProcessModifier([descriptors] {
            const rlimit limit{descriptors, descriptors};
            if (descriptors != 0 && ::setrlimit(RLIMIT_NOFILE, &limit) != 0)
                ::_exit(99);
        });
        process.start(QStringLiteral(SONGROVE_CLI_PATH), {"scan", dir.path()});
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    const QString utc = scan("UTC", 0);
    const QString local = scan("America/New_York", 0);
    // Noon UTC in July is 08:00 in New York, four hours behind in summer. These two runs prove
    // that the zone is applied, so equality with them means something for the limited runs below.
    ASSERT_TRUE(utc.contains("12:00:00"));
    ASSERT_TRUE(local.contains("08:00:00"));
    EXPECT_EQ(scan("America/New_York", 12), local);
    EXPECT_EQ(scan("America/New_York", 9), local);
}

} // namespace

namespace {

TEST(ScanCliTest, OtherFormatsByTheListGivenAndThePattern)
{
    songrove::fixtures::FixtureTree tree;
    using namespace songrove::fixtures;
    ASSERT_TRUE(tree.addFile("a.kar", plainKar("Song A", "Group A")));
    ASSERT_TRUE(tree.addFile("SF101-05 - Abba - Waterloo.mp3", mpegFrames()));
    ASSERT_TRUE(tree.addFile("SF101-05 - Abba - Waterloo.cdg", cdgPackets()));
    ASSERT_TRUE(tree.addFile("song.txt", ultraStarSong({"#TITLE:Volare", "#ARTIST:Gipsy Kings"})));

    const CliRun pairs = runCli(
        {"scan", tree.path(), "--formats", "mp3g", "--pattern", "%id% - %singer% - %song%"});
    ASSERT_EQ(pairs.exitCode, 0) << pairs.err.toStdString();
    const QStringList lines = pairs.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << pairs.out.toStdString();
    const QStringList cells = lines[1].split('\t');
    ASSERT_EQ(cells.size(), 10);
    // Cell 1 is the file name and cells 3 to 6 are song, singer, made by and comments; the
    // location in cell 2 changes with each temporary folder.
    EXPECT_EQ(cells.mid(1, 1) + cells.mid(3, 4),
              QStringList({"SF101-05 - Abba - Waterloo.mp3", "Waterloo", "Abba", "", "SF101-05"}));

    const CliRun all = runCli({"scan", tree.path(), "--formats=all"});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    // The header and three rows: a.kar, the pair and the song text.
    EXPECT_EQ(all.out.count('\n'), 1 + 3);
    EXPECT_TRUE(all.out.contains("\tVolare\tGipsy Kings\t"));

    // Without the option the scan is the karaoke files' alone.
    EXPECT_EQ(runCli({"scan", tree.path()}).out.count('\n'), 1 + 1);

    // The message names "cdg", the second entry: one unknown name refuses the whole list.
    const CliRun bad = runCli({"scan", tree.path(), "--formats", "kar,cdg"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("unknown format \"cdg\"")) << bad.err.toStdString();
    EXPECT_EQ(runCli({"scan", tree.path(), "--formats", ""}).exitCode, 2);
}

} // namespace
