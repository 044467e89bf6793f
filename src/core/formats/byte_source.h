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

// An open file, read with pread; its first bytes may be given as already read.
class FileSource : public ByteSource
{
public:
    FileSource(int fd, qint64 size, QByteArrayView head = {}) : m_fd(fd), m_size(size), m_head(head)
    {
    }
    qint64 size() const override { return m_size; }
    qint64 readAt(qint64 offset, char *out, qint64 length) override;

private:
    int m_fd;
    qint64 m_size;
    QByteArrayView m_head;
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
