/*
 * Runs index requests one at a time on a thread of their own. A request takes a new generation
 * number on the caller's side and is queued to the worker, which compares that number with the
 * latest one to drop or stop outdated work. Results are emitted from the worker's thread as the
 * owner's signals, and a queued call to finished() then closes the request's count.
 */
#include "core/lyrics/index_worker.h"

#include "core/lyrics/lyrics_search.h"

#include <memory>

namespace songrove::lyrics {

// Lives on the indexer's thread; opens the index there at its first request.
class IndexWorker final : public QObject
{
public:
    IndexWorker(LyricsIndexer &owner, QString path) : m_owner(owner), m_path(std::move(path)) {}

    void refresh(quint64 generation, const PathList &paths)
    {
        if (!current(generation))
            return;
        openOnce();
        const LyricsIndex::SyncResult result = m_index.sync(paths, progressOf(generation),
                                                            cancelledOf(generation));
        if (result.message)
            emit m_owner.message(*result.message);
        if (!result.cancelled)
            emit m_owner.refreshed(int(paths.size()), result.read + result.kept);
    }

    void find(quint64 generation, const QStringList &paths, const QStringList &phrase)
    {
        // A request overtaken while it waited in the queue ends here, before the index is touched.
        if (!current(generation))
            return;
        openOnce();
        const SearchResult result = searchLyrics(m_index, paths, phrase, progressOf(generation),
                                                 cancelledOf(generation));
        for (const QString &text : result.messages)
            emit m_owner.message(text);
        if (!result.cancelled)
            emit m_owner.found(phrase, result.paths, result.readable);
    }

private:
    // With refresh as 1 and a later find as 2, current(1) turns false at once, so the refresh's
    // progress falls silent and its cancel check answers true.
    bool current(quint64 generation) const { return m_owner.m_generation.load() == generation; }
    LyricsIndex::Progress progressOf(quint64 generation)
    {
        return [this, generation](LyricsIndex::SyncProgress at) {
            if (current(generation))
                emit m_owner.progress(at.done, at.total);
        };
    }
    LyricsIndex::Cancelled cancelledOf(quint64 generation)
    {
        return [this, generation] { return !current(generation); };
    }
    void openOnce()
    {
        if (m_opened)
            return;
        // Set before the attempt, so a failed open is neither repeated nor reported again.
        m_opened = true;
        if (const auto told = m_index.open(m_path))
            emit m_owner.message(*told);
    }

    LyricsIndexer &m_owner;
    QString m_path;
    LyricsIndex m_index;
    bool m_opened = false;
};

LyricsIndexer::LyricsIndexer(const QString &indexPath, QObject *parent) : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("LyricsIndex"));
    m_worker = new IndexWorker(*this, indexPath);
    m_worker->moveToThread(&m_thread);
    // The worker, and the index with it, is deleted on its own thread as that ends.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

LyricsIndexer::~LyricsIndexer()
{
    // Must come before quit(), which takes effect only once the running request returns to the
    // event loop.
    ++m_generation; // the request running stops between two files
    m_thread.quit();
    m_thread.wait();
}

void LyricsIndexer::refresh(PathList paths)
{
    const quint64 generation = ++m_generation;
    ++m_pending;
    // Shared, not copied, however the call is passed on.
    auto shared = std::make_shared<const PathList>(std::move(paths));
    QMetaObject::invokeMethod(m_worker, [this, generation, shared] {
        m_worker->refresh(generation, *shared);
        // Posted for dropped requests too, or m_pending would never return to 0. Being queued, it
        // changes the count on the owner's thread.
        QMetaObject::invokeMethod(this, &LyricsIndexer::finished, Qt::QueuedConnection);
    });
}

void LyricsIndexer::find(const QStringList &paths, const QStringList &phrase)
{
    const quint64 generation = ++m_generation;
    ++m_pending;
    QMetaObject::invokeMethod(m_worker, [this, generation, paths, phrase] {
        m_worker->find(generation, paths, phrase);
        QMetaObject::invokeMethod(this, &LyricsIndexer::finished, Qt::QueuedConnection);
    });
}

void LyricsIndexer::finished()
{
    // Two overlapping requests count 2, 1, 0: idle comes once, after the second.
    if (--m_pending == 0)
        emit idle();
}

} // namespace songrove::lyrics
