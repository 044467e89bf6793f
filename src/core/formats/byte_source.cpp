/*
 * Serves reads at any offset from memory, from an open file, or from a known head and tail with
 * zeros between. Each readAt first cuts the request to the source's size, and the copying after it
 * relies on that. A file read tries the given head, then one of two caches filled on demand, and
 * last a direct pread.
 */
#include "core/formats/byte_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace songrove::formats {

namespace {

// The part of [offset, offset + length) that lies in [0, size).
qint64 clampLength(qint64 offset, qint64 length, qint64 size)
{
    // With a size of 100, a request for 20 bytes at 90 gives 10. Subtracting from size, not adding
    // offset and length, keeps a huge length from overflowing.
    if (offset < 0 || length <= 0 || offset >= size)
        return 0;
    return std::min(length, size - offset);
}

} // namespace

qint64 MemorySource::readAt(qint64 offset, char *out, qint64 length)
{
    length = clampLength(offset, length, m_bytes.size());
    if (length > 0)
        std::memcpy(out, m_bytes.data() + offset, size_t(length));
    return length;
}

qint64 FileSource::readDirect(qint64 offset, char *out, qint64 length)
{
    qint64 done = 0;
    while (done < length) {
        const ssize_t got = ::pread(m_fd, out + done, size_t(length - done), off_t(offset + done));
        // A signal interrupted the call before it read anything, so the same range is asked for
        // again.
        if (got < 0 && errno == EINTR)
            continue;
        // Bytes already read are reported before the error: -1 is returned only when the failure
        // comes first.
        if (got < 0)
            return done > 0 ? done : -1;
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

FileSource::Cache *FileSource::cacheFor(qint64 offset, qint64 length)
{
    const qint64 end = offset + length;
    Cache *cache = nullptr;
    qint64 start = 0;
    // A range must lie wholly in one cache. In a file of 20000 bytes the tail starts at 3616, but
    // only ranges from 16384 on use it; one from 16000 to 17000 fits neither and is read directly.
    if (end <= std::min(m_size, kCachedBytes)) {
        cache = &m_head;
    } else if (offset >= m_size - kCachedBytes && offset >= kCachedBytes) {
        cache = &m_tail;
        start = m_size - kCachedBytes;
    } else {
        return nullptr;
    }
    // A failed read leaves length at -1, so the next request for this cache tries again.
    if (cache->length < 0) {
        cache->start = start;
        cache->length = readDirect(start, cache->bytes, std::min(kCachedBytes, m_size - start));
    }
    // A file that turned out shorter than it was, or failed to read, is read directly.
    return cache->length >= end - cache->start ? cache : nullptr;
}

qint64 FileSource::readAt(qint64 offset, char *out, qint64 length)
{
    length = clampLength(offset, length, m_size);
    if (length == 0)
        return 0;
    if (offset + length <= m_given.size()) {
        std::memcpy(out, m_given.data() + offset, size_t(length));
        return length;
    }
    if (Cache *cache = cacheFor(offset, length)) {
        std::memcpy(out, cache->bytes + (offset - cache->start), size_t(length));
        return length;
    }
    return readDirect(offset, out, length);
}

qint64 SparseSource::readAt(qint64 offset, char *out, qint64 length)
{
    length = clampLength(offset, length, m_size);
    std::memset(out, 0, size_t(length));
    const qint64 end = offset + length;
    // The head, then the tail over it where both reach.
    if (offset < m_head.size()) {
        const qint64 stop = std::min<qint64>(end, m_head.size());
        std::memcpy(out, m_head.data() + offset, size_t(stop - offset));
    }
    // With a size of 100 and a tail of 30, tailStart is 70. A read of 20 bytes at 60 then copies
    // the tail's first 10 bytes to out + 10.
    const qint64 tailStart = m_size - m_tail.size();
    if (end > tailStart) {
        const qint64 from = std::max(offset, tailStart);
        std::memcpy(out + (from - offset), m_tail.data() + (from - tailStart), size_t(end - from));
    }
    return length;
}

} // namespace songrove::formats
