/*
 * Reads zip archives through libzip and hands out single entries as Qt devices whose unpacked size
 * is capped. ZipArchive opens a file or a byte array, finds an entry by name and passes its libzip
 * handle to a ZipEntryDevice, which closes it when destroyed. The cap is either a plain byte count
 * or is worked out from the packed size by InflateGuard. A device reads through the archive's
 * handle, so finish with it before the archive is destroyed or opened again.
 */
#include "core/office/zip_archive.h"

#include "core/text/file_names.h"

#include <zip.h>

#include <limits>

namespace songrove {

qint64 InflateGuard::limitFor(qint64 packedSize) const
{
    const qint64 packed = std::max<qint64>(packedSize, 0);
    // Dividing first keeps the product from overflowing. Half the maximum also leaves room for the
    // "+ 1" in readData.
    if (ratio > 0 && packed > (std::numeric_limits<qint64>::max() / 2) / ratio)
        return std::numeric_limits<qint64>::max() / 2;
    // With the default values, 1,000 packed bytes get the free 64 MiB, while 1,000,000 get
    // 100,000,000.
    return std::max(freeBytes, packed * ratio);
}

ZipEntryDevice::ZipEntryDevice(zip_file *file, qint64 maxBytes, qint64 unpackedSize)
    : m_file(file), m_maxBytes(maxBytes), m_unpackedSize(unpackedSize)
{
    open(QIODevice::ReadOnly);
}

ZipEntryDevice::~ZipEntryDevice()
{
    if (m_file)
        zip_fclose(m_file);
}

qint64 ZipEntryDevice::readData(char *data, qint64 maxSize)
{
    if (m_exceeded || m_failed || !m_file)
        return -1;
    if (maxSize <= 0) // a reader whose buffer is full asks for nothing
        return 0;
    // Read one byte past the limit at most, so that an entry of exactly the limit passes.
    const qint64 room = m_maxBytes - m_total + 1;
    const qint64 want = std::min(maxSize, room);
    if (want <= 0) {
        m_exceeded = true;
        return -1;
    }
    const zip_int64_t got = zip_fread(m_file, data, static_cast<zip_uint64_t>(want));
    if (got < 0) {
        m_failed = true;
        setErrorString(QString::fromUtf8(zip_file_strerror(m_file)));
        return -1;
    }
    m_total += got;
    // With a limit of 10, a full 10 bytes leave room for 1 more: getting 0 means the entry ends
    // there, getting 1 makes the total 11 and fails.
    if (m_total > m_maxBytes) {
        m_exceeded = true;
        return -1;
    }
    // The total is capped at the stated size, so an entry that unpacks to more never reports past
    // its end.
    if (m_progress && m_unpackedSize > 0)
        m_progress(std::min(m_total, m_unpackedSize), m_unpackedSize);
    return got;
}

ZipArchive::~ZipArchive()
{
    close();
}

void ZipArchive::close()
{
    if (m_zip)
        zip_discard(m_zip);
    m_zip = nullptr;
}

bool ZipArchive::openFile(const QString &path)
{
    close();
    int error = 0;
    m_zip = zip_open(filenames::nativePath(path).constData(), ZIP_RDONLY, &error);
    if (!m_zip) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        m_error = QString::fromUtf8(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return false;
    }
    return true;
}

bool ZipArchive::openBytes(const QByteArray &bytes)
{
    // The old archive may still read from m_bytes, so it has to go before they are replaced.
    close();
    m_bytes = bytes;
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t *source = zip_source_buffer_create(
        m_bytes.constData(), static_cast<zip_uint64_t>(m_bytes.size()), 0, &ze);
    if (source)
        m_zip = zip_open_from_source(source, ZIP_RDONLY, &ze);
    if (!m_zip) {
        m_error = QString::fromUtf8(zip_error_strerror(&ze));
        // libzip takes over the source only when the open succeeds; after a failure it is still
        // ours to free.
        if (source)
            zip_source_free(source);
    }
    zip_error_fini(&ze);
    return m_zip != nullptr;
}

bool ZipArchive::contains(const QString &name) const
{
    return m_zip && zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0;
}

std::unique_ptr<ZipEntryDevice> ZipArchive::openEntry(const QString &name, qint64 maxBytes)
{
    if (!m_zip)
        return nullptr;
    zip_file_t *file = zip_fopen(m_zip, name.toUtf8().constData(), 0);
    if (!file) {
        m_error = QString::fromUtf8(zip_strerror(m_zip));
        return nullptr;
    }
    return std::make_unique<ZipEntryDevice>(file, maxBytes);
}

std::unique_ptr<ZipEntryDevice> ZipArchive::openEntry(const QString &name,
                                                      const InflateGuard &guard)
{
    if (!m_zip)
        return nullptr;
    const QByteArray utf8 = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(m_zip, utf8.constData(), 0, &st) != 0) {
        m_error = QString::fromUtf8(zip_strerror(m_zip));
        return nullptr;
    }
    // Without a packed size only the free allowance holds.
    const qint64 packed = (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : 0;
    const qint64 unpacked = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : -1;
    // Opening by the index just found keeps the handle and the sizes on the same entry.
    zip_file_t *file = zip_fopen_index(m_zip, st.index, 0);
    if (!file) {
        m_error = QString::fromUtf8(zip_strerror(m_zip));
        return nullptr;
    }
    return std::make_unique<ZipEntryDevice>(file, guard.limitFor(packed), unpacked);
}

QByteArray ZipArchive::readEntry(const QString &name, qint64 maxBytes, bool *ok)
{
    *ok = false;
    auto device = openEntry(name, maxBytes);
    if (!device)
        return {};
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const qint64 got = device->read(buffer, sizeof buffer);
        if (got < 0) {
            // Passing the limit sets no error string in the device, so the text is given here. The
            // bytes read before a failure are dropped.
            m_error = device->exceededLimit() ? QStringLiteral("entry too large")
                                              : device->errorString();
            return {};
        }
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    *ok = true;
    return bytes;
}

} // namespace songrove
