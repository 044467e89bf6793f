#pragma once

#include <QByteArray>

#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;

// Copies an index's write-ahead log into its database while a long sync goes on: on a thread
// and through a connection of its own, each time it is told that a transaction was
// committed. The sync's writes then never wait for the copying, and what is left to copy at
// its end is its last transaction only. The copy never waits for a reader or a writer (a
// passive checkpoint): what it cannot copy yet is copied the next time. When the index
// cannot be opened a second time, nothing is copied here and the sync copies it all itself.
namespace songrove::lyrics {

class LogCopier
{
public:
    // name: the database file's name as the system spells it.
    explicit LogCopier(const QByteArray &name);
    // Finishes the copy under way, if any, and closes the connection.
    ~LogCopier();
    LogCopier(const LogCopier &) = delete;
    LogCopier &operator=(const LogCopier &) = delete;

    void committed();

private:
    void run();

    sqlite3 *m_db = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_due = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace songrove::lyrics
