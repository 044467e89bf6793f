/*
 * Checks how a folder tree is scanned into a catalogue. Each scanning test builds a temporary
 * tree, runs scanCollection or runNewScan on it and compares the stored rows, the way the scan
 * ended, the number of folders walked and the progress or message reported. Where the order of
 * rows depends on how the file system lists a folder, the tests sort, use a map or ask the file
 * system for its order. Some tests change state of the whole process, such as the current folder,
 * the limit of open files or the effective user, and put it back before they check results.
 */
#include "core/scan/collection_scan.h"

#include "core/text/file_names.h"
#include "fixtures/fixture_tree.h"
#include "fixtures/kar_builder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QTimeZone>

#include <QFile>

#include <cstring>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace songrove;
using namespace songrove::fixtures;

namespace {

// Column numbers start at 1 and the cells of a stored row at 0, hence the subtraction.
QString cellOf(const StoredRow &row, Column c)
{
    return row[size_t(col(c) - 1)];
}

// The (location, name) of every stored row, in order.
QStringList rowPaths(const Catalogue &catalogue)
{
    QStringList paths;
    for (int i = 0; i < catalogue.storedCount(); ++i) {
        // Stored rows are numbered from 1. The location ends in a slash, so joining it to the name
        // gives the full path.
        const StoredRow row = catalogue.storedRow(i + 1);
        paths << cellOf(row, Column::Location) + cellOf(row, Column::Name);
    }
    return paths;
}

// The subfolders of a folder in the order the file system lists them.
QStringList listedFolders(const QString &folder)
{
    QStringList names;
    // QDirIterator does not sort, which is what makes the listed order visible here. The filter
    // lets in folders whose names start with a dot but not "." and "..".
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        names << it.fileName();
    }
    return names;
}

// Other tests lean on these defaults: the deep tree needs 1,001 passes to fit under the pass
// limit, and the progress test works out its file count from 43.
TEST(CollectionScanTest, LimitsAreTheProgramsValues)
{
    EXPECT_EQ(kPassLimit, 17119);
    EXPECT_EQ(ScanOptions().effectiveDotDotLimit(), 4021);
    ScanOptions plenty;
    plenty.plentyOfFiles = true;
    EXPECT_EQ(plenty.effectiveDotDotLimit(), 55010);
    EXPECT_EQ(kProgressEvery, 43);
}

TEST(CollectionScanTest, CataloguesFilesWhoseNameHoldsKarOrKAR)
{
    FixtureTree tree;
    ASSERT_TRUE(tree.addFile("a.kar", plainKar("Song A", "Group A")));
    ASSERT_TRUE(tree.addFile("b.KAR", plainKar("Song B", "Group B")));
    ASSERT_TRUE(tree.addFile("c.Kar", plainKar("Song C", "Group C")));
    ASSERT_TRUE(tree.addFile("song.mid", plainKar("Song D", "Group D")));
    ASSERT_TRUE(tree.addFile("karaoke.txt", "plain text, no MIDI data here"));
    ASSERT_TRUE(tree.addFile(".hidden.kar", plainKar("Hidden", "Group H")));
    ASSERT_TRUE(tree.addFolder("folder.kar")); // a folder is never a karaoke file

    Catalogue catalogue;
    const ScanResult result = scanCollection(catalogue, tree.path());
    EXPECT_EQ(result.end, ScanEnd::Finished);
    EXPECT_FALSE(result.message);
    EXPECT_EQ(result.filesAdded, 4);
    // The two passes are the root and folder.kar, which is walked like any folder although it gets
    // no row.
    EXPECT_EQ(result.passes, 2);
    ASSERT_EQ(catalogue.storedCount(), 4);

    // The map sorts by name, so the checks do not depend on the order in which the folder is
    // listed.
    QMap<QString, StoredRow> byName;
    for (const StoredRow &row : catalogue.storedRows())
        byName.insert(cellOf(row, Column::Name), row);
    EXPECT_EQ(byName.keys(), (QList<QString>{".hidden.kar", "a.kar", "b.KAR", "karaoke.txt"}));
    EXPECT_EQ(cellOf(byName["a.kar"], Column::SongName), "Song A");
    EXPECT_EQ(cellOf(byName["b.KAR"], Column::Singer), "Group B");
    EXPECT_EQ(cellOf(byName["a.kar"], Column::Location), tree.path() + "/");
    EXPECT_EQ(cellOf(byName["a.kar"], Column::Size),
              QString::number(plainKar("Song A", "Group A").size()));
    // A file without MIDI data, and after a file with texts: empty descriptive columns.
    const StoredRow &text = byName["karaoke.txt"];
    for (Column c : {Column::SongName, Column::Singer, Column::MadeBy, Column::Comments})
        EXPECT_EQ(cellOf(text, c), QString());
    // The text written to karaoke.txt above is 29 bytes long.
    EXPECT_EQ(cellOf(text, Column::Size), "29");
}

TEST(CollectionScanTest, WalksBreadthFirst)
{
    // A (x.kar) with B and C; B holds D. Same file names in several folders.
    FixtureTree tree;
    ASSERT_TRUE(tree.addFile("A/x.kar", plainKar("In A", "Group")));
    ASSERT_TRUE(tree.addFile("A/B/x.kar", plainKar("In B", "Group")));
    ASSERT_TRUE(tree.addFile("A/B/D/x.kar", plainKar("In D", "Group")));
    ASSERT_TRUE(tree.addFile("A/C/x.kar", plainKar("In C", "Group")));
    ASSERT_TRUE(tree.addFile("A/C/y.kar", plainKar("Also in C", "Group")));

    Catalogue catalogue;
    const QString a = tree.filePath("A");
    const ScanResult result = scanCollection(catalogue, a);
    // One pass for each folder: A, B, C and D.
    EXPECT_EQ(result.passes, 4);

    QStringList locations;
    for (const StoredRow &row : catalogue.storedRows())
        locations << cellOf(row, Column::Location);
    QStringList expected = {a + "/"};
    // Whether B or C comes first is up to the file system, so the expected order is built from its
    // own listing. Listed as B, C, the rows are A, B, C, C, D; a depth-first walk would put D
    // before C.
    for (const QString &sub : listedFolders(a)) {
        expected << a + "/" + sub + "/";
        // C holds two karaoke files, so its location appears twice in a row.
        if (sub == "C")
            expected << a + "/C/";
    }
    expected << a + "/B/D/";
    EXPECT_EQ(locations, expected);
}

TEST(CollectionScanTest, FolderGivenWithTrailingSeparatorOrRelative)
{
    FixtureTree tree;
    ASSERT_TRUE(tree.addFile("sub/x.kar", plainKar("Song", "Group")));
    Catalogue catalogue;
    // The slash at the end must not be doubled in the stored location.
    scanCollection(catalogue, tree.path() + "/sub/");
    EXPECT_EQ(rowPaths(catalogue), QStringList{tree.path() + "/sub/x.kar"});

    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tree.path()));
    // The path is resolved against the current folder and its ".." is folded away, giving the same
    // row as before. The catalogue is used again, so this also shows that a scan replaces the rows
    // and does not append to them.
    scanCollection(catalogue, "sub/../sub");
    // The current folder belongs to the whole process, so it is put back before the check.
    QDir::setCurrent(before);
    EXPECT_EQ(rowPaths(catalogue), QStringList{tree.path() + "/sub/x.kar"});
}

// The bytes FF, FE and a lone E9 are not valid UTF-8, so an ordinary conversion to QString would
// lose them. The names have to survive the way into the catalogue and back through
// filenames::toBytes byte for byte. The file also matches by "kar" in the middle of its name,
// before ".mid".
TEST(CollectionScanTest, NamesThatAreNotUtf8RoundTrip)
{
    FixtureTree tree;
    const QByteArray folder = "d\xFF\xFE";
    const QByteArray name = "caf\xE9 kar.mid";
    ASSERT_TRUE(tree.addFileRaw(folder + "/" + name, plainKar("Song", "Group")));

    Catalogue catalogue;
    scanCollection(catalogue, tree.path());
    ASSERT_EQ(catalogue.storedCount(), 1);
    const StoredRow row = catalogue.storedRow(1);
    EXPECT_EQ(filenames::toBytes(cellOf(row, Column::Name)), name);
    EXPECT_EQ(filenames::toBytes(cellOf(row, Column::Location)),
              filenames::toBytes(tree.path()) + "/" + folder + "/");
    struct stat st;
    // The final proof is that the two cells, joined and turned back into bytes, name a file the
    // system can find.
    EXPECT_EQ(stat(filenames::toBytes(cellOf(row, Column::Location) + cellOf(row, Column::Name))
                       .constData(),
                   &st),
              0);
}

TEST(CollectionScanTest, DotDotCounterStopsTheWalk)
{
    // Entries whose path holds "/.." are counted, not catalogued; after a pass that leaves
    // the count above the limit the walk ends without a message.
    FixtureTree tree;
    for (const char *name : {"..one.kar", "..two.kar", "..three.kar"})
        ASSERT_TRUE(tree.addFile(name, plainKar("Dots", "Group")));
    ASSERT_TRUE(tree.addFile("sub/next.kar", plainKar("Next", "Group")));

    ScanOptions options;
    // The root holds three such names, and 3 is above 2, so the walk ends after the first pass and
    // sub is not reached.
    options.dotDotLimit = 2;
    Catalogue catalogue;
    ScanResult result = scanCollection(catalogue, tree.path(), options);
    EXPECT_EQ(result.end, ScanEnd::DotDotLimit);
    EXPECT_FALSE(result.message);
    EXPECT_EQ(result.passes, 1);
    EXPECT_EQ(catalogue.storedCount(), 0);

    // With the limit equal to the count the walk goes on: only a count above it stops. The three
    // dotted files still get no row.
    options.dotDotLimit = 3;
    result = scanCollection(catalogue, tree.path(), options);
    EXPECT_EQ(result.end, ScanEnd::Finished);
    EXPECT_EQ(rowPaths(catalogue), QStringList{tree.path() + "/sub/next.kar"});
}

TEST(CollectionScanTest, TooManyFoldersKeepsTheRowsSoFar)
{
    FixtureTree tree;
    ASSERT_TRUE(tree.addFile("r.kar", plainKar("Root", "Group")));
    ASSERT_TRUE(tree.addFile("a/a.kar", plainKar("A", "Group")));
    ASSERT_TRUE(tree.addFile("a/b/b.kar", plainKar("B", "Group")));
    ASSERT_TRUE(tree.addFile("a/b/c/c.kar", plainKar("C", "Group")));

    ScanOptions options;
    // The four are the root, a, a/b and a/b/c.
    options.passLimit = 4; // four folders: exactly the limit is fine
    Catalogue catalogue;
    EXPECT_EQ(scanCollection(catalogue, tree.path(), options).end, ScanEnd::Finished);
    EXPECT_EQ(catalogue.storedCount(), 4);

    options.passLimit = 2;
    const ScanResult result = scanCollection(catalogue, tree.path(), options);
    EXPECT_TRUE(result.tooMany());
    // The third pass is the one that breaks the limit of 2, yet its folder is still catalogued.
    // The rows of the root, a and a/b therefore stay, and only c.kar is missing.
    EXPECT_EQ(result.passes, 3);
    EXPECT_EQ(result.filesAdded, 3);
    EXPECT_EQ(rowPaths(catalogue),
              (QStringList{tree.path() + "/r.kar", tree.path() + "/a/a.kar",
                           tree.path() + "/a/b/b.kar"}));
    ASSERT_TRUE(result.message);
    EXPECT_EQ(result.message->kind, scanmsg::Kind::Box);
    // The text is compared character for character, line break characters included, so a reworded
    // message has to be changed here too.
    EXPECT_EQ(result.message->text,
              "Error!\n\rThere are large amount of files in this folder. Decrese it, please. "
              "Read about it in Help.");
}

TEST(CollectionScanTest, UnreadableFileStopsTheWalkAndKeepsRows)
{
    FixtureTree tree;
    ASSERT_TRUE(tree.addFile("first.kar", plainKar("First", "Group")));
    // The link matches by name but leads nowhere, so opening it fails. It lies in the second
    // folder walked: first.kar already has its row by then, and the folder below it is not
    // reached.
    ASSERT_TRUE(tree.addLink("sub/broken.kar", "/nonexistent/target.kar"));
    ASSERT_TRUE(tree.addFile("sub/deeper/never.kar", plainKar("Never", "Group")));

    ScanOptions options;
    options.supportAddress = "help@example.org";
    Catalogue catalogue;
    const ScanResult result = scanCollection(catalogue, tree.path(), options);
    EXPECT_EQ(result.end, ScanEnd::ReadError);
    ASSERT_TRUE(result.message);
    EXPECT_EQ(result.message->kind, scanmsg::Kind::Label);
    EXPECT_EQ(result.message->text, "Error!!!! Please write to help@example.org");
    EXPECT_EQ(result.failedPath, tree.path() + "/sub/broken.kar");
    // Only the presence of a system error is checked here; its wording comes from the system.
    EXPECT_FALSE(result.systemError.isEmpty());
    EXPECT_EQ(rowPaths(catalogue), QStringList{tree.path() + "/first.kar"});
}

// Files read are closed a run at a time. Near its limit of open files, the walk closes the
// ones it holds when an open finds no descriptor left, and still catalogues every file.
TEST(CollectionScanTest, FewFreeDescriptorsStillCatalogueEveryFile)
{
    FixtureTree tree;
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(tree.addFile(QStringLiteral("song %1.kar").arg(i), plainKar("Song", "Group")));
    // A limit that leaves five descriptors free: the folder and a few files.
    std::set<int> used;
    for (const QString &fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files))
        used.insert(fd.toInt());
    int limit = 0;
    // Counts up from 0 until five unused numbers have been passed. With 0, 1 and 2 in use, the
    // free ones are 3 to 7 and the loop ends with limit at 8. That is the right value for
    // RLIMIT_NOFILE, which is one more than the highest descriptor allowed.
    for (int free = 0; free < 5; ++limit)
        free += used.count(limit) == 0;
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit low = old;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again without special rights.
    low.rlim_cur = rlim_t(limit);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    Catalogue catalogue;
    const ScanResult result = scanCollection(catalogue, tree.path());
    // The limit holds for the whole process, so it is restored right after the scan, before any
    // check can fail.
    setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_EQ(result.end, ScanEnd::Finished) << result.systemError.toStdString();
    // There are eight times as many files as free descriptors, so a full count shows that no file
    // was skipped when an open failed for want of one.
    EXPECT_EQ(result.filesAdded, 40);
}

// The opens and reads that go to the system in batches give what one call each gives: the
// same rows in the same order, the same progress and the same end, also when a file fails
// to open in the middle of a batch.
TEST(CollectionScanTest, BatchedReadsGiveWhatOneCallEachGives)
{
    const QByteArray song = plainKar("Song", "Group", "Maker", "Comments");
    for (const bool broken : {false, true}) {
        FixtureTree tree;
        // More files than two batches take, among other entries; texts past the first block,
        // files shorter than it and empty ones.
        for (int i = 0; i < 150; ++i) {
            // Every fifth file is a .txt without "kar" in its name, so entries that get no row are
            // mixed in among those that do: 30 of the 150.
            const QString name = QString(i % 5 == 0 ? "f%1.txt" : "song %1.kar").arg(i);
            // Every seventh file is empty. The others grow by 97 bytes per number and wrap at
            // 12,000: file 123 gets 11,931 extra bytes and file 124 only 28, so long and short
            // files stand side by side.
            const QByteArray bytes = i % 7 == 0 ? QByteArray()
                                                : song + QByteArray((i * 97) % 12000, char(i));
            ASSERT_TRUE(tree.addFile(name, bytes));
            if (i % 3 == 0) {
                ASSERT_TRUE(tree.addFile(QStringLiteral("sub/%1").arg(name), bytes));
            }
        }
        // A folder that lists other files after its one karaoke file, and a folder walked
        // after it where the rows made by each progress step tell how far the count is.
        ASSERT_TRUE(tree.addFile("tail/only.kar", song));
        // With only.kar the folder has 45 files, more than the 43 between two progress steps, so
        // at least one step falls inside it.
        for (int i = 0; i < 44; ++i)
            ASSERT_TRUE(tree.addFile(QStringLiteral("tail/t%1.txt").arg(i), {}));
        for (int i = 0; i < 100; ++i) {
            ASSERT_TRUE(tree.addFile(
                QString(i % 2 ? "tail/last/%1.kar" : "tail/last/%1.txt").arg(i), song));
        }
        // These entries each take a path of their own through the scan: a name counted by the
        // dot-dot rule, a link to a readable file, and a pipe, which would block a plain open for
        // reading because nothing writes to it.
        ASSERT_TRUE(tree.addFile("..dots.kar", song));
        ASSERT_TRUE(tree.addLink("linked.kar", tree.filePath("song 1.kar")));
        ASSERT_EQ(mkfifo(filenames::toBytes(tree.filePath("pipe.kar")).constData(), 0644), 0);
        if (broken) {
            // The link sits in the root, so this run stops within the first pass, wherever the
            // listing happens to place it. Both ways of reading must then agree on the rows made
            // before it and on the path that failed.
            ASSERT_TRUE(tree.addLink("broken.kar", "/nonexistent/target.kar"));
        }

        struct Scan {
            Catalogue catalogue;
            ScanResult result;
            QList<int> positions;
        };
        std::array<Scan, 2> scans;
        for (const bool batched : {true, false}) {
            // Slot 0 holds the batched scan and slot 1 the one with single calls. Both walk the
            // same unchanged tree, so any difference comes from the way of reading.
            Scan &scan = scans[batched ? 0 : 1];
            ScanOptions options;
            options.batchedReads = batched;
            options.timeZone = QTimeZone::utc();
            // Each position with the rows made by then.
            scan.result = scanCollection(scan.catalogue, tree.path(), options, [&](int p) {
                scan.positions << p << scan.catalogue.storedCount();
            });
        }
        const Scan &batched = scans[0];
        const Scan &single = scans[1];
        SCOPED_TRACE(broken ? "a link to nothing" : "every file readable");
        EXPECT_EQ(batched.result.end, broken ? ScanEnd::ReadError : ScanEnd::Finished);
        EXPECT_EQ(batched.result.end, single.result.end);
        EXPECT_EQ(batched.result.filesAdded, single.result.filesAdded);
        EXPECT_EQ(batched.result.passes, single.result.passes);
        EXPECT_EQ(batched.result.progressPosition, single.result.progressPosition);
        EXPECT_EQ(batched.result.failedPath, single.result.failedPath);
        EXPECT_EQ(batched.result.systemError, single.result.systemError);
        EXPECT_EQ(batched.positions, single.positions);
        EXPECT_TRUE(batched.catalogue.storedRows() == single.catalogue.storedRows());
        // Guards against two scans that agree because both found little. With every file readable,
        // 213 names match: 120 and the link and pipe in the root, 40 in sub, 1 in tail and 50 in
        // tail/last. With the broken link only the rows listed before it count, so the bound is
        // merely more than none.
        EXPECT_GT(batched.result.filesAdded, broken ? 0 : 150);
    }
}

TEST(CollectionScanTest, FoldersThatCannotBeReadAreReported)
{
    FixtureTree tree;
    ASSERT_TRUE(tree.addFile("a.kar", plainKar("A", "Group")));
    ASSERT_TRUE(tree.addFile("closed/hidden.kar", plainKar("Hidden", "Group")));
    ASSERT_TRUE(tree.addFile("open/c.kar", plainKar("C", "Group")));
    // The root gets mode 0755 because the scan may run as another user, who has to be able to
    // enter it. Mode 0 on the closed folder keeps even its owner from listing it.
    const QByteArray closed = QFile::encodeName(tree.filePath("closed"));
    ::chmod(QFile::encodeName(tree.path()).constData(), 0755);
    ::chmod(closed.constData(), 0);

    // Permission bits bind an ordinary user only; as root the scan runs as one.
    const bool root = ::geteuid() == 0;
    if (root) {
        // The group has to change first: once the effective user is no longer root, the process
        // may not switch to another group.
        ASSERT_EQ(::setegid(65534), 0);
        ASSERT_EQ(::seteuid(65534), 0);
    }
    Catalogue catalogue;
    const ScanResult result = scanCollection(catalogue, tree.path());
    // Going back runs in the opposite order, user before group, since changing the group needs
    // root's rights again. The folder's mode is restored as well before any result is checked.
    if (root) {
        ASSERT_EQ(::seteuid(0), 0);
        ASSERT_EQ(::setegid(0), 0);
    }
    ::chmod(closed.constData(), 0755);

    // A folder that cannot be listed is only noted and the walk continues, unlike a file that
    // cannot be opened, which ends it.
    EXPECT_EQ(result.end, ScanEnd::Finished);
    EXPECT_FALSE(result.message);
    EXPECT_EQ(rowPaths(catalogue),
              (QStringList{tree.path() + "/a.kar", tree.path() + "/open/c.kar"}));
    ASSERT_EQ(result.unreadFolders.size(), 1u);
    EXPECT_EQ(result.unreadFolders[0].path, tree.filePath("closed"));
    EXPECT_EQ(result.unreadFolders[0].systemError, "Permission denied");
}

// Removes a tree deeper than any path the system takes, through folder handles.
void removeDeepTree(int parent, const char *name)
{
    // Each step opens a single name relative to its parent's handle, so the length of the whole
    // path never matters. O_NOFOLLOW refuses links, which keeps the removal inside the tree.
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) {
        // fdopendir takes over the descriptor, so closedir closes it too. Until then fd remains
        // valid as the parent for the calls in the loop.
        if (DIR *dir = ::fdopendir(fd)) {
            while (const dirent *entry = ::readdir(dir)) {
                // Following these two would lead back into the same folder or up out of it.
                if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                    continue;
                if (entry->d_type == DT_DIR)
                    removeDeepTree(fd, entry->d_name);
                else
                    ::unlinkat(fd, entry->d_name, 0);
            }
            ::closedir(dir);
        }
    }
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

TEST(CollectionScanTest, TreesDeeperThanThePathLengthAreWalkedToTheBottom)
{
    // 1,000 levels of "level.NNN": the deepest paths are about 10,000 characters, far
    // beyond the 4,096 the system takes; a karaoke file every hundred levels.
    FixtureTree tree;
    const int top = ::open(QFile::encodeName(tree.path()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(top, 0);
    // The loop closes its handle at every level, so it works on a duplicate; top itself is still
    // needed to remove the tree at the end.
    int at = ::dup(top);
    QString path = tree.path();
    QStringList expected;
    for (int level = 1; level <= 1000; ++level) {
        // Numbers are padded to three digits, as in "level.001", the name the removal below starts
        // from. The last one, "level.1000", is simply one character longer.
        const QByteArray name = "level." + QByteArray::number(level).rightJustified(3, '0');
        ASSERT_EQ(::mkdirat(at, name.constData(), 0755), 0);
        // The next folder is opened through its parent before the parent's handle is closed, so
        // only one level is held at a time.
        const int next = ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(at);
        ASSERT_GE(next, 0);
        at = next;
        path += "/" + QString::fromLatin1(name);
        if (level % 100 == 0) {
            const QByteArray file = "song" + QByteArray::number(level) + ".kar";
            const int fd = ::openat(at, file.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            const QByteArray bytes = plainKar("Deep", "Group");
            ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
            ::close(fd);
            expected << path + "/" + QString::fromLatin1(file);
        }
    }
    ::close(at);

    Catalogue catalogue;
    const ScanResult result = scanCollection(catalogue, tree.path());
    // Removal goes through handles for the same reason as the building: the full paths are too
    // long to pass to the system.
    removeDeepTree(top, "level.001");
    ::close(top);

    EXPECT_EQ(result.end, ScanEnd::Finished);
    // The 1,000 levels and the root.
    EXPECT_EQ(result.passes, 1001);
    EXPECT_TRUE(result.unreadFolders.empty());
    // Each folder has at most one subfolder, so the walk has only one possible order and the ten
    // files can be compared as a plain list, from the top down.
    EXPECT_EQ(rowPaths(catalogue), expected);
    // The title in the last row shows that the file at the bottom was opened and read, not merely
    // listed.
    EXPECT_EQ(cellOf(catalogue.storedRow(catalogue.storeRowCount()), Column::SongName), "Deep");
}

TEST(CollectionScanTest, MissingFolderLeavesTheCatalogue)
{
    FixtureTree tree;
    ASSERT_TRUE(tree.addFile("file.kar", plainKar("Song", "Group")));
    Catalogue catalogue;
    scanCollection(catalogue, tree.path());
    ASSERT_EQ(catalogue.storedCount(), 1);
    // Cleared so that the check at the end can tell that the failed scans set it again.
    catalogue.modified = false;

    // Three ways of not being a folder: a path to nothing, a path to a file and an empty path.
    // Each has to end with an error message and leave the one row alone.
    for (const QString &folder : {tree.filePath("missing"), tree.filePath("file.kar"), QString()}) {
        const ScanResult result = scanCollection(catalogue, folder);
        EXPECT_EQ(result.end, ScanEnd::MissingFolder) << folder.toStdString();
        ASSERT_TRUE(result.message);
        EXPECT_EQ(result.message->kind, scanmsg::Kind::Error);
        EXPECT_EQ(catalogue.storedCount(), 1);
    }
    // The flag is set even though the rows have not changed.
    EXPECT_TRUE(catalogue.modified);
}

TEST(CollectionScanTest, ReplacesTheCatalogue)
{
    FixtureTree tree;
    ASSERT_TRUE(tree.addFile("one.kar", plainKar("One", "Group")));
    Catalogue catalogue;
    // Gives the catalogue rows, a mark and a list file name from earlier use, so the checks below
    // show that the scan clears each of them.
    catalogue.setRowCount(3);
    catalogue.ToggleMark(2);
    catalogue.StoreTable();
    catalogue.listFileName = QStringLiteral("/tmp/old.sgl");
    catalogue.modified = false;

    const ScanResult result = scanCollection(catalogue, tree.path());
    EXPECT_EQ(result.filesAdded, 1);
    EXPECT_TRUE(catalogue.modified);
    EXPECT_TRUE(catalogue.mainStore);
    EXPECT_FALSE(catalogue.listFileName);
    EXPECT_TRUE((catalogue.markStoreSize() == 0));
    // The scan's rows are in the store; the refresh brings them into the table that rowCount and
    // cell read.
    catalogue.RefreshTable();
    ASSERT_EQ(catalogue.rowCount(), 1);
    EXPECT_EQ(catalogue.cell(Column::Number, 1), "1");
    EXPECT_EQ(catalogue.cell(Column::SongName, 1), "One");
}

// The New scan step: a walk that found nothing empties the table shown, not only the
// stores; the marks go; a missing folder keeps the rows and their marks.
TEST(CollectionScanTest, NewScanStepLeavesTheTableAsTheActivationShowsIt)
{
    FixtureTree tree;
    ASSERT_TRUE(tree.addFile("one.kar", plainKar("One", "Group")));
    ASSERT_TRUE(tree.addFolder("empty"));
    Catalogue catalogue;
    runNewScan(catalogue, tree.path(), ScanOptions{});
    catalogue.RefreshTable();
    // The mark is stored with the table, so the next step can show that it outlives a scan of a
    // missing folder. It appears as the "V" in the number cell.
    catalogue.ToggleMark(1);
    catalogue.StoreTable();

    runNewScan(catalogue, tree.filePath("missing"), ScanOptions{});
    EXPECT_EQ(catalogue.rowCount(), 1);
    EXPECT_EQ(catalogue.cell(Column::Number, 1), "V 1");
    EXPECT_FALSE((catalogue.markStoreSize() == 0));

    // Both flags are cleared first, so finding them set afterwards is the doing of a scan that
    // added nothing.
    catalogue.modified = catalogue.mainStore = false;
    const ScanResult result = runNewScan(catalogue, tree.filePath("empty"), ScanOptions{});
    EXPECT_EQ(result.filesAdded, 0);
    // No refresh is called here: runNewScan has to empty the shown table itself.
    EXPECT_EQ(catalogue.rowCount(), 0);
    EXPECT_TRUE((catalogue.markStoreSize() == 0));
    EXPECT_TRUE(catalogue.modified);
    EXPECT_TRUE(catalogue.mainStore);
}

TEST(CollectionScanTest, DateAndTimeFromTheLocale)
{
    FixtureTree tree;
    ASSERT_TRUE(tree.addFile("dated.kar", plainKar("Song", "Group")));
    // The time is set and read in UTC, so the result does not depend on the machine. In a zone
    // three hours ahead, the same moment would read 02:05:01 on 1 December.
    ASSERT_TRUE(tree.setModified(
        "dated.kar", QDateTime(QDate(2021, 11, 30), QTime(23, 5, 1), QTimeZone::utc())));
    ScanOptions options;
    options.locale = QLocale(QLocale::Russian, QLocale::Russia);
    options.timeZone = QTimeZone::utc();
    Catalogue catalogue;
    scanCollection(catalogue, tree.path(), options);
    ASSERT_EQ(catalogue.storedCount(), 1);
    EXPECT_EQ(cellOf(catalogue.storedRow(1), Column::Date), "30.11.2021");
    EXPECT_EQ(cellOf(catalogue.storedRow(1), Column::Time), "23:05:01");
}

TEST(CollectionScanTest, ProgressEvery43FileEntries)
{
    // 43 * 21 + 5 file entries, some in a subfolder: the bar fills and starts again.
    FixtureTree tree;
    // The 908 files give 21 full steps, and the 5 left over give none. They are split evenly, 454
    // to each folder, which is only 10 full steps apiece, so 21 steps come out only if the count
    // carries on from one folder to the next.
    const int files = 43 * 21 + 5;
    for (int i = 0; i < files; ++i)
        ASSERT_TRUE(tree.addFile(QString(i % 2 ? "sub/f%1.txt" : "f%1.txt").arg(i), {}));
    QList<int> positions;
    Catalogue catalogue;
    const ScanResult result = scanCollection(catalogue, tree.path(), {},
                                             [&](int p) { positions << p; });
    QList<int> expected;
    // Each step moves the bar by 5, so step 20 reaches 100 and step 21 starts again at 5.
    for (int i = 1; i <= 20; ++i)
        expected << 5 * i;
    expected << 5;
    EXPECT_EQ(positions, expected);
    EXPECT_EQ(result.progressPosition, 5);
    // No name holds "kar", so nothing is stored: progress counts the files met, not the rows made.
    EXPECT_EQ(catalogue.storedCount(), 0);
}

TEST(CollectionScanTest, LinkedFoldersOnceAndSpecialFilesWithoutBlocking)
{
    FixtureTree outside;
    ASSERT_TRUE(outside.addFile("linked.kar", plainKar("Linked", "Group")));
    FixtureTree tree;
    ASSERT_TRUE(tree.addFile("own.kar", plainKar("Own", "Group")));
    ASSERT_TRUE(tree.addLink("loop", tree.path()));         // back to the root
    ASSERT_TRUE(tree.addLink("elsewhere", outside.path())); // a linked folder is walked
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test. The pipe still gets its row by name.
    ASSERT_EQ(mkfifo(filenames::toBytes(tree.filePath("pipe.kar")).constData(), 0644), 0);

    Catalogue catalogue;
    const ScanResult result = scanCollection(catalogue, tree.path());
    EXPECT_EQ(result.end, ScanEnd::Finished);
    QStringList names;
    for (const StoredRow &row : catalogue.storedRows())
        names << cellOf(row, Column::Name);
    // Sorted because the order within the root is up to the file system. A second visit through
    // the loop link would show as repeated names.
    names.sort();
    EXPECT_EQ(names, (QStringList{"linked.kar", "own.kar", "pipe.kar"}));
}

} // namespace
