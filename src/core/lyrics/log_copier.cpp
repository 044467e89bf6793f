#include "core/lyrics/log_copier.h"

#include <sqlite3.h>

namespace songrove::lyrics {

LogCopier::LogCopier(const QByteArray &name)
{
    // Never creates the file: it is the index's, opened already.
    if (sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr)
            != SQLITE_OK
        // The connection learns that the database keeps a log by reading it once; the
        // copies then make sure of the database file as the index's own would.
        || sqlite3_exec(m_db, "PRAGMA synchronous = NORMAL; PRAGMA schema_version", nullptr,
                        nullptr, nullptr)
            != SQLITE_OK) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return;
    }
    m_thread = std::thread([this] { run(); });
}

LogCopier::~LogCopier()
{
    if (m_thread.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    sqlite3_close_v2(m_db);
}

void LogCopier::committed()
{
    if (!m_db)
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_due = true;
    }
    m_wake.notify_one();
}

void LogCopier::run()
{
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_due || m_stop; });
            if (m_stop)
                return;
            m_due = false;
        }
        // A failure (another program copying, a lock) leaves the log for the next copy.
        sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
}

} // namespace songrove::lyrics
