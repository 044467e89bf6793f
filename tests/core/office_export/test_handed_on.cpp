// The folder of the files handed to the desktop's applications: names that never replace a
// file, the removal of old files, and the new workbooks and documents that land there.
#include "core/office/handed_on.h"
#include "core/office/office_commands.h"
#include "office_test_support.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace songrove;
using namespace songrove::office;
using namespace songrove::testing;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Sets the file's last change to `seconds` since the epoch.
void setChanged(const QString &path, qint64 seconds)
{
    const struct timespec times[2] = {{static_cast<time_t>(seconds), 0},
                                      {static_cast<time_t>(seconds), 0}};
    ASSERT_EQ(
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

QStringList entriesOf(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                               | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// Points the user's cache and temporary folders at a test's folder while it lives.
class PrivateHome
{
public:
    PrivateHome() : m_cache(qgetenv("XDG_CACHE_HOME")), m_temp(qgetenv("TMPDIR"))
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("cache"));
        QDir(m_dir.path()).mkpath(QStringLiteral("tmp"));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache()));
        qputenv("TMPDIR", QFile::encodeName(temp()));
    }
    ~PrivateHome()
    {
        qputenv("XDG_CACHE_HOME", m_cache);
        qputenv("TMPDIR", m_temp);
    }
    QString cache() const { return m_dir.filePath(QStringLiteral("cache")); }
    QString temp() const { return m_dir.filePath(QStringLiteral("tmp")); }

private:
    QTemporaryDir m_dir;
    QByteArray m_cache;
    QByteArray m_temp;
};

// A text whose document is larger than a few kilobytes even when packed.
QString sampleText()
{
    QString text;
    for (int i = 0; i < 2000; ++i)
        text +=
            QStringLiteral("%1    /music/%2.kar Song %3\n").arg(i).arg(i * 7919).arg(i * 104729);
    return text;
}

} // namespace

TEST(HandedOn, FolderIsTheProgramsOwnUnderTheCache)
{
    const PrivateHome home;
    EXPECT_EQ(handedOnFolder(), home.cache() + QStringLiteral("/songrove/exports"));
}

TEST(HandedOn, NewNamesNeverReplaceAFile)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("made/here"));
    const NewFile first = takeNewFile(folder, QStringLiteral("Karaoke files"),
                                      QStringLiteral("docx"));
    ASSERT_TRUE(first.error.ok()) << first.error.message.toStdString();
    EXPECT_EQ(first.path, folder + QStringLiteral("/Karaoke files.docx"));
    EXPECT_EQ(QFileInfo(first.path).size(), 0);

    // The first name is taken by the empty file; "(2)" holds a file of the user's, "(3)" a
    // link to nowhere: neither is replaced nor followed.
    writeFile(folder + QStringLiteral("/Karaoke files (2).docx"), "kept");
    ASSERT_EQ(::symlink("/nonexistent/target",
                        QFile::encodeName(folder + QStringLiteral("/Karaoke files (3).docx"))),
              0);
    const NewFile next = takeNewFile(folder, QStringLiteral("Karaoke files"),
                                     QStringLiteral("docx"));
    EXPECT_EQ(next.path, folder + QStringLiteral("/Karaoke files (4).docx"));
    EXPECT_EQ(readBytes(folder + QStringLiteral("/Karaoke files (2).docx")), "kept");
    EXPECT_FALSE(QFile::exists(QStringLiteral("/nonexistent/target")));

    // A folder that cannot be made.
    writeFile(dir.filePath(QStringLiteral("plain")), "x");
    const NewFile none = takeNewFile(dir.filePath(QStringLiteral("plain/sub")), QStringLiteral("a"),
                                     QStringLiteral("xlsx"));
    EXPECT_TRUE(none.path.isEmpty());
    EXPECT_EQ(none.error.kind, OfficeErrorKind::CannotWrite);
    EXPECT_TRUE(none.error.message.contains(QStringLiteral("plain/sub")))
        << none.error.message.toStdString();
}

TEST(HandedOn, NamesTakenAtOnceAreAllDifferent)
{
    QTemporaryDir dir;
    constexpr int kTakers = 8;
    constexpr int kEach = 25;
    std::vector<QStringList> taken(kTakers);
    std::vector<std::thread> takers;
    for (int t = 0; t < kTakers; ++t) {
        takers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                taken[size_t(t)]
                    << takeNewFile(dir.path(), QStringLiteral("List"), QStringLiteral("xlsx")).path;
        });
    }
    for (std::thread &t : takers)
        t.join();
    QSet<QString> all;
    for (const QStringList &names : taken) {
        for (const QString &name : names) {
            EXPECT_FALSE(name.isEmpty());
            all << name;
        }
    }
    EXPECT_EQ(all.size(), kTakers * kEach);
}

TEST(HandedOn, OnlyOldFilesNoOfficeProgramHoldsAreRemoved)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 t = now.toSecsSinceEpoch();
    const qint64 day = kHandedOnKeepSeconds;
    struct Case {
        const char *name;
        qint64 changed;
        bool kept;
    };
    const Case cases[] = {
        {"old.xlsx", t - 2 * day, false},
        {"just over a day.docx", t - day - 5, false},
        {"under a day.docx", t - day + 60, true},
        {"fresh.xlsx", t - 10, true},
        {"from the future.xlsx", t + day, true},
        // Open in the office program for two days: its lock file keeps it, old or not.
        {"open.xlsx", t - 3 * day, true},
        {".~lock.open.xlsx#", t - 3 * day, true},
        // A lock file left behind by a crash goes once it is old; a fresh one stays.
        {".~lock.gone.docx#", t - 2 * day, false},
        {".~lock.being opened.docx#", t - 5, true},
    };
    for (const Case &c : cases) {
        const QString path = folder + u'/' + QString::fromUtf8(c.name);
        writeFile(path, "x");
        setChanged(path, c.changed);
    }
    // Neither folders nor links are touched, however old.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("old folder")));
    setChanged(folder + QStringLiteral("/old folder"), t - 5 * day);
    ASSERT_EQ(::symlink("old.xlsx", QFile::encodeName(folder + QStringLiteral("/link"))), 0);
    setChanged(folder + QStringLiteral("/link"), t - 5 * day);

    EXPECT_EQ(removeOldHandedOnFiles(folder, now), 3);
    QStringList expected = {QStringLiteral("old folder"), QStringLiteral("link")};
    for (const Case &c : cases) {
        if (c.kept)
            expected << QString::fromUtf8(c.name);
    }
    expected.sort();
    EXPECT_EQ(entriesOf(folder), expected);

    EXPECT_EQ(removeOldHandedOnFiles(dir.filePath(QStringLiteral("missing")), now), 0);
}

TEST(HandedOn, NewWorkbooksAndDocumentsLandInTheFolderNotInTheTemporaryOne)
{
    const PrivateHome home;
    ExcelExportInput in;
    in.now = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    const QString folder = home.cache() + QStringLiteral("/songrove/exports");

    const Written workbook = office::exportToNewWorkbook(sampleCatalogue(2), in);
    const Written again = office::exportToNewWorkbook(sampleCatalogue(3), in);
    const Written document = writeNewDocument(QStringLiteral("Karaoke files\n1    a.kar"));
    for (const Written *w : {&workbook, &again, &document})
        ASSERT_EQ(w->status, Written::Status::Written) << w->error.message.toStdString();
    EXPECT_EQ(workbook.path, folder + QStringLiteral("/List of Karaoke files.xlsx"));
    EXPECT_EQ(again.path, folder + QStringLiteral("/List of Karaoke files (2).xlsx"));
    EXPECT_EQ(document.path, folder + QStringLiteral("/Karaoke files.docx"));
    EXPECT_TRUE(readBytes(document.path).startsWith("PK"));
    EXPECT_TRUE(entriesOf(home.temp()).isEmpty())
        << entriesOf(home.temp()).join(u' ').toStdString();

    // Nothing to export leaves no file; a failed write leaves no empty name behind.
    EXPECT_EQ(office::exportToNewWorkbook(Catalogue(), in).status, Written::Status::Nothing);
    EXPECT_EQ(entriesOf(folder).size(), 3);
    {
        // A full disc.
        FileSizeLimit limit(4096);
        EXPECT_EQ(writeNewDocument(sampleText(), folder).status, Written::Status::Failed);
        EXPECT_EQ(office::exportToNewWorkbook(sampleCatalogue(200), in, folder).status,
                  Written::Status::Failed);
    }
    EXPECT_EQ(entriesOf(folder).size(), 3);
}
