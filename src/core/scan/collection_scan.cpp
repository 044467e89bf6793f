#include "core/scan/collection_scan.h"

#include "core/text/file_names.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <set>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace songrove {

namespace {

// A name that holds "kar" or "KAR" (case-sensitive) marks a karaoke file.
bool isKaraokeName(const char *name, size_t length)
{
    for (size_t i = 1; i + 1 < length; ++i) {
        const char c = name[i];
        if ((c == 'a' && name[i - 1] == 'k' && name[i + 1] == 'r')
            || (c == 'A' && name[i - 1] == 'K' && name[i + 1] == 'R'))
            return true;
    }
    return false;
}

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Length of the valid UTF-8 sequence that starts at p (at most left bytes), or 0 when the
// bytes there are not one. Lead byte EF is refused as well: it starts the characters that
// the file-name mapping escapes, and the byte-order mark.
int plainUtf8Sequence(const unsigned char *p, qsizetype left)
{
    const unsigned char b0 = p[0];
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0 && b0 != 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (left < len)
        return 0;
    for (int i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// The text of a file name, exactly as filenames::fromBytes gives it: names in plain ASCII
// or in valid UTF-8 take Qt's fast decoders, any other name the byte-exact mapping.
QString nameText(const char *name, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(name);
    bool ascii = true;
    for (qsizetype i = 0; i < size;) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const int len = plainUtf8Sequence(p + i, size - i);
        if (len == 0)
            return filenames::fromBytes(QByteArray(name, size));
        ascii = false;
        i += len;
    }
    return ascii ? QString::fromLatin1(name, size) : QString::fromUtf8(name, size);
}

QString systemErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The chosen folder as an absolute path without trailing separators ("" for the root).
QByteArray rootPath(const QString &folder)
{
    const QString absolute = QDir::cleanPath(QDir::isAbsolutePath(folder) ? folder
                                                                            : QDir::current().absoluteFilePath(folder));
    QByteArray path = filenames::toBytes(absolute);
    while (path.endsWith('/'))
        path.chop(1);
    return path;
}

class Walk
{
public:
    Walk(Catalogue &catalogue, const ScanOptions &options, const ScanProgress &progress, ScanResult &result)
        : m_catalogue(catalogue)
        , m_options(options)
        , m_progress(progress)
        , m_result(result)
        , m_extractor(options.extraction)
        , m_stamps(options.locale, options.timeZone)
        , m_dotDotLimit(options.effectiveDotDotLimit())
    {
    }

    // Whatever ends the walk, the rows found so far go to the row store.
    ~Walk() { storeRows(); }

    void run(QByteArray root)
    {
        m_queue.push_back(std::move(root));
        while (!m_queue.empty()) {
            QByteArray folder = std::move(m_queue.front());
            m_queue.pop_front();
            if (!pass(folder)) {
                m_result.end = ScanEnd::ReadError;
                m_result.message = scanmsg::Message{scanmsg::Kind::Label,
                                                    scanmsg::readError(m_options.supportAddress)};
                return;
            }
            ++m_result.passes;
            if (m_dotDotCount > m_dotDotLimit) {
                m_result.end = ScanEnd::DotDotLimit;
                return;
            }
            if (m_result.passes > m_options.passLimit) {
                m_result.end = ScanEnd::TooManyFolders;
                m_result.message = scanmsg::Message{scanmsg::Kind::Box, scanmsg::tooManyFiles()};
                return;
            }
        }
    }

private:
    // Lists one folder: extracts its karaoke files and queues its subfolders. False after
    // a file that could not be opened or read.
    bool pass(const QByteArray &folder)
    {
        DIR *dir = opendir(folder.isEmpty() ? "/" : folder.constData());
        if (!dir) {
            m_result.unlistedFolders.append(filenames::fromBytes(folder));
            return true;
        }
        const int dirFd = dirfd(dir);
        struct stat dirStat;
        if (fstat(dirFd, &dirStat) == 0 && !m_seen.insert({dirStat.st_dev, dirStat.st_ino}).second) {
            // Reached again through a link: its files are in the catalogue already.
            closedir(dir);
            return true;
        }
        const bool folderHasDotDot = folder.contains("/..");
        QString location; // made when the first karaoke file of the folder needs it
        bool ok = true;
        while (const dirent *entry = readdir(dir)) {
            const char *name = entry->d_name;
            if (isDotOrDotDot(name))
                continue;
            const size_t length = std::strlen(name);
            if (isFolder(dirFd, entry)) {
                QByteArray path;
                path.reserve(folder.size() + 1 + qsizetype(length));
                path.append(folder).append('/').append(name);
                m_queue.push_back(std::move(path));
                continue;
            }
            countProgress();
            if (folderHasDotDot || (name[0] == '.' && name[1] == '.')) {
                ++m_dotDotCount;
            } else if (isKaraokeName(name, length)) {
                m_dotDotCount = 0;
                if (location.isEmpty())
                    location = locationOf(filenames::fromBytes(folder));
                if (!extractFile(dirFd, folder, name, length, location)) {
                    ok = false;
                    break;
                }
            }
        }
        closedir(dir);
        return ok;
    }

    static bool isFolder(int dirFd, const dirent *entry)
    {
        switch (entry->d_type) {
        case DT_DIR:
            return true;
        case DT_LNK:
        case DT_UNKNOWN: {
            struct stat st;
            return fstatat(dirFd, entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        default:
            return false;
        }
    }

    void countProgress()
    {
        if (++m_progressCount < kProgressEvery)
            return;
        m_progressCount = 0;
        m_result.progressPosition += kProgressStep;
        if (m_result.progressPosition > kProgressMaximum)
            m_result.progressPosition -= kProgressMaximum;
        if (m_progress)
            m_progress(m_result.progressPosition);
    }

    bool fail(const QByteArray &folder, const char *name, int error)
    {
        m_result.failedPath = filenames::fromBytes(folder + '/' + name);
        m_result.systemError = systemErrorText(error);
        return false;
    }

    bool extractFile(int dirFd, const QByteArray &folder, const char *name, size_t length, const QString &location)
    {
        const int fd = openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return fail(folder, name, errno);
        struct stat st;
        if (fstat(fd, &st) != 0) {
            const int error = errno;
            close(fd);
            return fail(folder, name, error);
        }
        // A regular file's size tells when the block is complete, which saves the read
        // that would only report its end.
        const qsizetype wanted = S_ISREG(st.st_mode) ? qsizetype(std::min<off_t>(st.st_size, kBlockSize))
                                                     : kBlockSize;
        qsizetype total = 0;
        while (total < wanted) {
            const ssize_t got = read(fd, m_block + total, size_t(wanted - total));
            if (got > 0) {
                total += got;
            } else if (got == 0 || errno == EAGAIN) {
                break; // the end, or a pipe with nothing in it
            } else if (errno != EINTR) {
                const int error = errno;
                close(fd);
                return fail(folder, name, error);
            }
        }
        close(fd);

        // The row is made where it is kept, so that no text is copied on the way.
        StoredRow &row = newRow();
        row[size_t(col(Column::Name) - 1)] = nameText(name, qsizetype(length));
        row[size_t(col(Column::Location) - 1)] = location;
        fillRow(row, m_extractor.extractViews(QByteArrayView(m_block, total)),
                S_ISREG(st.st_mode) ? qint64(st.st_size) : qint64(total), qint64(st.st_mtim.tv_sec), m_stamps);
        ++m_result.filesAdded;
        return true;
    }

    // Rows are gathered in blocks and stored once at the end, when their number is known:
    // a store that grew row by row would move every row it holds each time it grew.
    StoredRow &newRow()
    {
        if (m_rows.empty() || m_rows.back().size() == kRowBlock) {
            m_rows.emplace_back();
            m_rows.back().reserve(kRowBlock);
        }
        return m_rows.back().emplace_back();
    }

    void storeRows()
    {
        std::vector<StoredRow> &store = m_catalogue.rowStore();
        store.reserve(size_t(m_catalogue.storedCount()) + size_t(m_result.filesAdded));
        for (std::vector<StoredRow> &block : m_rows) {
            for (StoredRow &row : block)
                m_catalogue.appendStoredRow(std::move(row));
            block = {};
        }
        m_rows.clear();
    }

    static constexpr size_t kRowBlock = 1024;

    Catalogue &m_catalogue;
    const ScanOptions &m_options;
    const ScanProgress &m_progress;
    ScanResult &m_result;
    KaraokeTextExtractor m_extractor;
    StampTexts m_stamps;
    const int m_dotDotLimit;
    std::deque<QByteArray> m_queue;
    std::vector<std::vector<StoredRow>> m_rows;
    std::set<std::pair<dev_t, ino_t>> m_seen;
    int m_dotDotCount = 0;
    int m_progressCount = 0;
    char m_block[kBlockSize];
};

} // namespace

ScanResult scanCollection(Catalogue &catalogue, const QString &folder, const ScanOptions &options,
                          const ScanProgress &progress)
{
    ScanResult result;
    catalogue.modified = true;
    catalogue.mainStore = true;

    const QByteArray root = folder.isEmpty() ? QByteArray() : rootPath(folder);
    struct stat st;
    if (folder.isEmpty() || stat(root.isEmpty() ? "/" : root.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        result.end = ScanEnd::MissingFolder;
        result.message = scanmsg::Message{scanmsg::Kind::Error, scanmsg::missingFolder(folder)};
        return result;
    }

    catalogue.listFileName.reset();
    catalogue.clearForScan();
    Walk(catalogue, options, progress, result).run(root);
    return result;
}

} // namespace songrove
