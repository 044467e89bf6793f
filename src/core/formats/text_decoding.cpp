/*
 * Settles the encoding of undeclared bytes by elimination: ASCII, then valid UTF-8, and
 * Windows-1251 for the rest.
 */
#include "core/formats/text_decoding.h"

#include "core/text/cp1251.h"

#include <QStringDecoder>

namespace songrove::formats {

bool isValidUtf8(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end an error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding runs on this conversion to QString, so hasError() must come after it.
    const QString text = utf8.decode(bytes);
    return !utf8.hasError();
}

QString decodeUndeclared(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    bool ascii = true;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes);
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return cp1251::decode(bytes.data(), bytes.size());
}

} // namespace songrove::formats
