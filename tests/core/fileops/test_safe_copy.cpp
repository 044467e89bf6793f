/*
 * Runs CopyBatch against real files in a temporary tree, each test once with the unnamed temporary
 * and once with the named one. Most tests go through the fixture's copy(), which takes one file
 * through add, finish and results; the batch test drives CopyBatch itself, to look into the target
 * folder between add and finish. Besides the status, the tests list the target folder, so a
 * leftover temporary fails them even when the status is right.
 */
#include "core/fileops/safe_copy.h"

#include "core/text/file_names.h"
#include "fixtures/fixture_tree.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFileInfo>

#include <dirent.h>
#include <sys/stat.h>

#include <set>

using namespace songrove;
using fileops::CopyStatus;
using fixtures::FixtureTree;
using songrove::testing::readBytes;

namespace {

// Every entry of a folder by its bytes ("." and ".." left out).
std::set<QByteArray> entries(const QString &folder)
{
    // readdir gives raw names, hidden ones included, so temporaries and names that do not decode
    // are seen. A folder that cannot be opened gives an empty set, the same as an empty folder.
    std::set<QByteArray> names;
    if (DIR *dir = ::opendir(filenames::toBytes(folder).constData())) {
        while (const dirent *e = ::readdir(dir)) {
            const QByteArray name(e->d_name);
            if (name != "." && name != "..")
                names.insert(name);
        }
        ::closedir(dir);
    }
    return names;
}

// Byte i is the low 8 bits of i * 31 + 7: 7, 38, 69, and at i = 9 the sum 286 becomes 30. As 31 is
// odd, the pattern repeats only after 256 bytes, so a smaller shift is noticed.
QByteArray songBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 31 + 7);
    return bytes;
}

// Both routes: the unnamed temporary, and the named one of file systems without it.
class SafeCopy : public ::testing::TestWithParam<bool>
{
protected:
    // A batch of one. finish() has to run before the result is read, as a copy gets its name only
    // then; the result is returned by value because the batch ends with this call.
    fileops::CopyResult copy(const QString &source, const QString &folder, const QString &name)
    {
        fileops::CopyBatch batch(folder, GetParam());
        batch.add(source, name);
        batch.finish();
        return batch.results().front();
    }
    FixtureTree tree;
};

INSTANTIATE_TEST_SUITE_P(Routes, SafeCopy, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "Unnamed" : "Named"; });

TEST_P(SafeCopy, CopiesBytesAndDateUnderTheNameComponent)
{
    const QByteArray bytes = songBytes(300000);
    ASSERT_TRUE(tree.addFile("src/song.kar", bytes));
    // A whole second long past: the time of the copying itself could not match it, and a file
    // system that drops fractions still keeps it.
    const QDateTime stamp(QDate(2003, 4, 5), QTime(6, 7, 8));
    ASSERT_TRUE(tree.setModified("src/song.kar", stamp));
    ASSERT_TRUE(tree.addFolder("to"));

    // A name cell that names a path elsewhere still lands in the target folder.
    const auto result = copy(tree.filePath("src/song.kar"), tree.filePath("to"), "../../song.kar");
    ASSERT_EQ(result.status, CopyStatus::Copied) << result.reason.toStdString();
    EXPECT_EQ(readBytes(tree.filePath("to/song.kar")), bytes);
    EXPECT_EQ(QFileInfo(tree.filePath("to/song.kar")).lastModified(), stamp);
    EXPECT_EQ(entries(tree.filePath("to")), std::set<QByteArray>{"song.kar"});
    EXPECT_EQ(entries(tree.path()), (std::set<QByteArray>{"src", "to"}));
}

TEST_P(SafeCopy, NeverReplacesWhatIsThere)
{
    ASSERT_TRUE(tree.addFile("src/song.kar", "new"));
    ASSERT_TRUE(tree.addFile("to/song.kar", "old"));
    // The link's target does not exist, so a check that follows links would call this name free.
    // The link itself still takes it.
    ASSERT_TRUE(tree.addLink("to/dangling.kar", "nowhere.kar"));
    ASSERT_TRUE(tree.addFile("src/dangling.kar", "new"));

    EXPECT_EQ(copy(tree.filePath("src/song.kar"), tree.filePath("to"), "song.kar").status,
              CopyStatus::TargetExists);
    EXPECT_EQ(readBytes(tree.filePath("to/song.kar")), "old");
    EXPECT_EQ(copy(tree.filePath("src/dangling.kar"), tree.filePath("to"), "dangling.kar").status,
              CopyStatus::TargetExists);
    EXPECT_EQ(QFileInfo(tree.filePath("to/dangling.kar")).symLinkTarget(),
              tree.filePath("to/nowhere.kar"));
    // A copy of a file onto itself is the same case.
    EXPECT_EQ(copy(tree.filePath("to/song.kar"), tree.filePath("to"), "song.kar").status,
              CopyStatus::TargetExists);
    EXPECT_EQ(readBytes(tree.filePath("to/song.kar")), "old");
    EXPECT_EQ(entries(tree.filePath("to")), (std::set<QByteArray>{"dangling.kar", "song.kar"}));
}

TEST_P(SafeCopy, FailureHalfWayLeavesNothing)
{
    ASSERT_TRUE(tree.addFile("src/song.kar", songBytes(256 * 1024)));
    ASSERT_TRUE(tree.addFolder("to"));
    fileops::CopyResult result;
    {
        // The limit is a quarter of the source's 256 KiB, so the copy starts and then fails. The
        // source is written before the limit begins, and the block ends it before the checks.
        const songrove::testing::FileSizeLimit full(64 * 1024);
        result = copy(tree.filePath("src/song.kar"), tree.filePath("to"), "song.kar");
    }
    EXPECT_EQ(result.status, CopyStatus::Failed);
    EXPECT_FALSE(result.reason.isEmpty());
    EXPECT_TRUE(entries(tree.filePath("to")).empty());
}

TEST_P(SafeCopy, SourceAndNameThatCannotBeCopied)
{
    ASSERT_TRUE(tree.addFolder("to"));
    ASSERT_TRUE(tree.addFolder("src/folder.kar"));
    ASSERT_TRUE(tree.addFile("src/song.kar", "x"));
    // Opening a FIFO for reading normally waits for a writer, and none comes here: a plain open of
    // this source would hang the test.
    ASSERT_EQ(::mkfifo(filenames::toBytes(tree.filePath("src/pipe.kar")).constData(), 0600), 0);
    const QString to = tree.filePath("to");

    struct Case {
        QString source;
        QString name;
        CopyStatus status;
    };
    // The second path goes through a file, which the system reports as ENOTDIR and not ENOENT;
    // both count as missing. A name is judged by what follows its last slash: nothing in "sub/",
    // and ".." in "sub/..".
    const Case cases[] = {
        {tree.filePath("src/missing.kar"), "missing.kar", CopyStatus::SourceMissing},
        {tree.filePath("src/song.kar/x"), "x", CopyStatus::SourceMissing},
        {tree.filePath("src/folder.kar"), "folder.kar", CopyStatus::NotAFile},
        {tree.filePath("src/pipe.kar"), "pipe.kar", CopyStatus::NotAFile}, // must not block
        {tree.filePath("src/song.kar"), "", CopyStatus::BadName},
        {tree.filePath("src/song.kar"), ".", CopyStatus::BadName},
        {tree.filePath("src/song.kar"), "..", CopyStatus::BadName},
        {tree.filePath("src/song.kar"), "sub/", CopyStatus::BadName},
        {tree.filePath("src/song.kar"), "sub/..", CopyStatus::BadName},
        // A NUL would cut the path short and copy song.kar, or name the copy "song.kar".
        {tree.filePath("src/song.kar") + QChar(u'\0') + "x", "x.kar", CopyStatus::BadName},
        {tree.filePath("src/song.kar"), QStringLiteral("song.kar") + QChar(u'\0') + "x",
         CopyStatus::BadName},
    };
    for (const Case &c : cases)
        EXPECT_EQ(copy(c.source, to, c.name).status, c.status) << c.name.toStdString();
    EXPECT_TRUE(entries(to).empty());

    const auto noFolder = copy(tree.filePath("src/song.kar"), tree.filePath("absent"), "song.kar");
    EXPECT_EQ(noFolder.status, CopyStatus::Failed);
    EXPECT_FALSE(noFolder.reason.isEmpty());
    // Cut at the NUL, this path would be the existing folder and the copy would succeed there.
    EXPECT_EQ(copy(tree.filePath("src/song.kar"), to + QChar(u'\0') + "x", "song.kar").status,
              CopyStatus::BadName);
    EXPECT_TRUE(entries(to).empty());
}

// Many files in one batch: each whole under its name, two of one name copied once, and
// nothing else left in the folder (no temporary).
TEST_P(SafeCopy, ABatchNamesEveryCopyOnceItIsOnTheDisc)
{
    ASSERT_TRUE(tree.addFolder("to"));
    fileops::CopyBatch batch(tree.filePath("to"), GetParam());
    std::set<QByteArray> expected;
    // Sizes run from 100 to 399 bytes, no two alike, so a copy under another file's name is found
    // out.
    for (int i = 0; i < 300; ++i) {
        const QString name = QStringLiteral("s%1.kar").arg(i);
        ASSERT_TRUE(tree.addFile("src/" + name, songBytes(100 + i)));
        batch.add(tree.filePath("src/" + name), name);
        expected.insert(name.toUtf8());
    }
    batch.add(tree.filePath("src/s1.kar"), "s1.kar");
    for (const QByteArray &name : entries(tree.filePath("to")))
        EXPECT_TRUE(name.startsWith(".songrove-copy-"))
            << "named before the flush: " << name.data();
    batch.finish();
    ASSERT_EQ(batch.results().size(), 301u);
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(batch.results()[size_t(i)].status, CopyStatus::Copied) << i;
        EXPECT_EQ(readBytes(tree.filePath(QStringLiteral("to/s%1.kar").arg(i))),
                  songBytes(100 + i));
    }
    // Index 300 is the second s1.kar: results keep the order of the add calls, and the first one
    // took the name.
    EXPECT_EQ(batch.results()[300].status, CopyStatus::TargetExists);
    EXPECT_EQ(entries(tree.filePath("to")), expected);
}

TEST_P(SafeCopy, NamesThatAreNotUtf8KeepTheirBytes)
{
    // 0xCF opens a two-byte UTF-8 sequence that 0xE5 cannot continue, so the name does not decode.
    // mid(4) below drops the "src/" in front.
    const QByteArray raw = "src/\xcf\xe5\xf1\xed\xff.kar"; // Windows-1251 bytes
    ASSERT_TRUE(tree.addFileRaw(raw, "song"));
    ASSERT_TRUE(tree.addFolder("to"));
    const QString name = filenames::fromBytes(raw.mid(4));
    ASSERT_EQ(copy(tree.path() + "/src/" + name, tree.filePath("to"), name).status,
              CopyStatus::Copied);
    EXPECT_EQ(entries(tree.filePath("to")), std::set<QByteArray>{raw.mid(4)});
}

} // namespace
