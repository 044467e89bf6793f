/*
 * Copies the marked rows of a catalogue into one folder. Each marked row first makes sure that the
 * folder is there and then joins the current batch, whose successes are counted when it is
 * finished. A folder that cannot be had ends the run with a failure text, yet the files batched
 * before it are still finished and counted.
 */
#include "core/search/different_copy.h"

#include "core/fileops/safe_copy.h"
#include "core/search/messages.h"
#include "core/text/file_names.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace songrove {

namespace {

// Takes in the space and all control characters below it, such as tab and line feed, but not the
// no-break space (0xA0).
bool isBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

// Makes the last level of the folder unless it is there; the system's reason on failure.
std::optional<QString> makeFolder(const QString &folder)
{
    const QByteArray path = filenames::nativePath(folder);
    struct stat info {
    };
    if (::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode))
        return std::nullopt;
    // A missing parent folder fails here with the system's reason. EEXIST may mean a folder made
    // since the first check or a file of that name; the second stat tells them apart.
    if (::mkdir(path.constData(), 0777) == 0 || errno == EEXIST) {
        if (::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode))
            return std::nullopt;
        return QString::fromLocal8Bit(std::strerror(ENOTDIR));
    }
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

QString differentTargetFolder(const QString &folderText)
{
    qsizetype begin = 0;
    qsizetype end = folderText.size();
    while (begin < end && isBlank(folderText[begin]))
        ++begin;
    while (end > begin && isBlank(folderText[end - 1]))
        --end;
    return folderText.mid(begin, end - begin);
}

DifferentCopyResult copyDifferentFiles(const Catalogue &table, const std::vector<bool> &copied,
                                       const QString &folderText)
{
    DifferentCopyResult result;
    const QString folder = differentTargetFolder(folderText);
    // Rows count from 1 and flags from 0; the shorter of the two sets the end.
    const int rows = std::min<int>(table.rowCount(), static_cast<int>(copied.size()));
    // One batch, flushed to the disc once; the folder is made before its first file.
    std::optional<fileops::CopyBatch> batch;
    auto countCopied = [&] {
        if (!batch)
            return;
        batch->finish();
        for (const fileops::CopyResult &r : batch->results())
            result.copied += r.copied();
        // With the batch gone, a further call adds nothing twice, and the next file starts a new
        // batch.
        batch.reset();
    };
    for (int r = 1; r <= rows; ++r) {
        if (!copied[static_cast<size_t>(r - 1)])
            continue;
        if (folder.isEmpty()) {
            const QString reason = QString::fromLocal8Bit(std::strerror(ENOENT));
            result.failure = searchmsg::cannotCreateFolder(folderText, reason);
            countCopied();
            return result;
        }
        struct stat info {
        };
        if (::stat(filenames::nativePath(folder).constData(), &info) != 0)
            countCopied(); // the folder vanished under the batch: it starts anew
        if (const auto reason = makeFolder(folder)) {
            result.failure = searchmsg::cannotCreateFolder(folder, *reason);
            countCopied();
            return result;
        }
        ++result.tried;
        if (!batch)
            batch.emplace(folder);
        batch->add(table.fullPath(r), table.cell(Column::Name, r));
    }
    countCopied();
    return result;
}

} // namespace songrove
