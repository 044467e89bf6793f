#include "core/lyrics/file_survey.h"

#include <algorithm>

namespace songrove::lyrics {

namespace {

// How far the threads may look ahead of the index: bounds the words held at once.
constexpr qsizetype kLookAhead = 1024;
// The files a thread takes at once: one lock for them all.
constexpr qsizetype kChunk = 16;
// The looks kept at once: those ahead, the chunks being filled past it and the one the
// index holds. A slot is filled again only once the index is done with its last look.
constexpr qsizetype kRing = kLookAhead + 2 * kChunk;
// More threads than this make the file system's own work slower here, not faster.
constexpr int kMaxThreads = 8;
// Fewer files than this a thread are not worth one.
constexpr qsizetype kFilesPerThread = 64;

} // namespace

FileLook lookAt(const QString &path, const FileStamp *known, FolderStamps &stamps)
{
    FileLook look;
    const std::optional<FileStamp> stamp = stamps.stamp(path);
    if (!stamp)
        return look; // Missing
    if (known && *known == *stamp) {
        look.state = FileLook::State::Unchanged;
        look.stamp = *stamp;
        return look;
    }
    const FileBytes file = readWholeFile(path);
    if (!file.bytes) {
        look.state = FileLook::State::Unreadable;
        return look;
    }
    look.state = FileLook::State::Read;
    look.stamp = file.stamp;
    look.words = IndexWords(foldedWords(readSyllables(*file.bytes).texts));
    return look;
}

int FileSurvey::threadsFor(qsizetype files)
{
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    return int(std::clamp<qsizetype>(files / kFilesPerThread, 1, std::min(cores, kMaxThreads)));
}

FileSurvey::FileSurvey(const PathList &paths, const QHash<QString, FileStamp> &known, int threads)
    : m_paths(paths),
      m_known(known),
      m_looks(size_t(std::min(paths.size(), kRing))),
      m_ready(m_looks.size(), -1)
{
    for (int i = 0; i < std::max(1, threads); ++i)
        m_threads.emplace_back([this] { work(); });
}

FileSurvey::~FileSurvey()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_room.notify_all();
    for (std::thread &t : m_threads)
        t.join();
}

void FileSurvey::work()
{
    FolderStamps stamps;
    const size_t ring = m_looks.size();
    for (;;) {
        qsizetype first = 0;
        qsizetype end = 0;
        {
            std::unique_lock lock(m_mutex);
            m_room.wait(lock, [this] {
                return m_stop || m_next >= m_paths.size() || m_next < m_taken + kLookAhead;
            });
            if (m_stop || m_next >= m_paths.size())
                return;
            first = m_next;
            end = std::min<qsizetype>(first + kChunk, m_paths.size());
            m_next = end;
        }
        // The slots of these paths held looks the index took before its last one (the
        // look-ahead is shorter than the ring): no one else reads or writes them now.
        for (qsizetype i = first; i < end; ++i) {
            QString path = m_paths.at(i);
            const auto known = m_known.constFind(path);
            FileLook &look = m_looks[size_t(i) % ring];
            look = lookAt(path, known == m_known.constEnd() ? nullptr : &*known, stamps);
            look.path = std::move(path);
        }
        {
            const std::lock_guard lock(m_mutex);
            for (qsizetype i = first; i < end; ++i)
                m_ready[size_t(i) % ring] = i;
        }
        m_lookReady.notify_one();
    }
}

const FileLook &FileSurvey::take(qsizetype i)
{
    bool roomMade = false;
    {
        std::unique_lock lock(m_mutex);
        const size_t slot = size_t(i) % m_looks.size();
        m_lookReady.wait(lock, [this, i, slot] { return m_ready[slot] == i; });
        m_taken = i + 1;
        // Waiting threads go on once a quarter of the look-ahead is free again, not at each
        // look taken.
        roomMade = m_taken % (kLookAhead / 4) == 0;
    }
    if (roomMade)
        m_room.notify_all();
    return m_looks[size_t(i) % m_looks.size()];
}

} // namespace songrove::lyrics
