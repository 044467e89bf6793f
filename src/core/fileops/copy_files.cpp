/*
 * Copies the chosen song files into one folder and records what became of each. copyFiles takes
 * the row numbers from rowsToCopy, checks the folder before each file and hands the files to a
 * CopyBatch. Results are read only once a batch is finished, and are matched to rows by the order
 * in which the files were added.
 */
#include "core/fileops/copy_files.h"

#include "core/fileops/messages.h"
#include "core/fileops/word_search.h"
#include "core/text/file_names.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace songrove::fileops {
namespace {

bool isFolder(const QString &path)
{
    struct stat st {
    };
    // A NUL would end the C string early and test a shorter path. stat follows links, so a link to
    // a folder counts as a folder.
    return !path.contains(QChar(u'\0')) && ::stat(filenames::nativePath(path).constData(), &st) == 0
        && S_ISDIR(st.st_mode);
}

// 0, or the errno of a failed creation.
int makeFolder(const QString &path)
{
    if (path.contains(QChar(u'\0')))
        return EINVAL;
    // A missing parent folder fails with ENOENT, and a file already bearing that name with EEXIST.
    return ::mkdir(filenames::nativePath(path).constData(), 0777) == 0 ? 0 : errno;
}

} // namespace

QString trimmedFolder(const QString &typed)
{
    qsizetype begin = 0;
    // Cuts everything up to the code of the space, tabs and line ends included; blanks inside
    // stay. Text made only of blanks comes out empty.
    qsizetype end = typed.size();
    while (begin < end && typed[begin].unicode() <= u' ')
        ++begin;
    while (end > begin && typed[end - 1].unicode() <= u' ')
        --end;
    return typed.mid(begin, end - begin);
}

QString folderForWord(const QString &target, const QString &previousWord, const QString &word)
{
    const QChar separator = QLatin1Char('/');
    QString base = target;
    // The slash is part of the test, so "/home/uB" is not taken to end in the word "B". From
    // "/home/u/B" only "B" is cut and the slash stays, ready for "Be".
    if (!previousWord.isEmpty() && base.endsWith(separator + previousWord))
        base.chop(previousWord.size());
    else if (!base.endsWith(separator))
        base += separator;
    return base + word;
}

std::vector<int> rowsToCopy(const Catalogue &catalogue, const CopyFilesRequest &request)
{
    std::vector<int> rows;
    if (request.choice == CopyChoice::Checked) {
        for (int r = 1; r <= catalogue.rowCount(); ++r) {
            if (catalogue.IsMarked(r))
                rows.push_back(r);
        }
        return rows;
    }
    const WordSearch search(request.word, request.caseSensitive);
    for (int r = 1; r <= catalogue.rowCount(); ++r) {
        if (search.inRow(catalogue, r))
            rows.push_back(r);
    }
    return rows;
}

CopyFilesResult copyFiles(const Catalogue &catalogue, const CopyFilesRequest &request)
{
    CopyFilesResult result;
    if (request.choice == CopyChoice::Pattern && request.word.isEmpty()) {
        result.status = CopyFilesResult::Status::NoWord;
        result.message = fileopsmsg::enterRequiredWord();
        return result;
    }
    const QString folder = trimmedFolder(request.targetFolder);
    // The copies of one folder go in one batch, flushed to the disc once; a folder made
    // anew on the way (it vanished meanwhile) starts another.
    std::unique_ptr<CopyBatch> batch;
    std::vector<int> batchRows;
    // Does nothing without an open batch, so it can be called at any point. Position i in
    // batchRows must belong to result i, so each add needs its push_back.
    auto finishBatch = [&] {
        if (!batch)
            return;
        batch->finish();
        for (size_t i = 0; i < batchRows.size(); ++i)
            result.rows.push_back({batchRows[i], batch->results()[i]});
        batch.reset();
        batchRows.clear();
    };
    for (const int r : rowsToCopy(catalogue, request)) {
        if (!isFolder(folder)) {
            // Finished before the folder is made, so that if this fails the files already handed
            // over still appear in the result.
            finishBatch();
            if (const int error = makeFolder(folder)) {
                result.status = CopyFilesResult::Status::FolderFailed;
                result.message = fileopsmsg::cannotCreateFolder(
                    folder, QString::fromLocal8Bit(std::strerror(error)));
                return result;
            }
        }
        if (!batch)
            batch = std::make_unique<CopyBatch>(folder);
        batch->add(catalogue.fullPath(r), catalogue.cell(Column::Name, r));
        batchRows.push_back(r);
        ++result.copiedCount;
    }
    finishBatch();
    return result;
}

} // namespace songrove::fileops
