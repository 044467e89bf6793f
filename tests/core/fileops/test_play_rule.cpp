/*
 * Decides which files may be handed to the desktop to play, tried on real files, links, folders
 * and a FIFO in a temporary tree. checkPlayable gives a verdict and a resolved path; playRefusal
 * turns a refusal into the message for the user. A song needs both a fitting name and fitting
 * content, and must be an ordinary file without execute permission. The first test covers MIDI
 * files and everything that only looks like one, the second the other formats.
 */
#include "core/fileops/messages.h"
#include "core/fileops/play_rule.h"
#include "core/fileops/song_types.h"

#include "core/text/file_names.h"
#include "fixtures/fixture_tree.h"
#include "fixtures/song_files.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

using namespace songrove;
using fileops::PlayVerdict;

namespace {

// The length is given because the header contains zero bytes; without it the array would end at
// the first of them, after four bytes.
const QByteArray kMidi("MThd\0\0\0\6\0\1\0\1\0\x60", 14);

TEST(PlayRule, OnlySongsByNameAndContentGoToTheDesktop)
{
    fixtures::FixtureTree tree;
    // The MIDI bytes are wrapped in a RIFF container of type RMID; the 0x0e before them is 14, the
    // size of kMidi.
    const QByteArray rmid = QByteArray("RIFF\x20\0\0\0RMIDdata\x0e\0\0\0", 20) + kMidi;
    ASSERT_TRUE(tree.addFile("song.kar", kMidi));
    ASSERT_TRUE(tree.addFile("SONG2.KAR", kMidi));
    ASSERT_TRUE(tree.addFile("tune.mid", kMidi));
    ASSERT_TRUE(tree.addFile("tune.midi", kMidi));
    ASSERT_TRUE(tree.addFile("riff.rmi", rmid));
    // These name bytes are not valid UTF-8. The table below reaches the file through fromBytes,
    // which must lead back to exactly these bytes.
    ASSERT_TRUE(tree.addFileRaw("\xcf\xe5\xf1\xed\xff.kar", kMidi));
    ASSERT_TRUE(tree.addFile("ntfs.kar", kMidi));
    // The content is a good song; execute permission for others alone is enough to turn the
    // verdict to Executable.
    QFile::setPermissions(tree.filePath("ntfs.kar"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOther);
    // What the desktop would run: programs, scripts, launchers, under a song's name or not.
    ASSERT_TRUE(tree.addFile("setup.exe", "MZ\x90"));
    ASSERT_TRUE(tree.addFile("payload.jar", "PK\3\4"));
    ASSERT_TRUE(tree.addFile("run.sh", "#!/bin/sh\nrm -rf ~\n"));
    // Good MIDI bytes under a program's name: the name alone refuses it. launcher.kar below is the
    // reverse, a song's name over a launcher's text.
    ASSERT_TRUE(tree.addFile("karaoke-player.exe", kMidi)); // caught by the scan's name match
    ASSERT_TRUE(tree.addFile("karaoke.py", "import os\n"));
    ASSERT_TRUE(tree.addFile("launcher.kar", "[Desktop Entry]\nType=Application\nExec=xterm\n"));
    ASSERT_TRUE(tree.addFile("song.desktop", kMidi));
    // Shares its first three letters with "MThd", so a check of fewer than four bytes would let it
    // pass.
    ASSERT_TRUE(tree.addFile("text.kar", "MThe song\n"));
    // A RIFF file too, but of type WAVE: the type at byte 8 has to be read, not just the first
    // four bytes.
    ASSERT_TRUE(tree.addFile("riff.kar", QByteArray("RIFF\x20\0\0\0WAVEfmt ", 16)));
    // The link has a song's name and its target does not, so these are refused by what they lead
    // to.
    for (const char *target : {"setup.exe", "payload.jar", "run.sh"})
        ASSERT_TRUE(tree.addLink(QStringLiteral("to-%1.kar").arg(QLatin1String(target)),
                                 tree.filePath(QLatin1String(target))));
    ASSERT_TRUE(tree.addFolder("folder.kar"));
    ASSERT_TRUE(tree.addLink("link.kar", tree.filePath("song.kar")));
    ASSERT_TRUE(tree.addLink("link-to-ntfs.kar", tree.filePath("ntfs.kar")));
    ASSERT_TRUE(tree.addLink("dangling.kar", tree.filePath("gone.kar")));
    // Opening a FIFO for reading waits until someone writes, and nobody does here. The kind of
    // file must be known before such an open.
    ASSERT_EQ(::mkfifo(filenames::toBytes(tree.filePath("pipe.kar")).constData(), 0600), 0);

    // Some rows turn on how the system reads a path. In song.kar/x a file stands where a folder
    // should, which counts as Missing. The last name has a zero character inside: a C call would
    // stop there and see the playable song.kar, so it must be refused as BadPath before it gets
    // that far.
    const struct {
        QString name;
        PlayVerdict verdict;
    } cases[] = {
        {"song.kar", PlayVerdict::Playable},
        {"SONG2.KAR", PlayVerdict::Playable},
        {"tune.mid", PlayVerdict::Playable},
        {"tune.midi", PlayVerdict::Playable},
        {"riff.rmi", PlayVerdict::Playable},
        {filenames::fromBytes("\xcf\xe5\xf1\xed\xff.kar"), PlayVerdict::Playable},
        {"ntfs.kar", PlayVerdict::Executable},
        {"link-to-ntfs.kar", PlayVerdict::Executable},
        {"to-setup.exe.kar", PlayVerdict::NotASong},
        {"to-payload.jar.kar", PlayVerdict::NotASong},
        {"to-run.sh.kar", PlayVerdict::NotASong},
        {"karaoke-player.exe", PlayVerdict::NotASong},
        {"karaoke.py", PlayVerdict::NotASong},
        {"launcher.kar", PlayVerdict::NotASong},
        {"song.desktop", PlayVerdict::NotASong},
        {"text.kar", PlayVerdict::NotASong},
        {"riff.kar", PlayVerdict::NotASong},
        {"folder.kar", PlayVerdict::NotAFile},
        {"pipe.kar", PlayVerdict::NotAFile}, // must not block
        {"dangling.kar", PlayVerdict::Missing},
        {"missing.kar", PlayVerdict::Missing},
        {"song.kar/x", PlayVerdict::Missing},
        {QStringLiteral("song.kar") + QChar(u'\0') + QStringLiteral("x.kar"), PlayVerdict::BadPath},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fileops::checkPlayable(tree.filePath(c.name)).verdict, c.verdict)
            << c.name.toStdString();

    // A link is opened as the file it was checked as.
    const auto link = fileops::checkPlayable(tree.filePath("link.kar"));
    ASSERT_TRUE(link.playable());
    // The caller gets the target's path, not the link's, so what is opened does not depend on the
    // link any more.
    EXPECT_EQ(link.resolvedPath, tree.filePath("song.kar"));

    // Each refusal says why.
    const QString ntfs = tree.filePath("ntfs.kar");
    EXPECT_EQ(fileops::playRefusal(fileops::checkPlayable(ntfs), ntfs),
              fileopsmsg::playExecutable(ntfs));
    const QString setup = tree.filePath("to-setup.exe.kar");
    // The message names the path that was asked for, here the link, and not setup.exe behind it.
    // The list of extensions is compared as a whole and in order, so a new format has to be added
    // here as well.
    EXPECT_EQ(
        fileops::playRefusal(fileops::checkPlayable(setup), setup),
        fileopsmsg::playNotASong(
            setup,
            QStringLiteral(".kar, .mid, .midi, .rmi, .mp3, .zip, .txt, .mp4, .mkv, .webm, .avi")));
    const QString gone = tree.filePath("gone.kar");
    EXPECT_EQ(fileops::playRefusal(fileops::checkPlayable(gone), gone),
              fileopsmsg::cannotOpenFile(gone));
}

// The other karaoke formats are handed on as songs too, each by its name and its bytes.
TEST(PlayRule, TheOtherKaraokeFormatsBothByNameAndContent)
{
    fixtures::FixtureTree tree;
    // Several rows come in pairs that only the content separates. clip.avi and wave.avi agree in
    // their first 8 bytes and differ in the type after them; song.txt has tag lines where
    // notes.txt has plain words. padded.mp3 starts with 100 zero bytes, so the first frame has to
    // be searched for. pair.cdg holds proper packets and is still refused, as .cdg is not among
    // the playable extensions.
    const struct {
        const char *name;
        QByteArray bytes;
        PlayVerdict verdict;
    } cases[] = {
        {"tagged.mp3", fixtures::taggedMp3({"T", "A", "", ""}), PlayVerdict::Playable},
        {"frames.MP3", fixtures::mpegFrames(), PlayVerdict::Playable},
        {"padded.mp3", QByteArray(100, '\0') + fixtures::mpegFrames(), PlayVerdict::Playable},
        {"pair.zip", fixtures::zipArchive({{"a.mp3", fixtures::mpegFrames()}}),
         PlayVerdict::Playable},
        {"song.txt", fixtures::ultraStarSong({"#TITLE:a", "#ARTIST:b"}), PlayVerdict::Playable},
        {"clip.mp4", fixtures::taggedMp4({"T", "A", "", ""}), PlayVerdict::Playable},
        {"clip.mkv", QByteArray("\x1A\x45\xDF\xA3\x01", 5), PlayVerdict::Playable},
        {"clip.webm", QByteArray("\x1A\x45\xDF\xA3\x01", 5), PlayVerdict::Playable},
        {"clip.avi", QByteArray("RIFF\x20\0\0\0AVI LIST", 16), PlayVerdict::Playable},
        // Under those names, what is none of them stays with us.
        {"script.mp3", "#!/bin/sh\nrm -rf ~\n", PlayVerdict::NotASong},
        {"setup.zip", "MZ\x90", PlayVerdict::NotASong},
        {"notes.txt", "just notes\n", PlayVerdict::NotASong},
        {"launcher.txt", "[Desktop Entry]\nExec=xterm\n", PlayVerdict::NotASong},
        {"page.mp4", "<html>", PlayVerdict::NotASong},
        {"wave.avi", QByteArray("RIFF\x20\0\0\0WAVEfmt ", 16), PlayVerdict::NotASong},
        {"pair.cdg", fixtures::cdgPackets(), PlayVerdict::NotASong},
    };
    for (const auto &c : cases) {
        // A file that could not be written would give Missing and hide the real cause, so the test
        // stops here instead.
        ASSERT_TRUE(tree.addFile(QLatin1String(c.name), c.bytes));
        EXPECT_EQ(fileops::checkPlayable(tree.filePath(QLatin1String(c.name))).verdict, c.verdict)
            << c.name;
    }
}

} // namespace
