/*
 * Converts file names between raw bytes and UTF-16 text without losing a byte. fromBytes first
 * lets writePlainName decode the whole name in one pass and starts over with its own escaping loop
 * only when that returns -1. Both loops judge bytes through validSequence and isEscapeChar, so
 * they agree on which names need escapes. toBytes reverses the mapping, turning each escape back
 * into its byte and the text between escapes into UTF-8.
 */
#include "core/text/file_names.h"

namespace songrove::filenames {
namespace {

constexpr char16_t kEscapeBase = 0xF700;

bool isEscapeChar(char32_t u)
{
    return u >= 0xF780 && u <= 0xF7FF;
}

// Length of the valid UTF-8 sequence at p (1 to 4), or 0 when the bytes there are not one.
int validSequence(const unsigned char *p, qsizetype left, char32_t &cp)
{
    const unsigned char b0 = p[0];
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    int len = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (left < len)
        return 0;
    for (int i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // The shape of the bytes is not enough: overlong forms and surrogates are refused too, since
    // toUtf8 would not give the same bytes back. C0 80 decodes to 0, below the minimum 0x80, and
    // returns 0.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

} // namespace

QString fromBytes(QByteArrayView bytes)
{
    // One unit per byte is enough room: sequences of 1 to 3 bytes give one unit, and those of 4
    // bytes give two.
    QString name(bytes.size(), Qt::Uninitialized);
    const qsizetype plain = writePlainName(reinterpret_cast<char16_t *>(name.data()), bytes);
    if (plain >= 0) {
        name.truncate(plain);
        return name;
    }
    name.clear();
    name.reserve(bytes.size());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        char32_t cp = 0;
        const int len = validSequence(p + i, size - i, cp);
        // A bad byte is escaped alone, so decoding resumes at the very next byte. A valid sequence
        // that spells an escape character is escaped whole: EF 9E 80 (U+F780) becomes U+F7EF,
        // U+F79E, U+F780.
        if (len == 0 || isEscapeChar(cp)) {
            const int count = len == 0 ? 1 : len;
            for (int k = 0; k < count; ++k)
                name.append(QChar(char16_t(kEscapeBase + p[i + k])));
            i += count;
            continue;
        }
        if (cp >= 0x10000) {
            name.append(QChar::highSurrogate(cp));
            name.append(QChar::lowSurrogate(cp));
        } else {
            name.append(QChar(char16_t(cp)));
        }
        i += len;
    }
    return name;
}

qsizetype writePlainName(char16_t *out, QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    char16_t *o = out;
    for (qsizetype i = 0; i < size;) {
        if (p[i] < 0x80) {
            *o++ = p[i++];
            continue;
        }
        char32_t cp = 0;
        const int len = validSequence(p + i, size - i, cp);
        // Units may already have been written at out by now, so after -1 the caller must discard
        // them.
        if (len == 0 || isEscapeChar(cp))
            return -1;
        if (cp >= 0x10000) {
            *o++ = QChar::highSurrogate(cp);
            *o++ = QChar::lowSurrogate(cp);
        } else {
            *o++ = char16_t(cp);
        }
        i += len;
    }
    return o - out;
}

QByteArray toBytes(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size() + 8);
    qsizetype runStart = 0;
    // Converts the pending run of ordinary text in one call, which keeps surrogate pairs together;
    // an empty run adds nothing.
    auto flush = [&](qsizetype end) {
        if (end > runStart)
            bytes.append(QStringView(name).mid(runStart, end - runStart).toUtf8());
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        if (isEscapeChar(u)) {
            flush(i);
            bytes.append(static_cast<char>(u - kEscapeBase));
            runStart = i + 1;
        }
    }
    flush(name.size());
    return bytes;
}

} // namespace songrove::filenames
