#include "core/scan/collection_scan.h"

#include "core/catalogue/row_writer.h"
#include "core/scan/file_batch.h"
#include "core/scan/other_formats.h"
#include "core/text/file_names.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <set>
#include <span>
#include <utility>
#include <vector>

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

QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The chosen folder as an absolute path without trailing separators ("" for the root).
QByteArray rootPath(const QString &folder)
{
    const QString absolute = QDir::cleanPath(
        QDir::isAbsolutePath(folder) ? folder : QDir::current().absoluteFilePath(folder));
    QByteArray path = filenames::toBytes(absolute);
    while (path.endsWith('/'))
        path.chop(1);
    return path;
}

class Walk
{
public:
    Walk(Catalogue &catalogue, const ScanOptions &options, const ScanProgress &progress,
         ScanResult &result)
        : m_options(options),
          m_progress(progress),
          m_result(result),
          m_extractor(options.extraction),
          m_stamps(options.locale, options.timeZone),
          m_rows(RowWriter::appendingToStore(catalogue)),
          m_dotDotLimit(options.effectiveDotDotLimit()),
          m_karRule(options.formats.has(formats::SongFormat::Kar)),
          m_otherFormats(options.formats.anyOther()),
          m_pattern(options.formats.namePattern),
          m_batch(options.batchedReads),
          m_blocks(std::make_unique<char[]>(size_t(m_batch.ready() ? kBatchFiles : 1) * kBlockSize))
    {
        m_pending.reserve(kBatchFiles);
    }

    ~Walk()
    {
        closeFiles();
        if (m_kept >= 0)
            close(m_kept);
    }
    Walk(const Walk &) = delete;
    Walk &operator=(const Walk &) = delete;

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
        const int dirFd = openFolder(folder);
        if (dirFd < 0) {
            unread(folder, errno); // passed over like an empty folder
            return true;
        }
        struct stat dirStat;
        if (fstat(dirFd, &dirStat) == 0
            && !m_seen.insert({dirStat.st_dev, dirStat.st_ino}).second) {
            // Reached again through a link: its files are in the catalogue already.
            close(dirFd);
            return true;
        }
        const bool folderHasDotDot = folder.contains("/..");
        QString location; // made when the first karaoke file of the folder needs it
        bool ok = true;
        if (m_otherFormats) {
            ok = passWithFormats(dirFd, folder, folderHasDotDot, location);
            closeFiles();
            keepHandle(folder, dirFd);
            close(dirFd);
            return ok;
        }
        // The entries come a buffer at a time, straight from the system.
        for (bool more = true; more && ok;) {
            const ssize_t got = getdents64(dirFd, m_entries, sizeof m_entries);
            if (got <= 0) {
                if (got < 0)
                    unread(folder, errno);
                break;
            }
            for (ssize_t at = 0; at < got;) {
                const auto *entry = reinterpret_cast<const struct dirent64 *>(m_entries + at);
                at += entry->d_reclen;
                const char *name = entry->d_name;
                if (isDotOrDotDot(name))
                    continue;
                const size_t length = std::strlen(name);
                if (isFolder(dirFd, name, entry->d_type)) {
                    QByteArray path;
                    path.reserve(folder.size() + 1 + qsizetype(length));
                    path.append(folder).append('/').append(name);
                    m_queue.push_back(std::move(path));
                    continue;
                }
                // Counted when the files before it are done, as it comes after them.
                if (m_pending.empty())
                    countProgress();
                else
                    ++m_owedProgress;
                if (folderHasDotDot || (name[0] == '.' && name[1] == '.')) {
                    ++m_dotDotCount;
                } else if (m_karRule && isKaraokeName(name, length)) {
                    m_dotDotCount = 0;
                    if (location.isEmpty())
                        location = locationOf(filenames::fromBytes(folder));
                    if (!takeFile(dirFd, folder, name, length, location)) {
                        ok = false;
                        more = false;
                        break;
                    }
                }
            }
            // The names lie in the buffer that the next listing overwrites.
            if (ok && !finishBatch(dirFd, folder, location))
                ok = false;
        }
        closeFiles();
        keepHandle(folder, dirFd);
        close(dirFd);
        return ok;
    }

    // The pass of a folder while other formats are on: the listing is read whole first, so
    // that an .mp3 is known to have its .cdg, then each entry is taken in the listing's order.
    bool passWithFormats(int dirFd, const QByteArray &folder, bool folderHasDotDot,
                         QString &location)
    {
        FolderListing listing;
        if (!listing.read(dirFd))
            unread(folder, errno); // the entries read so far are walked
        const std::vector<EntryPlan> plans = planFolder(listing, m_options.formats);
        for (int i = 0; i < listing.count(); ++i) {
            const char *name = listing.name(i);
            const size_t length = size_t(listing.nameView(i).size());
            if (isFolder(dirFd, name, listing.type(i))) {
                m_queue.push_back(folder + '/' + name);
                continue;
            }
            if (m_pending.empty())
                countProgress();
            else
                ++m_owedProgress;
            if (folderHasDotDot || (name[0] == '.' && name[1] == '.')) {
                ++m_dotDotCount;
                continue;
            }
            const EntryPlan plan = plans[size_t(i)];
            if (plan.role == EntryRole::CdgPartner)
                continue;
            const bool candidate = plan.role == EntryRole::Candidate;
            if (!candidate && !(m_karRule && isKaraokeName(name, length)))
                continue;
            if (location.isEmpty())
                location = locationOf(filenames::fromBytes(folder));
            // A candidate is read with the karaoke files, in their batch and their order.
            if (!takeFile(dirFd, folder, name, length, location,
                          candidate ? int(plan.format) : kKaraokeFile))
                return false;
        }
        return finishBatch(dirFd, folder, location);
    }

    // A candidate of an other format, open as fd with its status st and its first total
    // bytes in block, or not opened yet (fd -1): its row when it is a song, else the
    // karaoke-file rule's. False after a karaoke file that could not be read.
    bool takeCandidate(int dirFd, const QByteArray &folder, const char *name, size_t length,
                       const QString &location, formats::SongFormat format, int fd,
                       const struct stat *st, char *block, qsizetype total)
    {
        CandidateRead read;
        if (fd >= 0 && S_ISREG(st->st_mode)) {
            read = readOpenCandidate(fd, *st, QByteArrayView(block, total), name, format,
                                     m_pattern);
        } else {
            if (fd >= 0)
                close(fd);
            fd = -1;
            read = readCandidate(dirFd, name, format, m_pattern);
        }
        const bool karaoke = m_karRule && isKaraokeName(name, length);
        if ((read.song && read.texts) || !(read.song || karaoke)) {
            if (fd >= 0)
                holdForClosing(fd);
            if (!read.song)
                return true;
            m_dotDotCount = 0;
            StoredRow row;
            fillFormatRow(row, QByteArrayView(name, qsizetype(length)), *read.texts, read.size,
                          read.modifiedSecs, m_stamps);
            m_rows.addRow();
            m_rows.setRepeated(Column::Location, location);
            for (int c = col(Column::Name); c <= col(Column::Time); ++c) {
                if (c != col(Column::Location))
                    m_rows.setText(c, row[size_t(c - 1)]);
            }
            ++m_result.filesAdded;
            return true;
        }
        // A MIDI file with lyrics, or a file that the karaoke-file rule takes: extracted.
        m_dotDotCount = 0;
        if (fd < 0)
            return extractFile(dirFd, folder, name, length, location, block);
        return readAndAdd(fd, folder, name, length, location, *st, block, total);
    }

    void unread(const QByteArray &folder, int error)
    {
        m_result.unreadFolders.push_back(
            {filenames::fromBytes(folder.isEmpty() ? QByteArray("/") : folder),
             systemErrorText(error)});
    }

    // A folder's descriptor: by its path while the system takes the path, else through
    // its parent's handle (kept from the parent's pass when it was the pass before, else
    // opened component by component from the deepest ancestor the path reaches).
    int openFolder(const QByteArray &folder)
    {
        constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
        if (folder.size() < PATH_MAX)
            return open(folder.isEmpty() ? "/" : folder.constData(), kFlags);
        const qsizetype slash = folder.lastIndexOf('/');
        const QByteArray parent = folder.left(slash);
        const QByteArray name = folder.mid(slash + 1);
        if (m_kept >= 0 && parent == m_keptPath)
            return openat(m_kept, name.constData(), kFlags);
        const int parentFd = openFolder(parent);
        if (parentFd < 0)
            return -1;
        const int fd = openat(parentFd, name.constData(), kFlags);
        const int error = errno;
        close(parentFd);
        errno = error;
        return fd;
    }

    // Keeps the handle of a folder whose path is too long to open it by, for its
    // subfolders' passes.
    void keepHandle(const QByteArray &folder, int dirFd)
    {
        if (folder.size() + 1 + NAME_MAX < PATH_MAX)
            return;
        if (m_kept >= 0)
            close(m_kept);
        m_kept = fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
        m_keptPath = folder;
    }

    static bool isFolder(int dirFd, const char *name, unsigned char type)
    {
        switch (type) {
        case DT_DIR:
            return true;
        case DT_LNK:
        case DT_UNKNOWN: {
            struct stat st;
            return fstatat(dirFd, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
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

    // A karaoke file of the folder (or a candidate of an other format), extracted at once or,
    // with the queue, kept for the folder's next batch. False after a karaoke file that could
    // not be opened or read.
    bool takeFile(int dirFd, const QByteArray &folder, const char *name, size_t length,
                  const QString &location, int format = kKaraokeFile)
    {
        if (!m_batch.ready()) {
            if (format != kKaraokeFile)
                return takeCandidate(dirFd, folder, name, length, location,
                                     formats::SongFormat(format), -1, nullptr, block(0), 0);
            return extractFile(dirFd, folder, name, length, location, block(0));
        }
        m_pending.push_back({name, length, std::exchange(m_owedProgress, 0), format});
        return m_pending.size() < size_t(kBatchFiles) || finishBatch(dirFd, folder, location);
    }

    // The kept files are opened in one batch and read in another, then made rows in their
    // order as though each had been extracted on its own: the first that fails ends the
    // walk with the rows before it, and the entries after it go uncounted.
    bool finishBatch(int dirFd, const QByteArray &folder, const QString &location)
    {
        const size_t count = m_pending.size();
        if (count == 0)
            return true;
        closeFiles(); // a batch holds no more descriptors than its own
        std::array<const char *, kBatchFiles> names;
        for (size_t i = 0; i < count; ++i)
            names[i] = m_pending[i].name;
        std::array<int, kBatchFiles> fds;
        m_batch.open(dirFd, std::span(names).first(count), kFileFlags, std::span(fds).first(count));

        std::array<struct stat, kBatchFiles> status;
        std::array<int, kBatchFiles> statusError{};
        std::array<FileBatch::Read, kBatchFiles> reads;
        std::array<int, kBatchFiles> readOf; // the file's read, or -1
        size_t readCount = 0;
        for (size_t i = 0; i < count; ++i) {
            readOf[i] = -1;
            if (fds[i] < 0 || fds[i] == FileBatch::kNotTried)
                continue;
            if (fstat(fds[i], &status[i]) != 0) {
                statusError[i] = errno;
                continue;
            }
            const qsizetype wanted = wantedBytes(status[i]);
            if (S_ISREG(status[i].st_mode) && wanted > 0) {
                readOf[i] = int(readCount);
                reads[readCount++] = {fds[i], block(i), unsigned(wanted)};
            }
        }
        m_batch.read(std::span(reads).first(readCount));

        bool ok = true;
        size_t i = 0;
        for (; i < count && ok; ++i) {
            const PendingFile &file = m_pending[i];
            for (int k = file.progressBefore; k > 0; --k)
                countProgress();
            const int fd = fds[i];
            if (file.format != kKaraokeFile
                && (fd < 0 || fd == FileBatch::kNotTried || statusError[i] != 0
                    || (readOf[i] >= 0 && reads[size_t(readOf[i])].result < 0))) {
                // Read again on its own, where what it is decides what a failure means.
                if (fd >= 0 && fd != FileBatch::kNotTried)
                    close(fd);
                ok = takeCandidate(dirFd, folder, file.name, file.length, location,
                                   formats::SongFormat(file.format), -1, nullptr, block(i), 0);
                continue;
            }
            if (fd < 0 || fd == FileBatch::kNotTried) {
                // Opened again on its own, which also frees descriptors where none was left.
                ok = extractFile(dirFd, folder, file.name, file.length, location, block(i));
                continue;
            }
            if (statusError[i] != 0) {
                close(fd);
                ok = fail(folder, file.name, statusError[i]);
                continue;
            }
            qsizetype total = 0;
            if (readOf[i] >= 0) {
                const int got = reads[size_t(readOf[i])].result;
                if (got >= 0 && got != FileBatch::kNotTried) {
                    total = got;
                } else if (got != FileBatch::kNotTried && got != -EINTR && got != -EAGAIN) {
                    close(fd);
                    ok = fail(folder, file.name, -got);
                    continue;
                }
            }
            if (file.format != kKaraokeFile) {
                ok = takeCandidate(dirFd, folder, file.name, file.length, location,
                                   formats::SongFormat(file.format), fd, &status[i], block(i),
                                   total);
                continue;
            }
            ok = readAndAdd(fd, folder, file.name, file.length, location, status[i], block(i),
                            total);
        }
        if (ok) {
            for (; m_owedProgress > 0; --m_owedProgress)
                countProgress();
        }
        for (; i < count; ++i) {
            if (fds[i] >= 0 && fds[i] != FileBatch::kNotTried)
                close(fds[i]);
        }
        m_owedProgress = 0;
        m_pending.clear();
        return ok;
    }

    // A regular file's size tells when the block is complete, which saves the read that
    // would only report its end.
    static qsizetype wantedBytes(const struct stat &st)
    {
        return S_ISREG(st.st_mode) ? qsizetype(std::min<off_t>(st.st_size, kBlockSize))
                                   : kBlockSize;
    }

    char *block(size_t index) { return m_blocks.get() + index * size_t(kBlockSize); }

    bool extractFile(int dirFd, const QByteArray &folder, const char *name, size_t length,
                     const QString &location, char *data)
    {
        int fd = openat(dirFd, name, kFileFlags);
        if (fd < 0 && (errno == EMFILE || errno == ENFILE) && m_heldCount > 0) {
            closeFiles(); // the descriptors held for closing may be what is missing
            fd = openat(dirFd, name, kFileFlags);
        }
        if (fd < 0)
            return fail(folder, name, errno);
        struct stat st;
        if (fstat(fd, &st) != 0) {
            const int error = errno;
            close(fd);
            return fail(folder, name, error);
        }
        return readAndAdd(fd, folder, name, length, location, st, data, 0);
    }

    // Reads the file's first block on from the total bytes already in it, then makes its
    // row; the descriptor is closed in either case.
    bool readAndAdd(int fd, const QByteArray &folder, const char *name, size_t length,
                    const QString &location, const struct stat &st, char *data, qsizetype total)
    {
        const qsizetype wanted = wantedBytes(st);
        while (total < wanted) {
            const ssize_t got = read(fd, data + total, size_t(wanted - total));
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
        holdForClosing(fd);

        // The row is made where it is kept, so that no text is copied on the way.
        m_rows.addRow();
        m_rows.setRepeated(Column::Location, location);
        fillScannedRow(m_rows, QByteArrayView(name, qsizetype(length)),
                       m_extractor.extractViews(QByteArrayView(data, total)),
                       S_ISREG(st.st_mode) ? qint64(st.st_size) : qint64(total),
                       qint64(st.st_mtim.tv_sec), m_stamps);
        ++m_result.filesAdded;
        return true;
    }

    // The files read are closed a few at a time: one call for a run of descriptors instead of
    // one call per file, which is a good part of what a file costs beyond its reading.
    void holdForClosing(int fd)
    {
        m_held[size_t(m_heldCount++)] = fd;
        if (m_heldCount == kHeldFiles)
            closeFiles();
    }

    void closeFiles()
    {
        const int count = std::exchange(m_heldCount, 0);
        // Each run of consecutive numbers, all of them ours, goes in one call; a number that
        // another part of the program holds in between splits the run.
        for (int begin = 0; begin < count;) {
            int end = begin + 1;
            while (end < count && m_held[size_t(end)] == m_held[size_t(end - 1)] + 1)
                ++end;
            const int first = m_held[size_t(begin)];
            const int last = m_held[size_t(end - 1)];
            if (first == last || close_range(unsigned(first), unsigned(last), 0) != 0) {
                for (int i = begin; i < end; ++i)
                    close(m_held[size_t(i)]);
            }
            begin = end;
        }
    }

    const ScanOptions &m_options;
    const ScanProgress &m_progress;
    ScanResult &m_result;
    KaraokeTextExtractor m_extractor;
    StampTexts m_stamps;
    RowWriter m_rows; // each row is written where it is kept: after the rows of the store
    const int m_dotDotLimit;
    const bool m_karRule;      // files named "kar" or "KAR" are songs
    const bool m_otherFormats; // other kinds of song are looked for too
    const formats::NamePattern m_pattern;
    std::deque<QByteArray> m_queue;
    std::set<std::pair<dev_t, ino_t>> m_seen;
    int m_kept = -1; // see keepHandle
    QByteArray m_keptPath;
    int m_dotDotCount = 0;
    int m_progressCount = 0;
    static constexpr int kHeldFiles = 64;
    std::array<int, kHeldFiles> m_held{};
    int m_heldCount = 0;
    static constexpr int kBatchFiles = FileBatch::kMaxFiles;
    static constexpr int kFileFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    // The format of a pending file that is a karaoke file by its name alone.
    static constexpr int kKaraokeFile = -1;
    struct PendingFile {
        const char *name; // in m_entries, or in the listing of the formats' pass
        size_t length;
        int progressBefore; // file entries met since the pending file before it
        int format;         // a formats::SongFormat of a candidate, or kKaraokeFile
    };
    FileBatch m_batch;
    std::vector<PendingFile> m_pending; // karaoke files for the next batch, in their order
    int m_owedProgress = 0;             // file entries met since the last pending file
    std::unique_ptr<char[]> m_blocks;   // a first block for each file of a batch (one without)
    alignas(struct dirent64) char m_entries[32768];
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
    if (folder.isEmpty() || stat(root.isEmpty() ? "/" : root.constData(), &st) != 0
        || !S_ISDIR(st.st_mode)) {
        result.end = ScanEnd::MissingFolder;
        result.message = scanmsg::Message{scanmsg::Kind::Error, scanmsg::missingFolder(folder)};
        return result;
    }

    catalogue.listFileName.reset();
    catalogue.clearForScan();
    Walk(catalogue, options, progress, result).run(root);
    return result;
}

ScanResult runNewScan(Catalogue &catalogue, const QString &folder, const ScanOptions &options,
                      const ScanProgress &progress)
{
    ScanResult result = scanCollection(catalogue, QDir::fromNativeSeparators(folder), options,
                                       progress);
    if (result.end == ScanEnd::MissingFolder)
        return result;
    if (catalogue.storedCount() == 0)
        catalogue.setRowCount(0);
    for (int r = 1; r <= catalogue.rowCount(); ++r)
        catalogue.setCell(Column::Number, r, QString());
    catalogue.resizeMarkStore(0);
    return result;
}

} // namespace songrove
