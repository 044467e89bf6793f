#pragma once

#include "core/text/work_progress.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

struct zip;
struct zip_file;

namespace songrove {

// How far an entry may unpack: to `freeBytes` whatever its packing, and beyond that to at
// most `ratio` times its packed size. Deflate packs at most about 1032 to 1, which is what
// a zip bomb gets near; spreadsheet parts pack a few tens to 1.
struct InflateGuard {
    qint64 ratio = 100;
    qint64 freeBytes = qint64(64) << 20;

    qint64 limitFor(qint64 packedSize) const;
};

// A sequential device over one zip entry's uncompressed bytes. Reading fails once more
// than the allowed number of bytes come out (a zip bomb), or when the data is damaged.
class ZipEntryDevice : public QIODevice
{
public:
    ZipEntryDevice(zip_file *file, qint64 maxBytes, qint64 unpackedSize = -1);
    ~ZipEntryDevice() override;
    bool isSequential() const override { return true; }
    bool exceededLimit() const { return m_exceeded; }
    bool failed() const { return m_failed; }
    qint64 maxBytes() const { return m_maxBytes; }
    // The size the archive gives for the unpacked entry; -1 when it names none. Damaged or
    // hostile archives may name a wrong one: only for showing progress.
    qint64 unpackedSize() const { return m_unpackedSize; }
    // Bytes unpacked so far.
    qint64 unpackedSoFar() const { return m_total; }
    // Told the bytes unpacked so far of the size the archive gives, as they come.
    void setProgress(WorkProgress progress) { m_progress = std::move(progress); }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    zip_file *m_file;
    qint64 m_maxBytes;
    qint64 m_unpackedSize;
    qint64 m_total = 0;
    WorkProgress m_progress;
    bool m_exceeded = false;
    bool m_failed = false;
};

// A read-only zip archive (libzip), opened from a file or from bytes in memory.
class ZipArchive
{
public:
    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // False with errorString() set when the file or bytes are not a readable zip.
    bool openFile(const QString &path);
    bool openBytes(const QByteArray &bytes);
    QString errorString() const { return m_error; }

    bool contains(const QString &name) const;

    // The entry's bytes as a device, opened for reading; null when the entry is missing.
    std::unique_ptr<ZipEntryDevice> openEntry(const QString &name, qint64 maxBytes);
    // The same, bounded by the entry's packed size.
    std::unique_ptr<ZipEntryDevice> openEntry(const QString &name, const InflateGuard &guard);
    // The whole entry; *ok is false when it is missing, damaged or larger than maxBytes.
    QByteArray readEntry(const QString &name, qint64 maxBytes, bool *ok);

private:
    void close();

    zip *m_zip = nullptr;
    QByteArray m_bytes; // keeps the memory of openBytes alive
    QString m_error;
};

} // namespace songrove
