/*
 * Keeps a record of file renames on the disc so that they can be put back, also after a kill. A
 * run takes a file lock, writes its whole plan through a temporary file, then renames file after
 * file and appends a record for those that moved. Reading goes the other way: the bytes are
 * checked, split into lines and parsed into runs, whose entries are compared with the folders by
 * device and inode. The lock has to be held from before the old journal is read until the writer
 * is gone, because the writer may put the former run back at its end.
 */
#include "core/fileops/rename_journal.h"

#include "core/fileops/messages.h"
#include "core/text/file_names.h"
#include "core/text/read_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace songrove::fileops {
namespace {

// The common start of both headers below. It is tested after them, so a header ending in 3 is
// reported as another version and not as a foreign file.
constexpr char kHeaderStem[] = "Songrove renaming journal ";
constexpr char kHeader[] = "Songrove renaming journal 2";
constexpr char kHeaderV1[] = "Songrove renaming journal 1";
constexpr char kEnd[] = "end";
// Kinds 0 to 2 are accepted when reading. A new RenamingKind needs this raised, or journals that
// hold it are refused.
constexpr int kKindCount = 3;
// No journal of ours is larger: a million renames take some 150 MB.
constexpr qint64 kMaxJournalBytes = qint64(1) << 30;

QString systemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Percent-encoding keeps blanks and line feeds out of the names, since these separate fields and
// records: "a b.mp3" is written as a%20b.mp3, and the slash of a folder as %2F.
QByteArray encoded(const QString &text)
{
    return filenames::toBytes(text).toPercentEncoding();
}
QString decoded(QByteArrayView field)
{
    return filenames::fromBytes(QByteArray::fromPercentEncoding(field.toByteArray()));
}

// The NUL test comes first because the system would stop reading the path there and look at
// another name. A link is described itself, not what it points to.
bool lstatOf(const QString &path, struct stat &st)
{
    return isSystemPath(path) && ::lstat(filenames::toBytes(path).constData(), &st) == 0;
}

// A name alone proves nothing, as another file may have taken it since the plan was made. Only the
// same device and inode, still a regular file, count as the planned one.
bool holdsPlannedFile(const QString &path, const PlannedRename &r)
{
    struct stat st;
    return lstatOf(path, st) && S_ISREG(st.st_mode) && static_cast<quint64>(st.st_dev) == r.device
        && static_cast<quint64>(st.st_ino) == r.inode;
}

bool holdsPlannedFile(FolderLook &look, const QString &name, const PlannedRename &r)
{
    const FolderLook::Found found = look.look(r.folder, name);
    return found.regular && found.device == r.device && found.inode == r.inode;
}

FolderLook::Found foundOf(const struct stat &st)
{
    FolderLook::Found found;
    found.exists = true;
    found.regular = S_ISREG(st.st_mode);
    found.directory = S_ISDIR(st.st_mode);
    found.device = static_cast<quint64>(st.st_dev);
    found.inode = static_cast<quint64>(st.st_ino);
    return found;
}

// Guards against a journal whose entry would lead out of its folder. Such an entry does not fail
// the parse: it is kept and marked not valid, so that an undo can refuse it.
bool isValidEntry(const PlannedRename &r)
{
    return r.folder.startsWith(QLatin1Char('/')) && r.folder.endsWith(QLatin1Char('/'))
        && isSystemPath(r.folder) && isOneComponent(r.oldName) && isOneComponent(r.newName);
}

// Only the bytes our writer writes: printable ASCII, blanks and line feeds. So a journal
// that went through an editor with CR LF line ends, or any other text, is refused whole
// instead of being read with a CR inside its last names.
bool onlyOurBytes(QByteArrayView bytes)
{
    // Bytes from 0x80 up are refused whether char is signed or not: they are then either below
    // 0x20 or above 0x7E.
    for (const char c : bytes) {
        if ((c < 0x20 || c > 0x7E) && c != '\n')
            return false;
    }
    return true;
}

bool parseNumber(QByteArrayView field, qulonglong &out)
{
    // The largest 64-bit value, 18446744073709551615, has 20 digits. A larger number of 20 digits
    // passes this test and is caught by toULongLong below.
    if (field.isEmpty() || field.size() > 20)
        return false;
    // Digits only, so that no sign or blank gets through in the conversion.
    for (const char c : field) {
        if (c < '0' || c > '9')
            return false;
    }
    bool ok = false;
    out = field.toULongLong(&ok);
    return ok;
}

// The parts of a journal's path: its folder and its name in it.
struct JournalPlace {
    QString folder;
    QByteArray name;
};
// Splits the path so that the journal, its lock file and its temporary file can all be opened by
// name relative to one open folder.
JournalPlace placeOf(const QString &path)
{
    const QFileInfo info(path);
    return {info.absolutePath(), filenames::toBytes(info.fileName())};
}

// Reads a journal line by line with one cursor, m_next. The helpers return false after storing a
// message in m_problem, which parse() hands to the caller. It keeps views into the bytes it was
// given, so these must outlive it.
class Parser
{
public:
    explicit Parser(QByteArrayView bytes)
    {
        // Only lines closed by a line feed are kept. If "D 12" was cut to "D 1", reading it would
        // mark entry 1 as done in place of entry 12.
        qsizetype start = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                m_lines.append(bytes.sliced(start, i - start));
                start = i + 1;
            }
        }
        // What follows the last line end is a record cut short by a kill: left out.
    }

    std::optional<Journal> parse(QString *why)
    {
        if (m_lines.isEmpty())
            return fail(why, fileopsmsg::kJournalNotOurs);
        const QByteArrayView header = m_lines[0];
        m_next = 1;
        Journal journal;
        if (header == kHeader) {
            // A successful runV2 stops at the end or at a line starting with "run ", and moves
            // past its own first line, so the loop always advances.
            while (m_next < m_lines.size()) {
                JournalRun run;
                if (!runV2(run))
                    return fail(why, m_problem);
                journal.runs.push_back(std::move(run));
            }
        } else if (header == kHeaderV1) {
            JournalRun run;
            if (!runV1(run))
                return fail(why, m_problem);
            // The older form holds a single run. Its records end early only at a line starting
            // with "run ", which has no place there.
            if (m_next < m_lines.size())
                return fail(why, fileopsmsg::journalBadLine(m_next + 1));
            journal.runs.push_back(std::move(run));
        } else if (header.startsWith(kHeaderStem)) {
            return fail(why, fileopsmsg::journalOtherVersion(QString::fromLatin1(header)));
        } else {
            return fail(why, fileopsmsg::kJournalNotOurs);
        }
        // A header with no run behind it is treated as a journal cut short, so a parsed journal
        // has at least one run.
        if (journal.runs.empty())
            return fail(why, fileopsmsg::kJournalCut);
        return journal;
    }

private:
    std::optional<Journal> fail(QString *why, const QString &problem)
    {
        if (why)
            *why = problem;
        return std::nullopt;
    }

    // Returns false so that a helper can store the message and give up in one statement.
    bool problem(const QString &text)
    {
        m_problem = text;
        return false;
    }

    // Each entry takes a line of its own, so a count above the lines left cannot be right. With 10
    // lines and m_next at 1, a count of 10 is refused. This also bounds the memory that plan()
    // reserves from a number in the file.
    bool count(QByteArrayView field, qulonglong &n)
    {
        if (!parseNumber(field, n))
            return problem(fileopsmsg::journalBadLine(m_next + 1));
        if (n > static_cast<qulonglong>(m_lines.size() - m_next))
            return problem(fileopsmsg::kJournalCut);
        return true;
    }

    bool kind(QByteArrayView field, JournalRun &run)
    {
        qulonglong k = 0;
        if (!parseNumber(field, k) || k >= kKindCount)
            return problem(fileopsmsg::journalBadLine(m_next + 1));
        run.kind = static_cast<RenamingKind>(k);
        return true;
    }

    // "R" [row] device inode folder old new, as percent-encoded bytes.
    bool entry(bool withRow, JournalRun &run)
    {
        // Meeting the end mark here means fewer entries than the count promised.
        if (m_next >= m_lines.size() || m_lines[m_next] == kEnd)
            return problem(fileopsmsg::kJournalCut);
        const QList<QByteArrayView> f = split(m_lines[m_next]);
        // The letter, three numbers and three names make 7 fields; the older form has no row and
        // so has 6.
        const qsizetype fields = withRow ? 7 : 6;
        if (f.size() != fields || f[0] != "R")
            return problem(fileopsmsg::journalBadLine(m_next + 1));
        qsizetype i = 1;
        qulonglong row = 0, device = 0, inode = 0;
        // The index moves past the row only when there is one, so that i ends on the folder field:
        // 4 with a row, 3 without. The limit on row keeps the cast to int below from changing its
        // value.
        if ((withRow && !parseNumber(f[i++], row)) || row > qulonglong(INT_MAX)
            || !parseNumber(f[i++], device) || !parseNumber(f[i++], inode))
            return problem(fileopsmsg::journalBadLine(m_next + 1));
        JournalEntry e;
        e.rename = {decoded(f[i]), decoded(f[i + 1]),    decoded(f[i + 2]), device,
                    inode,         static_cast<int>(row)};
        e.valid = isValidEntry(e.rename);
        run.entries.push_back(std::move(e));
        ++m_next;
        return true;
    }

    // Exactly n entries and then the end mark. One entry more than n stands where the mark is
    // expected and fails the run, so a plan is taken whole or not at all.
    bool plan(bool withRow, qulonglong n, JournalRun &run)
    {
        run.entries.reserve(static_cast<size_t>(n));
        for (qulonglong i = 0; i < n; ++i) {
            if (!entry(withRow, run))
                return false;
        }
        if (m_next >= m_lines.size() || m_lines[m_next] != kEnd)
            return problem(fileopsmsg::kJournalCut);
        ++m_next;
        return true;
    }

    // "D index" lines up to the next run or the end.
    bool records(JournalRun &run)
    {
        // Stops without consuming the next "run " line, which parse() hands to runV2 as the start
        // of another run.
        while (m_next < m_lines.size() && !m_lines[m_next].startsWith("run ")) {
            const QByteArrayView line = m_lines[m_next];
            qulonglong index = 0;
            if (!line.startsWith("D ") || !parseNumber(line.sliced(2), index))
                return problem(fileopsmsg::journalBadLine(m_next + 1));
            // An index past the plan is passed over without failing the journal. A repeated index
            // only sets the same flag again.
            if (index < run.entries.size())
                run.entries[static_cast<size_t>(index)].done = true;
            ++m_next;
        }
        return true;
    }

    bool runV2(JournalRun &run)
    {
        const QList<QByteArrayView> f = split(m_lines[m_next]);
        qulonglong n = 0;
        if (f.size() != 3 || f[0] != "run" || !kind(f[1], run))
            return problem(fileopsmsg::journalBadLine(m_next + 1));
        // The count is checked while m_next is still on the run line, so a bad line is reported
        // under the right number.
        if (!count(f[2], n))
            return false;
        ++m_next;
        return plan(true, n, run) && records(run);
    }

    // The previous version: "kind K", "count N", the plan without rows, "end", records.
    bool runV1(JournalRun &run)
    {
        // All three fixed lines must be there before they are indexed below.
        if (m_lines.size() < 3 || !m_lines[1].startsWith("kind ")
            || !m_lines[2].startsWith("count "))
            return problem(fileopsmsg::kJournalCut);
        // Set by hand before each check, because kind() and count() take the line number for their
        // messages, and count() the lines left, from m_next.
        m_next = 1;
        if (!kind(m_lines[1].sliced(5), run))
            return false;
        m_next = 2;
        qulonglong n = 0;
        if (!count(m_lines[2].sliced(6), n))
            return false;
        m_next = 3;
        return plan(false, n, run) && records(run);
    }

    // Keeps empty fields, also at the end: "R 0 " gives "R", "0" and an empty one. An empty name
    // therefore does not shift the fields behind it. The loop runs one step past the last byte to
    // close the final field.
    static QList<QByteArrayView> split(QByteArrayView line)
    {
        QList<QByteArrayView> out;
        qsizetype start = 0;
        for (qsizetype i = 0; i <= line.size(); ++i) {
            if (i == line.size() || line[i] == ' ') {
                out.append(line.sliced(start, i - start));
                start = i + 1;
            }
        }
        return out;
    }

    QList<QByteArrayView> m_lines;
    // Counts from 0, while the messages count lines from 1, hence the m_next + 1 in them.
    qsizetype m_next = 0;
    QString m_problem;
};

// Reads the journal through an open descriptor of its folder (or the current folder's
// AT_FDCWD with the whole path), never through a link, never blocking on a FIFO.
JournalFile readAt(int folder, const QByteArray &name, const QString &path)
{
    JournalFile out;
    const int fd = ::openat(folder, name.constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Only a name that is not there means no journal. Other failures are reported as Damaged,
        // with ELOOP, which O_NOFOLLOW gives for a link, put into words of its own.
        if (errno == ENOENT)
            return out;
        out.state = JournalFile::State::Damaged;
        out.problem = fileopsmsg::journalUnreadable(
            path, errno == ELOOP ? fileopsmsg::kJournalIsALink : systemWords(errno));
        return out;
    }
    struct stat st;
    // The type is tested on the open descriptor, so nothing can be swapped in between the test and
    // the reading. The size limit is 1073741824 bytes.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxJournalBytes) {
        const bool regular = S_ISREG(st.st_mode);
        ::close(fd);
        out.state = JournalFile::State::Damaged;
        out.problem = fileopsmsg::journalUnreadable(
            path,
            regular ? fileopsmsg::kJournalTooLarge
                    : (S_ISDIR(st.st_mode) ? systemWords(EISDIR) : fileopsmsg::kJournalNotAFile));
        return out;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QString reason;
    // The descriptor passes to readAndClose, so the paths after this call do not close it.
    const std::optional<QByteArray> bytes = readAndClose(fd, &reason, kMaxJournalBytes);
    if (!bytes) {
        out.state = JournalFile::State::Damaged;
        out.problem = fileopsmsg::journalUnreadable(path, reason);
        return out;
    }
    QString why;
    if (auto journal = parseJournal(*bytes, &why)) {
        out.state = JournalFile::State::Read;
        out.journal = std::move(*journal);
    } else {
        out.state = JournalFile::State::Damaged;
        out.problem = fileopsmsg::journalUnreadable(path, why);
    }
    return out;
}

// A write may take only part of the bytes: if 60 of 100 go out, the next turn starts at byte 60
// with 40 left. A signal's interruption is retried; a write of 0 counts as failure, or the loop
// might not end.
bool writeAll(int fd, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done,
                                    static_cast<size_t>(bytes.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}

} // namespace

bool isSystemPath(const QString &path)
{
    return !path.contains(QChar(u'\0'));
}

FolderLook::Found FolderLook::look(const QString &folder, const QString &name)
{
    // The fallback that asks the system about one name; a failed lstat gives a Found whose exists
    // is false.
    const auto byName = [&] {
        struct stat st;
        return lstatOf(folder + name, st) ? foundOf(st) : Found{};
    };
    // Only names of the folder itself: a name with a separator is looked at by itself.
    if (!isOneComponent(name) || !folder.endsWith(QLatin1Char('/')))
        return byName();
    // Creates the folder's entry at the first look, so the count of looks starts at 0.
    Folder &f = m_folders[folder];
    // Looks 1 to 32 go by name and the 33rd reads the listing. After a failed reading the count
    // starts again from the lowest int, far below the limit, so the failing attempt is not
    // repeated at each look.
    if (!f.listed && ++f.looks > kLooksBeforeListing && !list(folder, f))
        f.looks = std::numeric_limits<int>::min(); // unreadable: by name from now on
    if (!f.listed)
        return byName();
    const auto it = f.names.constFind(filenames::toBytes(name));
    // Once a folder is listed, a name missing from the listing is answered as absent without
    // asking the system.
    if (it == f.names.constEnd())
        return {};
    // The values of Found are, in order: exists, regular, directory, device, inode.
    switch (it->type) {
    case DT_REG:
        return Found{true, true, false, f.device, it->inode};
    case DT_DIR:
        return Found{true, false, true, f.device, it->inode};
    case DT_UNKNOWN:
        return byName();
    default: // a link, a pipe, a device, a socket
        return Found{true, false, false, f.device, it->inode};
    }
}

// Without this call a listed folder would go on showing the old name and miss the new one. A
// folder not listed needs no update, since its names are asked of the system each time.
void FolderLook::renamed(const QString &folder, const QString &from, const QString &to)
{
    const auto it = m_folders.find(folder);
    if (it == m_folders.end() || !it->listed)
        return;
    if (const auto entry = it->names.constFind(filenames::toBytes(from));
        entry != it->names.constEnd()) {
        // Copied before the erase, which makes the iterator invalid. Type and inode move along
        // unchanged because a rename keeps the file's inode.
        const Entry moved = *entry;
        it->names.erase(entry);
        it->names.insert(filenames::toBytes(to), moved);
    }
}

// Sets listed only after the whole loop, so a folder that cannot be opened or examined keeps being
// looked at by name.
bool FolderLook::list(const QString &folder, Folder &into)
{
    if (!isSystemPath(folder))
        return false;
    DIR *dir = ::opendir(filenames::toBytes(folder).constData());
    if (!dir)
        return false;
    struct stat st;
    if (::fstat(::dirfd(dir), &st) != 0) {
        ::closedir(dir);
        return false;
    }
    // A directory entry carries an inode but no device, so the folder's own device stands for its
    // names.
    into.device = static_cast<quint64>(st.st_dev);
    while (const dirent *entry = ::readdir(dir))
        into.names.insert(QByteArray(entry->d_name),
                          Entry{static_cast<quint64>(entry->d_ino), entry->d_type});
    ::closedir(dir);
    into.listed = true;
    return true;
}

// Only looks and changes nothing on the disc. The device and inode noted here are what an undo
// later uses to recognise the file.
Plan planRename(const QString &folder, const QString &oldName, const QString &newName, int row,
                FolderLook *look)
{
    Plan plan;
    if (!isSystemPath(folder) || !isSystemPath(oldName)) {
        plan.status = PlanStatus::BadPath;
        return plan;
    }
    FolderLook::Found found;
    if (look) {
        found = look->look(folder, oldName);
    } else if (struct stat st; lstatOf(folder + oldName, st)) {
        found = foundOf(st);
    }
    // A folder under the old name ends as NoFile, just like a missing name; a link, a pipe or a
    // device goes on to NotAFile.
    if (!found.exists || found.directory)
        return plan; // NoFile
    if (!found.regular) {
        plan.status = PlanStatus::NotAFile;
        return plan;
    }
    plan.status = PlanStatus::Planned;
    plan.rename = PlannedRename{folder, oldName, newName, found.device, found.inode, row};
    return plan;
}

QString journalPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/songrove/last-renaming.journal");
}

// A run of kind 1 with one file gives "run 1 1", then a line such as "R 7 2049 131 %2Fmusic%2F
// a.mp3 b.mp3", then "end". Parser::entry() reads the fields in this same order, so the two must
// change together.
QByteArray serializeRun(RenamingKind kind, const std::vector<PlannedRename> &plan)
{
    QByteArray out;
    // About 100 bytes for each entry is only an estimate to save reallocations; longer lines still
    // fit.
    out.reserve(static_cast<qsizetype>(plan.size()) * 100 + 32);
    out += "run " + QByteArray::number(static_cast<int>(kind)) + ' '
        + QByteArray::number(static_cast<qulonglong>(plan.size())) + '\n';
    for (const PlannedRename &r : plan) {
        out += "R " + QByteArray::number(r.row) + ' ' + QByteArray::number(r.device) + ' '
            + QByteArray::number(r.inode) + ' ' + encoded(r.folder) + ' ' + encoded(r.oldName) + ' '
            + encoded(r.newName) + '\n';
    }
    out += kEnd;
    out += '\n';
    return out;
}

QByteArray doneRecord(size_t index)
{
    return "D " + QByteArray::number(static_cast<qulonglong>(index)) + '\n';
}

// Writes the current format, so a run read from the older one is converted when it is kept; its
// rows are then 0. The header is written even for a journal without runs, which begin() relies on
// when it adds its plan behind it.
QByteArray serializeJournal(const Journal &journal)
{
    QByteArray out = QByteArray(kHeader) + '\n';
    for (const JournalRun &run : journal.runs) {
        std::vector<PlannedRename> plan;
        plan.reserve(run.entries.size());
        for (const JournalEntry &e : run.entries)
            plan.push_back(e.rename);
        out += serializeRun(run.kind, plan);
        // Records belong to the plan right before them and their index counts within that run, so
        // they must come before the next run is written.
        for (size_t i = 0; i < run.entries.size(); ++i) {
            if (run.entries[i].done)
                out += doneRecord(i);
        }
    }
    return out;
}

// The bytes are checked as a whole before any line is parsed, so one foreign byte anywhere refuses
// the journal.
std::optional<Journal> parseJournal(QByteArrayView bytes, QString *why)
{
    if (!onlyOurBytes(bytes)) {
        if (why)
            *why = fileopsmsg::kJournalNotOurs;
        return std::nullopt;
    }
    return Parser(bytes).parse(why);
}

// Takes no lock, so a run in progress may replace or extend the journal meanwhile. Where the
// answer leads to a change, readJournalLocked is the one to use.
JournalFile readJournal(const QString &path)
{
    const JournalPlace place = placeOf(path);
    const int folder = ::open(filenames::nativePath(place.folder).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return JournalFile{};
    JournalFile out = readAt(folder, place.name, path);
    ::close(folder);
    return out;
}

JournalFile readJournalLocked(const JournalLock &lock, const QString &path)
{
    return readAt(lock.folder(), placeOf(path).name, path);
}

// Without a look each name is asked of the system afresh; with one, the answer may come from a
// listing read earlier.
EntryFile whereIs(const PlannedRename &r, FolderLook *look)
{
    const bool atOld = look ? holdsPlannedFile(*look, r.oldName, r)
                            : holdsPlannedFile(r.oldPath(), r);
    const bool atNew = look ? holdsPlannedFile(*look, r.newName, r)
                            : holdsPlannedFile(r.newPath(), r);
    if (atOld && atNew) {
        // One file under both names: a file system that ignores letter case finds it under
        // either; the folder's listing tells which name it has.
        const QByteArray folder = filenames::toBytes(r.folder);
        const bool listsNew = detail::listsName(folder, filenames::toBytes(r.newName));
        const bool listsOld = detail::listsName(folder, filenames::toBytes(r.oldName));
        // After renaming song.mp3 to Song.mp3 on such a file system both looks succeed, but only
        // Song.mp3 is listed. If both names are listed, as with two hard links to one file, or
        // neither is, the old name wins and the file counts as not moved.
        return listsNew && !listsOld ? EntryFile::UnderNewName : EntryFile::UnderOldName;
    }
    if (atOld)
        return EntryFile::UnderOldName;
    return atNew ? EntryFile::UnderNewName : EntryFile::Elsewhere;
}

bool toTakeBack(const JournalEntry &entry)
{
    // The order saves work and matters for entries that are not valid: these and the recorded ones
    // are settled without looking at the disc.
    return !entry.valid || entry.done || whereIs(entry.rename) == EntryFile::UnderNewName;
}

// Goes from the newest run back, so a last run that moved nothing is passed over for the one
// before it. The pointer leads into the given journal and holds only while that journal lives
// unchanged.
const JournalRun *lastUndoableRun(const Journal &journal)
{
    for (auto run = journal.runs.rbegin(); run != journal.runs.rend(); ++run) {
        for (const JournalEntry &e : run->entries) {
            if (toTakeBack(e))
                return &*run;
        }
    }
    return nullptr;
}

// Result must not be null, while reason may be. An flock belongs to the open file, so a second
// take on the same path in this process is also Busy while the first lock lives.
std::unique_ptr<JournalLock> JournalLock::take(const QString &path, Result *result, QString *reason)
{
    auto failed = [&](int error) {
        *result = Result::Failed;
        if (reason)
            *reason = systemWords(error);
        return nullptr;
    };
    const JournalPlace place = placeOf(path);
    if (!QDir().mkpath(place.folder)) {
        struct stat st;
        // When something is already there but the folder could not be made, it is reported as not
        // being a directory.
        return failed(::stat(filenames::nativePath(place.folder).constData(), &st) == 0 ? ENOTDIR
                                                                                        : errno);
    }
    const int folder = ::open(filenames::nativePath(place.folder).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return failed(errno);
    // The lock is on a file of its own because replaceJournal puts a new file in the journal's
    // place, and a lock on the old one would no longer keep others out.
    const QByteArray lockName = place.name + ".lock";
    const int lock = ::openat(folder, lockName.constData(),
                              O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                              0600);
    struct stat st;
    if (lock < 0 || ::fstat(lock, &st) != 0 || !S_ISREG(st.st_mode)) {
        // The error is saved before the closes, which may change errno. Something other than a
        // regular file has no errno of its own and is given EINVAL.
        const int error = lock < 0 ? errno : EINVAL;
        if (lock >= 0)
            ::close(lock);
        ::close(folder);
        return failed(error == ELOOP ? EINVAL : error);
    }
    // Does not wait: a lock held elsewhere comes back at once as EWOULDBLOCK, which is Busy and
    // not a failure.
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(lock);
        ::close(folder);
        if (error == EWOULDBLOCK) {
            *result = Result::Busy;
            return nullptr;
        }
        return failed(error);
    }
    *result = Result::Taken;
    // From here the lock object owns both descriptors.
    return std::unique_ptr<JournalLock>(new JournalLock(folder, lock));
}

// The lock file stays on the disc. If it were deleted, one program could hold a lock on the
// removed file while another locked a new file of the same name.
JournalLock::~JournalLock()
{
    ::close(m_lock); // releases the lock
    ::close(m_folder);
}

// The caller must close the descriptor returned. Since the open file is renamed into place, it
// then is the journal itself, positioned behind the bytes written, and further writes append to
// it. Here reason must not be null.
int replaceJournal(const JournalLock &lock, const QString &path, QByteArrayView bytes,
                   QString *reason)
{
    const QByteArray name = placeOf(path).name;
    QByteArray temporary;
    int fd = -1;
    // O_EXCL refuses a name already in use, and only that failure leads to another random name;
    // after any other error a new name would not help.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = '.' + name + '.'
            + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        fd = ::openat(lock.folder(), temporary.constData(),
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        *reason = systemWords(errno);
        return -1;
    }
    // The order matters: content reaches the disc before the name does, so a crash leaves either
    // the old journal or the whole new one. On failure the temporary file is removed and the old
    // journal is untouched. The reason is taken first, as the calls after it may change errno.
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0
        || ::renameat(lock.folder(), temporary.constData(), lock.folder(), name.constData()) != 0) {
        *reason = systemWords(errno);
        ::close(fd);
        ::unlinkat(lock.folder(), temporary.constData(), 0);
        return -1;
    }
    ::fsync(lock.folder());
    return fd;
}

void removeJournal(const JournalLock &lock, const QString &path)
{
    ::unlinkat(lock.folder(), placeOf(path).name.constData(), 0);
}

// Must be called before the first file of the plan is renamed. Busy means that nothing was
// touched. With Unwritable the writer is null, which performRename accepts.
JournalStart JournalWriter::begin(const QString &path, RenamingKind kind,
                                  const std::vector<PlannedRename> &plan)
{
    JournalStart start;
    JournalLock::Result taken = JournalLock::Result::Failed;
    std::unique_ptr<JournalLock> lock = JournalLock::take(path, &taken, &start.reason);
    if (taken == JournalLock::Result::Busy) {
        start.status = JournalStart::Status::Busy;
        return start;
    }
    if (!lock) {
        start.status = JournalStart::Status::Unwritable;
        return start;
    }

    // The last run that renamed something stays before this one until this one renames.
    std::optional<JournalRun> previous;
    // Read only once the lock is held, so no other run can change the journal between this reading
    // and the replacement. A damaged journal has no run to keep and is simply replaced.
    JournalFile old = readJournalLocked(*lock, path);
    if (old.state == JournalFile::State::Read) {
        if (const JournalRun *run = lastUndoableRun(old.journal))
            previous = *run;
    }
    Journal head;
    if (previous)
        head.runs.push_back(*previous);
    // The new plan comes last in the file because the records appended later count for the run
    // right before them.
    const QByteArray bytes = serializeJournal(head) + serializeRun(kind, plan);
    const int fd = replaceJournal(*lock, path, bytes, &start.reason);
    if (fd < 0) {
        // An undo must never take back an older run in place of this one.
        removeJournal(*lock, path);
        start.status = JournalStart::Status::Unwritable;
        return start;
    }
    // The writer takes over the lock and the descriptor and keeps a copy of the former run for its
    // destructor.
    start.writer.reset(new JournalWriter(path, std::move(lock), fd, std::move(previous)));
    return start;
}

// The lock is a member and is released only after this body, so the journal is tidied while other
// programs are still kept out. After a kill this does not run, and lastUndoableRun passes over the
// idle run instead.
JournalWriter::~JournalWriter()
{
    flush();
    ::close(m_fd);
    // A run that renamed nothing leaves the journal as it found it.
    if (!m_anyDone) {
        if (m_previous) {
            QString reason;
            // Writes only the former run, with its done records, so the plan that moved nothing
            // disappears from the journal.
            const int fd = replaceJournal(*m_lock, m_path, serializeJournal(Journal{{*m_previous}}),
                                          &reason);
            if (fd >= 0)
                ::close(fd);
        } else {
            removeJournal(*m_lock, m_path);
        }
    }
}

// Sets m_anyDone at once, even while the record waits, because it tells the destructor whether a
// file has moved, not whether that is written. With a batch of 0 the size test holds each time.
// With 65536 bytes, records like "D 12345", 8 bytes with the line feed, go out 8192 at a time.
void JournalWriter::recordDone(size_t index)
{
    m_pending += doneRecord(index);
    m_anyDone = true;
    if (m_pending.size() >= m_batchBytes)
        flush();
}

void JournalWriter::flush()
{
    // A record that cannot be written leaves the undo to its look at the file itself.
    if (!m_pending.isEmpty())
        writeAll(m_fd, m_pending);
    m_pending.clear();
}

// The records a run keeps in memory before it writes them.
constexpr qsizetype kJournalBatchBytes = qsizetype(64) << 10;

// The index must be the entry's position in the plan given to begin(). The record follows the
// rename: a kill between the two leaves a moved file that whereIs still finds, whereas the other
// order could record a rename that never happened.
RenameResult performRename(const PlannedRename &rename, JournalWriter *journal, size_t index)
{
    const RenameResult result = renameNoReplace(rename.folder, rename.oldName, rename.newName);
    if (journal && result.status == RenameStatus::Renamed)
        journal->recordDone(index);
    return result;
}

// Runs on after a failed rename, as the result goes to onResult and does not end the loop.
RunJournal runPlan(const std::vector<PlannedRename> &plan, RenamingKind kind, const QString &path,
                   const std::function<void(size_t index, const RenameResult &result)> &onResult)
{
    RunJournal out;
    JournalStart start;
    // An empty plan opens no journal, so the last renaming stays there to be undone; the status
    // remains Written.
    if (!plan.empty() && !path.isEmpty()) {
        start = JournalWriter::begin(path, kind, plan);
        out.status = start.status;
        out.reason = start.reason;
        // Returns before the loop, so onResult is not called for any file. Unwritable goes on with
        // a null writer.
        if (start.status == JournalStart::Status::Busy)
            return out;
        // A write per file would cost a run of 100,000 files a third of its time; a lost
        // record costs nothing (see recordDone).
        if (start.writer)
            start.writer->setBatchBytes(kJournalBatchBytes);
    }
    for (size_t i = 0; i < plan.size(); ++i)
        onResult(i, performRename(plan[i], start.writer.get(), i));
    // The writer inside start is destroyed on leaving, which writes the waiting records and
    // releases the lock.
    return out;
}

} // namespace songrove::fileops
