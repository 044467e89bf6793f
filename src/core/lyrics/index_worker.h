#pragma once

#include "core/lyrics/path_list.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

namespace songrove::lyrics {

class IndexWorker;

// The lyrics index kept up to date in the background: a thread of its own with its own
// connection to the index, fed with copies of the paths it needs. Each request replaces
// the one running (which stops between two files and keeps what it wrote); results come
// back as signals on the owner's thread.
class LyricsIndexer final : public QObject
{
    Q_OBJECT
public:
    explicit LyricsIndexer(const QString &indexPath, QObject *parent = nullptr);
    ~LyricsIndexer() override;

    // Brings the index up to date for these files.
    void refresh(PathList paths);
    // Brings it up to date, then finds the phrase (folded words) in these files.
    void find(const QStringList &paths, const QStringList &phrase);
    // A request is running or waiting.
    bool busy() const { return m_pending > 0; }

signals:
    void progress(int done, int total);
    // A refresh ended (not when a newer request replaced it).
    void refreshed(int files, int readable);
    // A find ended: the files whose lyrics hold the phrase, and how many files could be read.
    void found(const QStringList &phrase, const QStringList &paths, int readable);
    // What the user should be told: the index was rebuilt or bypassed.
    void message(const QString &text);
    // Every request is done (after its refreshed or found).
    void idle();

private:
    friend class IndexWorker;
    void finished();

    QThread m_thread;
    IndexWorker *m_worker = nullptr;
    std::atomic<quint64> m_generation{0};
    int m_pending = 0;
};

} // namespace songrove::lyrics
