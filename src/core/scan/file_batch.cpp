/*
 * Sends a folder's opens and reads to io_uring in batches. open and read prepare one request per
 * item, tagged with its index, and complete submits them together and files each outcome under its
 * tag, since completions may arrive in any order. Both use the same ring, so one batch must end
 * before the next begins. Once the ring is dropped, later calls answer kNotTried.
 */
#include "core/scan/file_batch.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include <liburing.h>

namespace songrove {

struct FileBatch::Queue {
    io_uring ring{};
};

FileBatch::FileBatch(bool wanted)
{
    if (!wanted)
        return;
    auto queue = std::make_unique<Queue>();
    // Ownership passes only after a successful setup, so a non-null m_queue holds a ring that must
    // be shut down.
    if (io_uring_queue_init(kMaxFiles, &queue->ring, 0) == 0)
        m_queue = std::move(queue);
}

FileBatch::~FileBatch()
{
    if (m_queue)
        io_uring_queue_exit(&m_queue->ring);
}

void FileBatch::open(int dirFd, std::span<const char *const> names, int flags,
                     std::span<int> results)
{
    std::fill(results.begin(), results.end(), kNotTried);
    if (!m_queue)
        return;
    // The ring is sized for kMaxFiles requests, so names may hold no more than that.
    for (size_t i = 0; i < names.size(); ++i) {
        io_uring_sqe *sqe = io_uring_get_sqe(&m_queue->ring);
        io_uring_prep_openat(sqe, dirFd, names[i], flags, 0);
        io_uring_sqe_set_data64(sqe, i);
    }
    complete(results.first(names.size()));
}

void FileBatch::read(std::span<Read> reads)
{
    if (reads.empty())
        return;
    if (!m_queue) {
        for (Read &r : reads)
            r.result = kNotTried;
        return;
    }
    std::array<int, kMaxFiles> results;
    for (size_t i = 0; i < reads.size(); ++i) {
        io_uring_sqe *sqe = io_uring_get_sqe(&m_queue->ring);
        io_uring_prep_read(sqe, reads[i].fd, reads[i].buffer, reads[i].size, 0);
        io_uring_sqe_set_data64(sqe, i);
    }
    complete(std::span(results).first(reads.size()));
    for (size_t i = 0; i < reads.size(); ++i)
        reads[i].result = results[i];
}

void FileBatch::complete(std::span<int> results)
{
    std::fill(results.begin(), results.end(), kNotTried);
    io_uring &ring = m_queue->ring;
    const int submitted = io_uring_submit_and_wait(&ring, unsigned(results.size()));
    // The system reports how many requests it took even when a signal cut the wait short.
    bool whole = submitted == int(results.size());
    // If 7 of 10 requests were taken, 7 completions are reaped and the other 3 results stay
    // kNotTried; a negative count reaps none.
    for (int reaped = 0; reaped < std::max(submitted, 0);) {
        io_uring_cqe *cqe = nullptr;
        const int waited = io_uring_wait_cqe(&ring, &cqe);
        if (waited == -EINTR)
            continue;
        if (waited < 0) {
            whole = false;
            break;
        }
        const auto index = size_t(io_uring_cqe_get_data64(cqe));
        if (index < results.size())
            results[index] = cqe->res;
        io_uring_cqe_seen(&ring, cqe);
        ++reaped;
    }
    if (!whole) {
        // Requests left in the queue would go with the next batch: the queue goes instead.
        io_uring_queue_exit(&ring);
        // Leaves m_queue null so that the destructor does not shut the ring down a second time.
        m_queue.reset();
    }
}

} // namespace songrove
