/*
 * Renames real files inside one temporary folder and checks that no other file is replaced. The
 * one-letter contents identify each file, so the tests can tell which one lies under a name.
 * EveryRoute puts the same steps through each Route, while the SafeRename tests cover refused
 * names, raw bytes and the way through a temporary name, which is called directly because a
 * case-sensitive file system does not need it.
 */
#include "core/fileops/safe_rename.h"
#include "core/text/file_names.h"

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace songrove;
using namespace songrove::fileops;
using detail::Route;
using songrove::testing::readBytes;
using songrove::testing::writeBytes;

namespace {

// A temporary folder as a location cell (ending with the separator), with the names it
// holds listed byte for byte.
struct Folder {
    // location is built from dir, so dir has to stay declared before it. The folder is deleted
    // with this object.
    QTemporaryDir dir;
    QString location = dir.path() + QLatin1Char('/');

    void put(const QString &name, const QByteArray &bytes) { writeBytes(location + name, bytes); }
    QByteArray bytesOf(const QString &name) const { return readBytes(location + name); }
    QStringList names() const
    {
        // Hidden shows a leftover temporary whose name starts with a dot. The sort puts capitals
        // first, so C.kar comes before b.kar in the lists expected below.
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
};

class EveryRoute : public ::testing::TestWithParam<Route>
{
};

TEST_P(EveryRoute, MovesTheFileAndNeverReplaces)
{
    Folder f;
    f.put(QStringLiteral("a.kar"), "A");
    f.put(QStringLiteral("b.kar"), "B");

    const RenameResult taken = detail::renameNoReplace(f.location, QStringLiteral("a.kar"),
                                                       QStringLiteral("b.kar"), GetParam());
    EXPECT_EQ(taken.status, RenameStatus::TargetExists);
    EXPECT_EQ(f.bytesOf(QStringLiteral("a.kar")), "A");
    EXPECT_EQ(f.bytesOf(QStringLiteral("b.kar")), "B");

    // The steps build on each other: the file holding "A" goes from a.kar to c.kar and then to
    // C.kar.
    EXPECT_TRUE(detail::renameNoReplace(f.location, QStringLiteral("a.kar"),
                                        QStringLiteral("c.kar"), GetParam())
                    .ok());
    EXPECT_EQ(f.names(), (QStringList{QStringLiteral("b.kar"), QStringLiteral("c.kar")}));
    EXPECT_EQ(f.bytesOf(QStringLiteral("c.kar")), "A");

    // Only the letter case changes: on this (case-sensitive) file system a plain rename.
    EXPECT_TRUE(detail::renameNoReplace(f.location, QStringLiteral("c.kar"),
                                        QStringLiteral("C.kar"), GetParam())
                    .ok());
    EXPECT_EQ(f.names(), (QStringList{QStringLiteral("C.kar"), QStringLiteral("b.kar")}));

    EXPECT_EQ(detail::renameNoReplace(f.location, QStringLiteral("gone.kar"),
                                      QStringLiteral("x.kar"), GetParam())
                  .status,
              RenameStatus::SourceMissing);
}

INSTANTIATE_TEST_SUITE_P(SafeRename, EveryRoute,
                         ::testing::Values(Route::Auto, Route::LinkUnlink, Route::CheckThenMove));

TEST(SafeRename, RefusesEveryNameThatIsNotOneComponent)
{
    Folder f;
    // With sub in place, sub/a.kar would be a move the system accepts, so only the check of the
    // name stops it.
    QDir(f.dir.path()).mkdir(QStringLiteral("sub"));
    f.put(QStringLiteral("a.kar"), "A");
    const QString withNul = QStringLiteral("x") + QChar(0) + QStringLiteral("y.kar");
    for (const QString &name :
         {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("sub/a.kar"),
          QStringLiteral("../a.kar"), QStringLiteral("/tmp/a.kar"), withNul}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(isOneComponent(name));
        EXPECT_EQ(renameNoReplace(f.location, QStringLiteral("a.kar"), name).status,
                  RenameStatus::BadName);
    }
    EXPECT_EQ(f.bytesOf(QStringLiteral("a.kar")), "A");
    EXPECT_TRUE(QDir(f.location + QStringLiteral("sub")).isEmpty());
}

TEST(SafeRename, SameNameAndSystemRefusalsKeepTheFile)
{
    Folder f;
    f.put(QStringLiteral("a.kar"), "A");
    // The name is taken, but by the file itself, which gives Unchanged and not TargetExists.
    EXPECT_EQ(renameNoReplace(f.location, QStringLiteral("a.kar"), QStringLiteral("a.kar")).status,
              RenameStatus::Unchanged);

    // This is one component, so the name check lets it through; 300 bytes is over the 255 that
    // common file systems allow, and the refusal comes from the system with a reason.
    const RenameResult tooLong = renameNoReplace(f.location, QStringLiteral("a.kar"),
                                                 QString(300, QLatin1Char('n')));
    EXPECT_EQ(tooLong.status, RenameStatus::Failed);
    EXPECT_FALSE(tooLong.reason.isEmpty());
    EXPECT_EQ(f.names(), QStringList{QStringLiteral("a.kar")});
}

TEST(SafeRename, KeepsBytesThatAreNotUtf8)
{
    Folder f;
    // In UTF-8 0xE9 needs two continuation bytes and a dot is none, so the name does not decode.
    // open() below takes it as bytes.
    const QByteArray latin1 = "caf\xe9.kar"; // a name written by an old Latin-1 system
    const QByteArray native = filenames::toBytes(f.location) + latin1;
    const int fd = ::open(native.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "A", 1), 1);
    ::close(fd);
    const QString stored = filenames::fromBytes(latin1);

    ASSERT_TRUE(renameNoReplace(f.location, stored, QStringLiteral("Песня.kar")).ok());
    EXPECT_EQ(f.bytesOf(QStringLiteral("Песня.kar")), "A");
    // The way back shows that stored still spells the same bytes: lstat looks for the path the
    // file was created under.
    ASSERT_TRUE(renameNoReplace(f.location, QStringLiteral("Песня.kar"), stored).ok());
    struct stat st;
    EXPECT_EQ(::lstat(native.constData(), &st), 0);
    // QTemporaryDir cannot remove a name that does not decode; the test removes its own.
    ::unlink(native.constData());
}

// The route of a case-only rename where the file system takes the new name for the old
// one: through a temporary name, and back to the old name when the last step fails.
TEST(SafeRename, ThroughATemporaryNameAndBackOnFailure)
{
    Folder f;
    f.put(QStringLiteral("song.kar"), "S");
    const QByteArray folder = filenames::toBytes(f.location);

    ASSERT_TRUE(
        detail::renameThroughTemporary(folder + "song.kar", folder + "Song.kar", Route::Auto).ok());
    EXPECT_EQ(f.names(), QStringList{QStringLiteral("Song.kar")});

    f.put(QStringLiteral("other.kar"), "O");
    // other.kar makes the last step fail once the file already has its temporary name. The status
    // is that step's, and Song.kar is back with its own bytes.
    const RenameResult blocked = detail::renameThroughTemporary(
        folder + "Song.kar", folder + "other.kar", Route::LinkUnlink);
    EXPECT_EQ(blocked.status, RenameStatus::TargetExists);
    EXPECT_EQ(f.names(), (QStringList{QStringLiteral("Song.kar"), QStringLiteral("other.kar")}));
    EXPECT_EQ(f.bytesOf(QStringLiteral("Song.kar")), "S");
    EXPECT_EQ(f.bytesOf(QStringLiteral("other.kar")), "O");
}

} // namespace
