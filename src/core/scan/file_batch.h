#pragma once

#include <memory>
#include <span>

namespace songrove {

// Opens and reads files in batches through the system's submission queue (io_uring): a
// batch of opens is one call, a batch of reads another, where plain calls take one a file.
// Where the system grants no queue (an old kernel, a sandbox that forbids it), ready() is
// false and the caller opens and reads each file itself.
class FileBatch
{
public:
    static constexpr int kMaxFiles = 64;      // requests in one batch at most
    static constexpr int kNotTried = 1 << 30; // a result: the queue did not take the request

    // wanted false: no queue is asked for, as where none is granted.
    explicit FileBatch(bool wanted);
    ~FileBatch();
    FileBatch(const FileBatch &) = delete;
    FileBatch &operator=(const FileBatch &) = delete;

    bool ready() const { return m_queue != nullptr; }

    // Opens each name in the folder dirFd with the flags. results[i] is a descriptor, the
    // negated error of a failed open, or kNotTried.
    void open(int dirFd, std::span<const char *const> names, int flags, std::span<int> results);

    struct Read {
        int fd;
        char *buffer;
        unsigned size;          // bytes to read from the start of the file
        int result = kNotTried; // bytes read, the negated error, or kNotTried
    };
    void read(std::span<Read> reads);

private:
    struct Queue;
    // Submits the requests prepared in the queue and waits for each of them; a request's
    // index is its user data. A queue that fails to take them all is given up.
    void complete(std::span<int> results);

    std::unique_ptr<Queue> m_queue;
};

} // namespace songrove
