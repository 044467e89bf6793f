#include "core/fileops/play_rule.h"

#include "core/text/file_names.h"
#include "fixtures/fixture_tree.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

using namespace songrove;
using fileops::PlayVerdict;

namespace {

TEST(PlayRule, OnlyPlainSongFilesGoToTheDesktop)
{
    fixtures::FixtureTree tree;
    const QByteArray midi("MThd\0\0\0\6\0\1\0\1\0\x60", 14);
    ASSERT_TRUE(tree.addFile("song.kar", midi));
    ASSERT_TRUE(tree.addFile("run.kar", midi));
    QFile::setPermissions(tree.filePath("run.kar"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOther);
    ASSERT_TRUE(tree.addFile("launcher.kar", "[Desktop Entry]\nType=Application\nExec=xterm\n"));
    ASSERT_TRUE(tree.addFile("hidden-launcher.kar",
                             "\xEF\xBB\xBF# made by hand\n\n  [Desktop Entry]\nExec=sh\n"));
    ASSERT_TRUE(tree.addFile("song.desktop", midi));
    ASSERT_TRUE(tree.addFile("text.kar", "# not a launcher\n[Song]\n"));
    ASSERT_TRUE(tree.addFolder("folder.kar"));
    ASSERT_TRUE(tree.addLink("link.kar", tree.filePath("song.kar")));
    ASSERT_TRUE(tree.addLink("link-to-run.kar", tree.filePath("run.kar")));
    ASSERT_TRUE(tree.addLink("dangling.kar", tree.filePath("gone.kar")));
    ASSERT_EQ(::mkfifo(filenames::toBytes(tree.filePath("pipe.kar")).constData(), 0600), 0);
    ASSERT_TRUE(tree.addFileRaw("\xcf\xe5\xf1\xed\xff.kar", midi));

    struct Case {
        QString name;
        PlayVerdict verdict;
    };
    const Case cases[] = {
        {"song.kar", PlayVerdict::Playable},
        {"text.kar", PlayVerdict::Playable},
        {filenames::fromBytes("\xcf\xe5\xf1\xed\xff.kar"), PlayVerdict::Playable},
        {"run.kar", PlayVerdict::Executable},
        {"link-to-run.kar", PlayVerdict::Executable},
        {"launcher.kar", PlayVerdict::Launcher},
        {"hidden-launcher.kar", PlayVerdict::Launcher},
        {"song.desktop", PlayVerdict::Launcher},
        {"folder.kar", PlayVerdict::NotAFile},
        {"pipe.kar", PlayVerdict::NotAFile}, // must not block
        {"dangling.kar", PlayVerdict::Missing},
        {"missing.kar", PlayVerdict::Missing},
        {"song.kar/x", PlayVerdict::Missing},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fileops::checkPlayable(tree.filePath(c.name)).verdict, c.verdict)
            << c.name.toStdString();

    // A link is opened as the file it was checked as.
    const auto link = fileops::checkPlayable(tree.filePath("link.kar"));
    ASSERT_TRUE(link.playable());
    EXPECT_EQ(link.resolvedPath, tree.filePath("song.kar"));
}

} // namespace
