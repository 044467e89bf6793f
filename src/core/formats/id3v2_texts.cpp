#include "core/formats/id3v2_texts.h"

#include "core/formats/text_decoding.h"

#include <QStringDecoder>

namespace songrove::formats {

namespace {

constexpr qsizetype kHeaderBytes = 10; // of the tag, and of each frame

unsigned byteAt(QByteArrayView bytes, qsizetype i)
{
    return static_cast<unsigned char>(bytes[i]);
}

// Four bytes of seven bits each; false when a byte has its eighth bit set.
bool syncsafe(QByteArrayView bytes, quint32 &value)
{
    value = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        if (byteAt(bytes, i) & 0x80)
            return false;
        value = value << 7 | byteAt(bytes, i);
    }
    return true;
}

quint32 bigEndian(QByteArrayView bytes)
{
    return quint32(byteAt(bytes, 0)) << 24 | quint32(byteAt(bytes, 1)) << 16
        | quint32(byteAt(bytes, 2)) << 8 | quint32(byteAt(bytes, 3));
}

bool isFrameName(QByteArrayView name)
{
    if (name.size() != 4)
        return false;
    for (const char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

enum Encoding : unsigned { Latin1 = 0, Utf16 = 1, Utf16Be = 2, Utf8 = 3 };

bool isWide(unsigned encoding)
{
    return encoding == Utf16 || encoding == Utf16Be;
}

// Where the text that ends at its terminator (one zero byte, or two at an even offset in
// UTF-16) ends in bytes; -1 without one.
qsizetype terminatorAt(unsigned encoding, QByteArrayView bytes)
{
    if (!isWide(encoding))
        return bytes.indexOf('\0');
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == '\0' && bytes[i + 1] == '\0')
            return i;
    }
    return -1;
}

// One text of a frame in its encoding, without the terminators after it; nullopt where
// TagLib would read several values or something else than the plain text.
std::optional<QString> decodeText(unsigned encoding, QByteArrayView bytes)
{
    const qsizetype unit = isWide(encoding) ? 2 : 1;
    if (bytes.size() % unit != 0)
        return std::nullopt;
    while (bytes.size() >= unit && bytes.endsWith(QByteArrayView("\0\0", unit)))
        bytes.chop(unit);
    if (terminatorAt(encoding, bytes) >= 0)
        return std::nullopt;
    switch (encoding) {
    case Latin1:
        return decodeUndeclared(bytes).trimmed();
    case Utf8:
        if (bytes.startsWith("\xEF\xBB\xBF") || !isValidUtf8(bytes))
            return std::nullopt;
        return QString::fromUtf8(bytes).trimmed();
    case Utf16:
    case Utf16Be: {
        if (bytes.isEmpty())
            return QString();
        QStringDecoder::Encoding order = QStringDecoder::Utf16BE;
        if (encoding == Utf16) {
            if (bytes.startsWith("\xFF\xFE"))
                order = QStringDecoder::Utf16LE;
            else if (!bytes.startsWith("\xFE\xFF"))
                return std::nullopt;
            bytes = bytes.sliced(2);
        }
        QStringDecoder decoder(order, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(bytes);
        if (decoder.hasError() || text.startsWith(QChar(0xFEFF)))
            return std::nullopt;
        return text.trimmed();
    }
    default:
        return std::nullopt;
    }
}

// The text of a comment frame's data: its encoding, language, description and text.
std::optional<QString> commentText(QByteArrayView data)
{
    if (data.size() < 5)
        return std::nullopt;
    const unsigned encoding = byteAt(data, 0);
    if (encoding > Utf8)
        return std::nullopt;
    const QByteArrayView rest = data.sliced(4);
    const qsizetype end = terminatorAt(encoding, rest);
    if (end < 0)
        return std::nullopt;
    return decodeText(encoding, rest.sliced(end + (isWide(encoding) ? 2 : 1)));
}

} // namespace

qint64 id3v2TagSize(QByteArrayView head)
{
    quint32 size = 0;
    if (head.size() < kHeaderBytes || !head.startsWith("ID3") || !syncsafe(head.sliced(6), size))
        return 0;
    const bool footer = (byteAt(head, 5) & 0x10) != 0;
    return kHeaderBytes + qint64(size) + (footer ? kHeaderBytes : 0);
}

std::optional<TagTexts> readPlainId3v2(QByteArrayView tag)
{
    quint32 bodySize = 0;
    if (tag.size() < kHeaderBytes || !tag.startsWith("ID3"))
        return std::nullopt;
    const unsigned version = byteAt(tag, 3);
    if ((version != 3 && version != 4) || byteAt(tag, 5) != 0 || !syncsafe(tag.sliced(6), bodySize)
        || kHeaderBytes + qint64(bodySize) > tag.size())
        return std::nullopt;
    const QByteArrayView body = tag.sliced(kHeaderBytes, bodySize);

    static constexpr QByteArrayView kNames[] = {"TIT2", "TPE1", "TALB", "COMM"};
    std::optional<QString> texts[4];
    for (qsizetype at = 0; body.size() - at >= kHeaderBytes && body[at] != '\0';) {
        const QByteArrayView header = body.sliced(at, kHeaderBytes);
        if (!isFrameName(header.first(4)) || header[8] != '\0' || header[9] != '\0')
            return std::nullopt;
        quint32 size = bigEndian(header.sliced(4));
        if (version == 4) {
            const quint32 plain = size;
            if (!syncsafe(header.sliced(4), size))
                return std::nullopt;
            // Some writers put plain sizes into 2.4 tags: TagLib takes a large frame's size
            // as plain where no frame follows it at its syncsafe size but one does at the
            // plain size. Such a tag is left to TagLib.
            auto frameAt = [&](qint64 offset) {
                const qint64 from = at + kHeaderBytes + offset;
                return from + 4 <= body.size() && isFrameName(body.sliced(from, 4));
            };
            if (size > 127 && !frameAt(size) && frameAt(plain))
                return std::nullopt;
        }
        if (size == 0 || qint64(size) > body.size() - at - kHeaderBytes)
            return std::nullopt;
        const QByteArrayView data = body.sliced(at + kHeaderBytes, size);
        for (int k = 0; k < 4; ++k) {
            if (header.first(4) != kNames[k])
                continue;
            if (texts[k])
                return std::nullopt;
            texts[k] = k == 3 ? commentText(data) : decodeText(byteAt(data, 0), data.sliced(1));
            if (!texts[k])
                return std::nullopt;
        }
        at += kHeaderBytes + qsizetype(size);
    }
    return TagTexts{texts[0].value_or(QString()), texts[1].value_or(QString()),
                    texts[2].value_or(QString()), texts[3].value_or(QString())};
}

} // namespace songrove::formats
