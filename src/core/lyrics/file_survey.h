#pragma once

#include "core/lyrics/index_words.h"
#include "core/lyrics/lyrics_file.h"
#include "core/lyrics/path_list.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// A look at many song files on a few threads, for the index: each file's stamp is compared
// with the one the index holds, and a file that is new or changed is read and its words
// folded. The index takes the results in the order of the paths while the threads look
// further ahead (a bounded way), so that reading and writing the index overlap. The looks
// are kept in a ring as long as the look-ahead, whatever the number of paths; a thread frees
// the look it replaces, so that the index spends no time on that.
namespace songrove::lyrics {

struct FileLook {
    enum class State : quint8 {
        Unchanged,  // the stamp is the one the index holds
        Read,       // read: stamp and words are the file's
        Missing,    // no regular file at the path
        Unreadable, // there, but it could not be read
    };
    State state = State::Missing;
    QString path; // the path looked at (set by the survey)
    FileStamp stamp;
    IndexWords words;
};

// What a file gives the index, looked at on the calling thread (its stamp read through
// `stamps`).
FileLook lookAt(const QString &path, const FileStamp *known, FolderStamps &stamps);

class FileSurvey
{
public:
    // known: the stamps the index holds by path; read only while the survey runs.
    FileSurvey(const PathList &paths, const QHash<QString, FileStamp> &known, int threads);
    ~FileSurvey();
    FileSurvey(const FileSurvey &) = delete;
    FileSurvey &operator=(const FileSurvey &) = delete;

    // The look at paths[i], waiting for it; it stays until the next is taken. Taken in
    // order: i = 0, 1, 2...
    const FileLook &take(qsizetype i);

    // A sensible number of threads for `files` files.
    static int threadsFor(qsizetype files);

private:
    void work();

    const PathList &m_paths;
    const QHash<QString, FileStamp> &m_known;
    std::vector<FileLook> m_looks;  // the look at path i in slot i % size
    std::vector<qsizetype> m_ready; // by slot: the path whose look is there, -1 for none
    std::mutex m_mutex;
    std::condition_variable m_lookReady; // the index waits on it
    std::condition_variable m_room;      // the threads wait on it
    qsizetype m_next = 0;                // the next path a thread takes
    qsizetype m_taken = 0;               // the looks the index took
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

} // namespace songrove::lyrics
