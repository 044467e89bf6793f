#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// Random access to the bytes of a song file, a piece of memory or a file inside an archive,
// for the readers of tags and archives. No reader takes more than its budget from a source.
namespace songrove::formats {

class ByteSource
{
public:
    virtual ~ByteSource() = default;
    virtual qint64 size() const = 0;
    // Copies up to length bytes from offset to out: the bytes copied, 0 at the end, -1 on a
    // failure to read.
    virtual qint64 readAt(qint64 offset, char *out, qint64 length) = 0;
};

// Bytes in memory (valid while the source is).
class MemorySource : public ByteSource
{
public:
    explicit MemorySource(QByteArrayView bytes) : m_bytes(bytes) {}
    qint64 size() const override { return m_bytes.size(); }
    qint64 readAt(qint64 offset, char *out, qint64 length) override;

private:
    QByteArrayView m_bytes;
};

// An open file, read with pread. Readers of tags and archives ask for a few bytes at a
// time, mostly near the start and the end of a file: the first and the last kCachedBytes are
// each read in one call the first time they are asked for, and what lies in them is served
// from memory. The file's first bytes may be given as read already; they stand for the
// first cache.
class FileSource : public ByteSource
{
public:
    static constexpr qint64 kCachedBytes = 16384;

    FileSource(int fd, qint64 size, QByteArrayView head = {})
        : m_fd(fd), m_size(size), m_given(head)
    {
    }
    qint64 size() const override { return m_size; }
    qint64 readAt(qint64 offset, char *out, qint64 length) override;

private:
    struct Cache {
        qint64 start = 0;
        qint64 length = -1; // -1 until read
        char bytes[kCachedBytes];
    };
    // The cache that holds [offset, offset + length), read when it is not yet; null when
    // neither can hold it.
    Cache *cacheFor(qint64 offset, qint64 length);
    qint64 readDirect(qint64 offset, char *out, qint64 length);

    int m_fd;
    qint64 m_size;
    QByteArrayView m_given;
    Cache m_head;
    Cache m_tail;
};

// A file of which only the start and the end are known: size bytes, head at offset 0, tail
// ending at size, zero bytes between them.
class SparseSource : public ByteSource
{
public:
    SparseSource(qint64 size, QByteArrayView head, QByteArrayView tail)
        : m_size(size), m_head(head), m_tail(tail)
    {
    }
    qint64 size() const override { return m_size; }
    qint64 readAt(qint64 offset, char *out, qint64 length) override;

private:
    qint64 m_size;
    QByteArrayView m_head;
    QByteArrayView m_tail;
};

} // namespace songrove::formats
