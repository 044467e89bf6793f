// Every writer of a file the user names (or of the settings file) against every kind of
// target: what it writes, what it refuses, and that a refused or failed write leaves the
// old content whole. Cases that need permissions to bite run as an unprivileged user
// when the tests run as root.
#include "core/catalogue/catalogue.h"
#include "core/listfile/list_commands.h"
#include "core/office/docx_writer.h"
#include "core/office/sheet_model.h"
#include "core/office/xlsx_writer.h"
#include "core/settings/settings_file.h"
#include "core/text/read_file.h"
#include "core/textout/rich_text.h"
#include "core/textout/rtf.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace songrove;

namespace {

// The failure message of one write, empty on success.
using Write = std::function<QString(const QString &path)>;

// One way of writing a file, wrapped so that the same tests can run for all of them.
struct Writer {
    const char *name;
    Write write;
    // Tells new content from old: none of these beginnings matches kOld, and none is empty, so an
    // unreadable or empty file does not pass either.
    QByteArray start; // how a file it writes begins
};

// GoogleTest finds this function by its name and the type of its argument and uses it to print the
// parameter. Without it a failed test would show the raw bytes of the struct.
void PrintTo(const Writer &writer, std::ostream *os)
{
    *os << writer.name;
}

// Builds a catalogue whose file is longer than the 60 bytes that the size-limit test allows: one
// cell alone, "cell 1 of row 1 " four times, has 64 characters.
Catalogue twoRows()
{
    Catalogue catalogue;
    catalogue.setRowCount(2);
    for (int r = 1; r <= 2; ++r) {
        // Starts at 1 because column 0 holds the row number, which stays as the catalogue sets it.
        for (int c = 1; c < kColumnCount; ++c)
            catalogue.setCell(c, r, QStringLiteral("cell %1 of row %2 ").arg(c).arg(r).repeated(4));
    }
    return catalogue;
}

// The names are also keys: the tests compare with "settings file" to leave out the check of the
// message's wording. Renaming that entry would turn the check on for it.
const Writer kWriters[] = {
    {"list file",
     [](const QString &path) {
         // Each write gets a new catalogue, because a successful save changes the file name and
         // the modified flag in it.
         Catalogue catalogue = twoRows();
         const listfile::Outcome outcome = listfile::writeListFile(catalogue, path);
         return outcome.ok() ? QString() : outcome.failure.message;
     },
     "Songrove file.."},
    {"list file that turns UTF-8 at its last cell",
     [](const QString &path) {
         Catalogue catalogue = twoRows();
         // The note has no place in Windows-1251, and it stands in the last column of the last
         // row. The need for UTF-8 thus shows only after all the other cells, yet the file must
         // begin with the byte order mark.
         catalogue.setCell(kColumnCount - 1, 2, QStringLiteral("♫"));
         const listfile::Outcome outcome = listfile::writeListFile(catalogue, path);
         return outcome.ok() ? QString() : outcome.failure.message;
     },
     "\xEF\xBB\xBFSongrove file.."},
    {"settings file",
     [](const QString &path) {
         const auto failed = settingsfile::saveSettings(path, Settings{},
                                                        QDateTime::currentDateTime());
         return failed ? failed->text : QString();
     },
     "\xFA"},
    {"text window's save",
     [](const QString &path) {
         const textout::RichText text = textout::plainTextToRich(
             QStringLiteral("Karaoke files\n").repeated(20), textout::CharFormat{});
         const auto failed = textout::saveRtfFile(path, text, QStringLiteral("Sans"));
         return failed ? failed->message : QString();
     },
     "{\\rtf"},
    {"workbook export",
     [](const QString &path) {
         Sheet sheet;
         for (int r = 1; r <= 40; ++r)
             sheet.setValue(r, 1, QStringLiteral("row %1").arg(r));
         // Workbook and document are both ZIP packages, so both files are recognised by the ZIP
         // signature.
         const OfficeResult result = writeXlsx(sheet, path);
         return result.ok() ? QString() : result.message;
     },
     "PK\x03\x04"},
    {"document export",
     [](const QString &path) {
         const OfficeResult result = writeDocx(QStringLiteral("Karaoke files\n1    a.kar\n"), path);
         return result.ok() ? QString() : result.message;
     },
     "PK\x03\x04"},
};

// Its 50 bytes are fewer than the 60 allowed in the size-limit test, so the old content can still
// be written back under that limit.
const QByteArray kOld = "the old content, which must survive a failed write";

// A file that cannot be read gives the same empty result as an empty one; the checks compare with
// content that is not empty, so both fail.
QByteArray contentOf(const QString &path)
{
    QString reason;
    return readRegularFile(path, &reason).value_or(QByteArray());
}

// Sets the permissions in a separate step, because the mode given at creation would be cut by the
// umask. A failed ASSERT leaves only this helper, and the calling test goes on.
void put(const QString &path, const QByteArray &bytes, mode_t mode = 0644)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// With follow the mode of a link's target is returned, without it the mode of the link itself.
// Zero, for a missing file, matches none of the file types tested with the S_IS macros.
mode_t modeOf(const QString &path, bool follow = true)
{
    struct stat info;
    const QByteArray native = QFile::encodeName(path);
    if ((follow ? ::stat(native.constData(), &info) : ::lstat(native.constData(), &info)) != 0)
        return 0;
    return info.st_mode;
}

// Runs f with the permissions of an ordinary user, so that permission bits count.
template <typename F>
void asOrdinaryUser(F f)
{
    // Root may write whatever the permission bits say, so the refusals could not be seen. A user
    // who is not root needs no change and runs f directly.
    const bool root = ::geteuid() == 0;
    if (root) {
        // The group goes first, since the process may no longer change it once its effective user
        // is not root.
        ASSERT_EQ(::setegid(65534), 0);
        ASSERT_EQ(::seteuid(65534), 0);
    }
    f();
    if (root) {
        // The reverse order: the user must be root again before the group can be set back. This
        // works because only the effective IDs were changed.
        ASSERT_EQ(::seteuid(0), 0);
        ASSERT_EQ(::setegid(0), 0);
    }
}

class NamedWriters : public ::testing::TestWithParam<Writer>
{
protected:
    // QTemporaryDir makes a folder for its owner only. It is opened to all, so that the steps run
    // as an ordinary user can reach it and create files in it.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0777);
    }
    QString at(const QString &name) const { return m_dir.filePath(name); }
    QString write(const QString &path) const { return GetParam().write(path); }

    QTemporaryDir m_dir;
};

TEST_P(NamedWriters, RegularFilesAndLinksAreReplacedWhole)
{
    const Writer &writer = GetParam();
    const QString file = at(QStringLiteral("out"));
    // 0640 differs from the 0644 a new file gets under the usual umask, so a replacement that
    // forgets the old permissions is noticed.
    put(file, kOld, 0640);
    ASSERT_EQ(write(file), QString());
    EXPECT_TRUE(contentOf(file).startsWith(writer.start));
    EXPECT_EQ(modeOf(file) & 07777, 0640u) << "the old file's permissions stay";

    const QString link = at(QStringLiteral("link"));
    const QString named = at(QStringLiteral("named"));
    put(named, kOld);
    // A relative target counts from the folder of the link, not from the working directory, so a
    // writer has to resolve it from there.
    ASSERT_TRUE(QFile::link(QStringLiteral("named"), link)); // relative, as users make them
    ASSERT_EQ(write(link), QString());
    EXPECT_TRUE(S_ISLNK(modeOf(link, false))) << "the link stays a link";
    EXPECT_TRUE(contentOf(named).startsWith(writer.start));

    // A new file gets the permissions the umask leaves, and no temporary stays behind.
    const QString fresh = at(QStringLiteral("fresh"));
    // Fixes the umask for this write, so the result does not depend on the user's own: 0666
    // without 022 is 0644.
    const mode_t mask = ::umask(022);
    ASSERT_EQ(write(fresh), QString());
    ::umask(mask);
    EXPECT_EQ(modeOf(fresh) & 07777, 0644u);
    // Hidden entries are listed too, since a temporary file left behind may have a name that
    // starts with a dot.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"fresh", "link", "named", "out"}));
}

TEST_P(NamedWriters, FifosAndDevicesAreWrittenInto)
{
    const Writer &writer = GetParam();
    const QString fifo = at(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    QByteArray received;
    // Opening a FIFO blocks until the other end is opened as well, so reader and writer need a
    // thread each.
    std::thread reader([&] {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_CLOEXEC);
        char buffer[4096];
        // The loop ends when read returns 0, which happens once the last writer has closed the
        // FIFO.
        for (ssize_t got; fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0;)
            received.append(buffer, got);
        if (fd >= 0)
            ::close(fd);
    });
    const QString message = write(fifo);
    // Should the writer not have opened it, the reader still gets its end of file.
    const int release = ::open(QFile::encodeName(fifo).constData(),
                               O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    // A non-blocking open for writing fails when nobody reads, so a negative result just means
    // that the reader has finished already.
    if (release >= 0)
        ::close(release);
    // The buffer belongs to the reader until it ends; only after the join may it be looked at
    // here.
    reader.join();
    EXPECT_EQ(message, QString());
    EXPECT_TRUE(received.startsWith(writer.start)) << received.left(20).toHex().constData();
    EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));

    EXPECT_EQ(write(QStringLiteral("/dev/null")), QString());
    // A writer that puts a new file in place of the old one would, as root, turn the device into a
    // regular file.
    EXPECT_TRUE(S_ISCHR(modeOf(QStringLiteral("/dev/null"))));
    // Each write to this device fails as on a full disc, although opening it succeeds.
    const QString full = write(QStringLiteral("/dev/full"));
    EXPECT_FALSE(full.isEmpty());
    if (QString(writer.name) != "settings file") { // its message is its own fixed text
        EXPECT_TRUE(full.contains(QStringLiteral("No space left on device"))) << qPrintable(full);
    }
    EXPECT_TRUE(S_ISCHR(modeOf(QStringLiteral("/dev/full"))));
}

TEST_P(NamedWriters, RefusalsLeaveTheOldContent)
{
    const Writer &writer = GetParam();
    const bool ownMessage = QString(writer.name) == "settings file";
    // Expects a failure and, unless the writer has a wording of its own, the system's reason in
    // the message.
    const auto refused = [&](const QString &path, const QString &reason) {
        const QString message = write(path);
        EXPECT_FALSE(message.isEmpty()) << writer.name << " wrote " << qPrintable(path);
        if (!ownMessage) {
            EXPECT_TRUE(message.contains(reason)) << qPrintable(message);
        }
    };

    const QString folder = at(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    refused(folder, QStringLiteral("Is a directory"));
    EXPECT_TRUE(S_ISDIR(modeOf(folder)));

    // A file the user may not write.
    const QString readOnly = at(QStringLiteral("read-only"));
    put(readOnly, kOld, 0444);
    // The folder itself is open to all, so replacing the file by a rename would succeed here. The
    // refusal has to come from the permissions of the file.
    asOrdinaryUser([&] { refused(readOnly, QStringLiteral("Permission denied")); });
    EXPECT_EQ(contentOf(readOnly), kOld);

    // A folder that takes no new file: a new name is refused, a writable file in it is
    // written in place.
    const QString closed = at(QStringLiteral("closed"));
    ASSERT_TRUE(QDir().mkdir(closed));
    const QString inside = closed + QStringLiteral("/list");
    // The file is made before the folder is closed, since afterwards an ordinary user could not
    // create it.
    put(inside, kOld, 0666);
    ::chmod(QFile::encodeName(closed).constData(), 0555);
    asOrdinaryUser([&] {
        refused(closed + QStringLiteral("/new"), QStringLiteral("Permission denied"));
        EXPECT_EQ(write(inside), QString());
    });
    EXPECT_TRUE(contentOf(inside).startsWith(writer.start));
    // Neither the refused name nor a temporary file may have appeared in the folder.
    EXPECT_EQ(QDir(closed).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"list"});
    ::chmod(QFile::encodeName(closed).constData(), 0755);
}

// A full file system: a size limit makes every write past it fail, for the temporary file
// beside the target and for the in-place write alike.
TEST_P(NamedWriters, AFullFileSystemLeavesTheOldContent)
{
    const Writer &writer = GetParam();
    const QString file = at(QStringLiteral("out"));
    put(file, kOld);
    const QString closed = at(QStringLiteral("closed"));
    ASSERT_TRUE(QDir().mkdir(closed));
    const QString inside = closed + QStringLiteral("/out");
    put(inside, kOld, 0666);
    ::chmod(QFile::encodeName(closed).constData(), 0555);

    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the limit raises SIGXFSZ, which ends the process by default. When it is ignored, the
    // write returns the error "File too large" instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again later. The value must stay
    // below the size of the smallest file written here.
    small.rlim_cur = 60;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString message = write(file);
    QString inPlace;
    // The closed folder takes no temporary file, so this write has to go into the existing file
    // and must bring its content back after failing.
    asOrdinaryUser([&] { inPlace = write(inside); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and handler are restored before the first check, because the test report may itself be
    // written to a file.
    std::signal(SIGXFSZ, oldHandler);
    ::chmod(QFile::encodeName(closed).constData(), 0755);

    for (const QString &m : {message, inPlace}) {
        EXPECT_FALSE(m.isEmpty()) << writer.name;
        if (QString(writer.name) != "settings file") {
            EXPECT_TRUE(m.contains(QStringLiteral("File too large"))) << qPrintable(m);
        }
    }
    EXPECT_EQ(contentOf(file), kOld);
    EXPECT_EQ(contentOf(inside), kOld);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"closed", "out"}));
}

// The same on a real full disc, where the system allows a small file system to be mounted.
TEST_P(NamedWriters, ARealFullDiscGivesTheSystemsWords)
{
    const QString disc = at(QStringLiteral("disc"));
    ASSERT_TRUE(QDir().mkdir(disc));
    if (::mount("tmpfs", QFile::encodeName(disc).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    // Unmounts when the test body is left, also by a failed ASSERT, and so before the fixture
    // removes the temporary folder. MNT_DETACH lets this succeed even if something on the disc is
    // still in use.
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(disc)};
    const QString file = disc + QStringLiteral("/out");
    // The old file has to be there before the disc is filled; later there would be no room for it.
    put(file, kOld);
    QFile filler(disc + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'f');
    // The flush sends each block to the disc, because QFile would otherwise keep it in its buffer
    // and the missing space would show late.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    const QString message = write(file);
    EXPECT_EQ(contentOf(file), kOld);
    EXPECT_FALSE(message.isEmpty());
    if (QString(GetParam().name) != "settings file") {
        EXPECT_TRUE(message.contains(QStringLiteral("No space left on device")))
            << qPrintable(message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writers, NamedWriters, ::testing::ValuesIn(kWriters),
    [](const ::testing::TestParamInfo<Writer> &info) {
        // GoogleTest accepts only letters, digits and underscores in these names and wants each to
        // be unique. "text window's save" becomes "textwindowssave"; a new entry with another
        // special character needs one more removal.
        QString name = QString::fromLatin1(info.param.name);
        name.remove(QLatin1Char(' ')).remove(QLatin1Char('\'')).remove(QLatin1Char('-'));
        return name.toStdString();
    });

} // namespace
