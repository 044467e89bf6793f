#include "core/fileops/rename_journal.h"

#include "core/text/file_names.h"
#include "core/text/save_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace songrove::fileops {
namespace {

constexpr char kHeader[] = "Songrove renaming journal 1";
constexpr char kEnd[] = "end";
constexpr int kKindCount = 3;
// No journal of ours has more entries; a count above it is damage.
constexpr qint64 kMaxEntries = 100'000'000;

QByteArray encoded(const QString &text)
{
    return filenames::toBytes(text).toPercentEncoding();
}
QString decoded(QByteArrayView field)
{
    return filenames::fromBytes(QByteArray::fromPercentEncoding(field.toByteArray()));
}

bool statOf(const QString &path, struct stat &st)
{
    return ::lstat(filenames::toBytes(path).constData(), &st) == 0;
}

bool isPlannedFile(const PlannedRename &r, const struct stat &st)
{
    return static_cast<quint64>(st.st_dev) == r.device
        && static_cast<quint64>(st.st_ino) == r.inode;
}

// The file was moved but the program ended before it recorded so.
bool movedWithoutRecord(const PlannedRename &r)
{
    struct stat st;
    if (!statOf(r.newPath(), st) || !isPlannedFile(r, st))
        return false;
    return !statOf(r.oldPath(), st) && errno == ENOENT;
}

// The entries of a journal that an undo would take back, last first.
std::vector<PlannedRename> toTakeBack(const Journal &journal)
{
    std::vector<PlannedRename> out;
    for (auto it = journal.entries.rbegin(); it != journal.entries.rend(); ++it) {
        if (it->done || movedWithoutRecord(it->rename))
            out.push_back(it->rename);
    }
    return out;
}

} // namespace

std::optional<PlannedRename> planRename(const QString &folder, const QString &oldName,
                                        const QString &newName)
{
    struct stat st;
    if (!statOf(folder + oldName, st) || S_ISDIR(st.st_mode))
        return std::nullopt;
    return PlannedRename{folder, oldName, newName, static_cast<quint64>(st.st_dev),
                         static_cast<quint64>(st.st_ino)};
}

QString journalPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/songrove/last-renaming.journal");
}

QByteArray serializeJournal(RenamingKind kind, const std::vector<PlannedRename> &plan)
{
    QByteArray out;
    out.reserve(static_cast<qsizetype>(plan.size()) * 96 + 64);
    out += kHeader;
    out += "\nkind " + QByteArray::number(static_cast<int>(kind));
    out += "\ncount " + QByteArray::number(static_cast<qulonglong>(plan.size())) + '\n';
    for (const PlannedRename &r : plan) {
        out += "R " + QByteArray::number(r.device) + ' ' + QByteArray::number(r.inode) + ' '
            + encoded(r.folder) + ' ' + encoded(r.oldName) + ' ' + encoded(r.newName) + '\n';
    }
    out += kEnd;
    out += '\n';
    return out;
}

std::optional<Journal> parseJournal(QByteArrayView bytes)
{
    // Whole lines only: a record cut short by a kill has no line end yet.
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            lines.append(bytes.sliced(start, i - start));
            start = i + 1;
        }
    }
    if (lines.size() < 4 || lines[0] != kHeader || !lines[1].startsWith("kind ")
        || !lines[2].startsWith("count "))
        return std::nullopt;
    bool ok = false;
    Journal journal;
    const int kind = lines[1].sliced(5).toInt(&ok);
    if (!ok || kind < 0 || kind >= kKindCount)
        return std::nullopt;
    journal.kind = static_cast<RenamingKind>(kind);
    const qint64 count = lines[2].sliced(6).toLongLong(&ok);
    if (!ok || count < 0 || count > kMaxEntries || count > lines.size() - 4)
        return std::nullopt;
    journal.entries.reserve(static_cast<size_t>(count));
    for (qint64 i = 0; i < count; ++i) {
        const QList<QByteArray> f = lines[3 + i].toByteArray().split(' ');
        if (f.size() != 6 || f[0] != "R")
            return std::nullopt;
        bool devOk = false, inoOk = false;
        PlannedRename r{decoded(f[3]), decoded(f[4]), decoded(f[5]), f[1].toULongLong(&devOk),
                        f[2].toULongLong(&inoOk)};
        if (!devOk || !inoOk)
            return std::nullopt;
        journal.entries.push_back(JournalEntry{std::move(r), false});
    }
    if (lines[3 + count] != kEnd)
        return std::nullopt;
    for (qsizetype i = 3 + count + 1; i < lines.size(); ++i) {
        const QByteArrayView line = lines[i];
        if (!line.startsWith("D "))
            continue;
        const qint64 index = line.sliced(2).toLongLong(&ok);
        if (ok && index >= 0 && index < count)
            journal.entries[static_cast<size_t>(index)].done = true;
    }
    return journal;
}

std::optional<Journal> readJournal(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseJournal(file.readAll());
}

std::unique_ptr<JournalWriter> JournalWriter::begin(const QString &path, RenamingKind kind,
                                                    const std::vector<PlannedRename> &plan,
                                                    QString *error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (const auto failure = saveFileAtomically(path, serializeJournal(kind, plan))) {
        QFile::remove(path);
        if (error)
            *error = failure->reason;
        return nullptr;
    }
    const int fd = ::open(filenames::toBytes(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(path);
        return nullptr;
    }
    return std::unique_ptr<JournalWriter>(new JournalWriter(path, fd));
}

JournalWriter::~JournalWriter()
{
    ::close(m_fd);
    // A run that renamed nothing leaves nothing to undo.
    if (!m_anyDone)
        QFile::remove(m_path);
}

void JournalWriter::recordDone(size_t index)
{
    const QByteArray record = "D " + QByteArray::number(static_cast<qulonglong>(index)) + '\n';
    // A record that cannot be written leaves the undo to its check of the file itself.
    [[maybe_unused]] const ssize_t written = ::write(m_fd, record.constData(),
                                                     static_cast<size_t>(record.size()));
    m_anyDone = true;
}

RenameResult performRename(const PlannedRename &rename, JournalWriter *journal, size_t index)
{
    const RenameResult result = renameNoReplace(rename.folder, rename.oldName, rename.newName);
    if (journal && result.status == RenameStatus::Renamed)
        journal->recordDone(index);
    return result;
}

void runPlan(const std::vector<PlannedRename> &plan, RenamingKind kind, const QString &path,
             const std::function<void(size_t index, const RenameResult &result)> &onResult)
{
    std::unique_ptr<JournalWriter> journal;
    if (!plan.empty() && !path.isEmpty())
        journal = JournalWriter::begin(path, kind, plan);
    for (size_t i = 0; i < plan.size(); ++i)
        onResult(i, performRename(plan[i], journal.get(), i));
}

bool canUndo(const QString &path)
{
    const std::optional<Journal> journal = readJournal(path);
    return journal && !toTakeBack(*journal).empty();
}

UndoReport undoLastRenaming(const QString &path)
{
    UndoReport report;
    const std::optional<Journal> journal = readJournal(path);
    if (!journal)
        return report;
    report.hadJournal = true;
    std::vector<PlannedRename> left; // still under the new name, in plan order
    for (const PlannedRename &r : toTakeBack(*journal)) {
        const RenameResult result = renameNoReplace(r.folder, r.newName, r.oldName);
        if (result.ok()) {
            report.restored.push_back(r);
        } else {
            report.failed.emplace_back(r, result);
            left.insert(left.begin(), r);
        }
    }
    if (left.empty()) {
        QFile::remove(path);
    } else {
        QByteArray bytes = serializeJournal(journal->kind, left);
        for (size_t i = 0; i < left.size(); ++i)
            bytes += "D " + QByteArray::number(static_cast<qulonglong>(i)) + '\n';
        if (saveFileAtomically(path, bytes))
            QFile::remove(path);
    }
    return report;
}

} // namespace songrove::fileops
