#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace songrove::fileops {

// What became of one copy.
enum class CopyStatus {
    Copied,        // the target now holds a whole copy of the source
    TargetExists,  // a file of that name was there already and was left untouched
    SourceMissing, // no file under the source path
    NotAFile,      // the source is a folder, a device or a pipe: nothing is copied
    BadName,       // the name has no usable file-name component (empty, "." or ".."), or
                   // a path holds a NUL, which would cut it short and name another file
    Failed,        // the system refused (no target folder, full disc, no access, ...)
};

struct CopyResult {
    CopyStatus status = CopyStatus::Failed;
    QString reason; // the system's words, for Failed

    bool copied() const { return status == CopyStatus::Copied; }
};

// The file-name component of a name cell: the text after its last separator. A name cell
// "../x.kar" or "sub/x.kar" gives "x.kar"; the result is empty when nothing usable is
// left ("", "." or "..").
QString fileNameComponent(const QString &nameCell);

// The copy routine of the program (the copy command, the different-files filter): copies
// files into one folder under the file-name component of their name cells, and never
// overwrites anything.
//
// - Each file's data go to a temporary file inside the folder (an unnamed one where the
//   file system has them). Once the files of a batch are written, one flush of the file
//   system (syncfs; fsync for a single file) makes them durable, and only then is each
//   linked under its name, or moved there by a rename that refuses to replace. So a crash
//   at any moment leaves only whole files under the names. A file of the target name that
//   exists, or appears meanwhile, is never touched: the result is TargetExists.
// - A copy that fails half way (a full disc, a read error) leaves no file under the
//   target name and no temporary file behind.
// - The copy gets the source's permission bits (less the umask, no set-id bits) and its
//   time of last modification, which the scan shows as the file's date and time.
// - Paths are texts as the scan stores them; non-UTF-8 bytes come back through
//   filenames::toBytes. The folder must exist: creating it is the caller's rule.
// - The .cdg of an MP3+G song (song_pairs.h) is copied with its .mp3, under the .mp3's new
//   base name; only the .mp3's result is reported.
//
// Use:
//     CopyBatch batch(folder);
//     for (...) batch.add(source, nameCell);   // index i of results()
//     batch.finish();                          // flush, then name every copy
//     batch.results()[i] ...
class CopyBatch
{
public:
    // allowUnnamed false takes the named temporaries that file systems without O_TMPFILE
    // (FAT, exFAT) get: for tests of that route.
    explicit CopyBatch(const QString &targetFolder, bool allowUnnamed = true);
    ~CopyBatch(); // finishes what was added
    CopyBatch(const CopyBatch &) = delete;
    CopyBatch &operator=(const CopyBatch &) = delete;

    // Writes the copy of sourcePath; its result stands once finish() ran (at once when it
    // failed). Copies wait open for the flush, as many as the process may keep open;
    // beyond that a batch is finished on the way.
    void add(const QString &sourcePath, const QString &nameCell);
    // Flushes every waiting copy to the disc, then names each.
    void finish();
    // One per add(), in order.
    const std::vector<CopyResult> &results() const { return m_results; }

private:
    // Where a copy's result goes: results(), or the partners' own list.
    struct Slot {
        bool partner;
        size_t index;
    };
    struct Waiting {
        Slot result;
        int fd;               // the copy, open
        QByteArray name;      // its name in the folder
        QByteArray temporary; // the named temporary ("" for an unnamed one)
    };
    void copyOne(const QString &sourcePath, const QString &component, Slot slot);
    CopyResult &resultOf(Slot slot);
    void place(const Waiting &w);
    size_t budget();

    QByteArray m_folderPath;
    int m_folder = -1;
    int m_folderError = 0;
    bool m_allowUnnamed;
    std::vector<Waiting> m_waiting;
    std::vector<CopyResult> m_results;
    std::vector<CopyResult> m_partnerResults;
    size_t m_budget = 0;
    long m_savedLimit = -1; // the soft limit of open files before a batch raised it
};

// One file, as a batch of one.
CopyResult copyFileNoReplace(const QString &sourcePath, const QString &targetFolder,
                             const QString &nameCell);

} // namespace songrove::fileops
