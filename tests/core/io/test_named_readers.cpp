// Every reader of a file the user names, given a name that is no regular file: a FIFO
// without a writer (which a blocking open waits on forever), a device that never ends, a
// folder. Each answers at once with its message and reads nothing.
#include "core/catalogue/catalogue.h"
#include "core/listfile/list_commands.h"
#include "core/office/workbook_reader.h"
#include "core/settings/settings_file.h"
#include "core/text/read_file.h"
#include "core/textout/rtf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <variant>

#include <sys/stat.h>
#include <unistd.h>

using namespace songrove;

namespace {

// The failure message a reader gives for a path, empty when it read the file.
using Reader = std::function<QString(const QString &path)>;

struct NamedReader {
    const char *name;
    Reader read;
};

const NamedReader kReaders[] = {
    {"list file",
     [](const QString &path) {
         Catalogue catalogue;
         const listfile::Outcome outcome = listfile::openListFile(catalogue, path);
         return outcome.ok() ? QString() : outcome.failure.message;
     }},
    {"settings file",
     [](const QString &path) {
         const settingsfile::ReadResult read = settingsfile::loadSettings(path);
         return read.status == settingsfile::ReadStatus::Unreadable ? read.message->text
                                                                    : QString();
     }},
    {"text window's open",
     [](const QString &path) {
         const auto loaded = textout::loadTextFile(path, textout::CharFormat{});
         const auto *failure = std::get_if<textout::Failure>(&loaded);
         return failure ? failure->message : QString();
     }},
    {"workbook import",
     [](const QString &path) {
         const SheetResult read = readWorkbook(path);
         return read.ok() ? QString() : read.error->message;
     }},
};

// Each test has a few seconds: a reader that blocks ends the test run instead of hanging.
class Watchdog
{
public:
    Watchdog() { ::alarm(20); }
    ~Watchdog() { ::alarm(0); }
};

class NamedReaders : public ::testing::Test
{
protected:
    QString fifo() const
    {
        const QString path = m_dir.filePath(QStringLiteral("pipe"));
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0 && errno != EEXIST)
            ADD_FAILURE() << "mkfifo failed";
        return path;
    }

    QTemporaryDir m_dir;
    Watchdog m_watchdog;
};

TEST_F(NamedReaders, RefuseWhatIsNoRegularFileAtOnce)
{
    struct Target {
        const char *what;
        QString path;
        QString reason;
    };
    const Target targets[] = {
        {"FIFO without a writer", fifo(), notRegularFileReason()},
        {"endless device", QStringLiteral("/dev/zero"), notRegularFileReason()},
        {"folder", m_dir.path(), QStringLiteral("Is a directory")},
    };
    for (const NamedReader &reader : kReaders) {
        for (const Target &target : targets) {
            const QString message = reader.read(target.path);
            EXPECT_FALSE(message.isEmpty()) << reader.name << ", " << target.what;
            if (QString(reader.name) != "workbook import") { // its message names the file only
                EXPECT_TRUE(message.contains(target.reason))
                    << reader.name << ": " << qPrintable(message);
            }
        }
    }
}

TEST_F(NamedReaders, ReadRegularFileAndItsLimits)
{
    const QString path = m_dir.filePath(QStringLiteral("plain"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray content(200000, 'x');
    file.write(content);
    file.close();

    QString reason;
    EXPECT_EQ(readRegularFile(path, &reason), content);
    EXPECT_EQ(readRegularFile(path, &reason, 5), QByteArray("xxxxx"));
    EXPECT_EQ(readRegularFile(QStringLiteral("/dev/null"), &reason), std::nullopt);
    EXPECT_EQ(reason, notRegularFileReason());
    // A link to a regular file is that file.
    const QString link = m_dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_EQ(readRegularFile(link, &reason, 3), QByteArray("xxx"));
    EXPECT_EQ(readRegularFile(m_dir.filePath(QStringLiteral("missing")), &reason), std::nullopt);
    EXPECT_EQ(reason, QStringLiteral("No such file or directory"));
}

} // namespace
