/*
 * Checks the fixture builders that make MIDI files for the scan tests. Variable-length numbers are
 * held against bytes written out by hand, and whole built files are saved to a temporary folder
 * and read back by the midicsv program. That second test is skipped where midicsv is not
 * installed, so there only the number encoding is checked.
 */
#include "fixtures/fixture_tree.h"
#include "fixtures/kar_builder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace songrove::fixtures;

namespace {

TEST(KarBuilderTest, VariableLengthQuantities)
{
    EXPECT_EQ(varLength(0), QByteArray(1, '\0'));
    EXPECT_EQ(varLength(0x7F), QByteArray("\x7F"));
    // 128 needs two groups of seven bits, 1 and 0; each byte but the last carries the high bit,
    // giving 81 00. The length is given because a QByteArray made from the bare literal would stop
    // at the zero byte.
    EXPECT_EQ(varLength(0x80), QByteArray("\x81\x00", 2));
    EXPECT_EQ(varLength(0x3FFF), QByteArray("\xFF\x7F"));
    EXPECT_EQ(varLength(0x200000), QByteArray("\x81\x80\x80\x00", 4));
}

// midicsv, an independent MIDI reader, reads our files event by event.
TEST(KarBuilderTest, MidicsvReadsBuiltFiles)
{
    const QString midicsv = QStandardPaths::findExecutable("midicsv");
    if (midicsv.isEmpty())
        GTEST_SKIP() << "midicsv is not installed";

    SoftKaraoke soft;
    soft.titles = {"Title", "Singer"};
    // Only the listed lines must occur; their order and other lines in the output are not checked.
    const struct {
        QByteArray file;
        QStringList lines;
    } cases[] = {
        {plainKar("Song", "Group", "Maker", QByteArray(200, 'c')),
         {"0, 0, Header, 1, 1, 96", "1, 0, Title_t, \"Song\"", "1, 0, Text_t, \"Group\"",
          "1, 0, Text_t, \"Maker\"", "1, 0, Text_t, \"" + QString(200, 'c') + "\"",
          "1, 0, Tempo, 500000", "1, 0, Note_on_c, 0, 60, 100", "1, 48, Note_off_c, 0, 60, 64",
          "1, 384, End_track", "0, 0, End_of_file"}},
        {softKaraokeKar(soft),
         {"0, 0, Header, 1, 3, 96", "1, 0, Title_t, \"Soft Karaoke\"",
          "1, 0, Text_t, \"@KMIDI KARAOKE FILE\"", "2, 0, Title_t, \"Words\"",
          "2, 0, Text_t, \"@LENGL\"", "2, 0, Text_t, \"@TTitle\"", "2, 24, Text_t, \"\\\\Hel\"",
          "3, 0, Start_track"}},
        // midicsv writes text bytes as they stand: Windows-1251 read as Latin-1 here.
        {plainKar(win1251("Песня")),
         {"1, 0, Title_t, \"" + QString::fromLatin1(win1251("Песня")) + "\""}},
    };
    FixtureTree tree;
    for (const auto &c : cases) {
        ASSERT_TRUE(tree.addFile("song.kar", c.file));
        QProcess process;
        process.start(midicsv, {tree.filePath("song.kar")});
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const QStringList lines = QString::fromLatin1(process.readAllStandardOutput()).split('\n');
        for (const QString &line : c.lines)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\nin\n"
                                              << lines.join('\n').toStdString();
    }
}

} // namespace
