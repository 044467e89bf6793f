/*
 * Takes title, artist and edition from the leading "#" lines of a song text. A single pass keeps
 * views of the raw values and notes where the header ends; only then is one encoding chosen from
 * those bytes and the values decoded. The views point into the caller's bytes, so nothing is
 * copied before that.
 */
#include "core/formats/ultrastar_header.h"

#include "core/formats/text_decoding.h"
#include "core/text/cp1251.h"

#include <algorithm>

namespace songrove::formats {

namespace {

bool isBlank(char c)
{
    // '\r' is among them, so lines split at '\n' also lose the rest of a Windows line end.
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

QByteArrayView trimmedView(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

bool keyIs(QByteArrayView key, QByteArrayView upper)
{
    if (key.size() != upper.size())
        return false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        char c = key[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c != upper[i])
            return false;
    }
    return true;
}

} // namespace

std::optional<UltraStarHeader> readUltraStarHeader(QByteArrayView head, bool complete)
{
    head = head.first(std::min(head.size(), kUltraStarHeadBytes));
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.sliced(3);

    std::optional<QByteArrayView> values[3]; // title, artist, edition
    static constexpr QByteArrayView kKeys[3] = {"TITLE", "ARTIST", "EDITION"};
    qsizetype headerEnd = 0; // the bytes of the header lines
    for (qsizetype at = 0; at < head.size();) {
        qsizetype end = head.indexOf('\n', at);
        if (end < 0) {
            if (!complete)
                break;
            end = head.size();
        }
        const QByteArrayView line = trimmedView(head.sliced(at, end - at));
        at = end + 1;
        if (line.isEmpty())
            continue;
        if (line.front() != '#')
            break;
        // After a last line without a line end this is head.size() + 1, hence the min where the
        // encoding is tested.
        headerEnd = at;
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        // In "#TITLE:Waterloo" the colon is at 6, so the key is the 5 bytes from 1.
        const QByteArrayView key = trimmedView(line.sliced(1, colon - 1));
        for (int k = 0; k < 3; ++k) {
            // An empty value still counts as given: "#TITLE:" shuts out a later title and passes
            // the check below.
            if (!values[k] && keyIs(key, kKeys[k]))
                values[k] = trimmedView(line.sliced(colon + 1));
        }
    }
    if (!values[0] || !values[1])
        return std::nullopt;

    // One decision for the whole header, so that its texts agree.
    const bool utf8 = isValidUtf8(head.first(std::min(headerEnd, head.size())));
    auto decode = [utf8](const std::optional<QByteArrayView> &value) {
        if (!value)
            return QString();
        return utf8 ? QString::fromUtf8(*value) : cp1251::decode(value->data(), value->size());
    };
    UltraStarHeader header;
    header.title = decode(values[0]);
    header.artist = decode(values[1]);
    header.edition = decode(values[2]);
    return header;
}

} // namespace songrove::formats
