/*
 * Maps song formats to their words and file extensions, and parses the user's choice of formats.
 * The enum's values index both the word table and the array of enabled flags, so the three must
 * keep the same order and count. Both hasExtension overloads share one template, and
 * candidateFormat uses the byte version to sort names without looking at content.
 */
#include "core/formats/song_formats.h"

#include <algorithm>

namespace songrove::formats {

namespace {

// Indexed by the value of SongFormat: the words must stand in the order of the enum.
constexpr std::array<const char *, kFormatCount> kWords = {"kar", "mid",       "mp3g",
                                                           "zip", "ultrastar", "video"};

// Works on bytes and on UTF-16 units alike. Only the letters A to Z of the name are folded, so ext
// must already be in lower case.
template <typename Char>
bool endsWithNoCase(const Char *name, qsizetype size, QByteArrayView ext)
{
    // The 2 stands for the dot and at least one character before it: "a.mp3" passes, while ".mp3"
    // alone is too short. This also keeps the index of the dot inside the name.
    if (size < ext.size() + 2 || name[size - ext.size() - 1] != Char('.'))
        return false;
    const Char *tail = name + size - ext.size();
    for (qsizetype i = 0; i < ext.size(); ++i) {
        Char c = tail[i];
        if (c >= Char('A') && c <= Char('Z'))
            c = Char(c - Char('A') + Char('a'));
        if (c != Char(ext[i]))
            return false;
    }
    return true;
}

} // namespace

QString formatWord(SongFormat format)
{
    return QLatin1String(kWords[size_t(format)]);
}

std::optional<SongFormat> formatOfWord(QStringView word)
{
    // The comparison is exact, so "KAR" is not a format word.
    for (int i = 0; i < kFormatCount; ++i) {
        if (word == QLatin1String(kWords[size_t(i)]))
            return SongFormat(i);
    }
    return std::nullopt;
}

QString defaultNamePattern()
{
    return QStringLiteral("%singer% - %song%");
}

const QStringList &offeredNamePatterns()
{
    static const QStringList patterns = {defaultNamePattern(),
                                         QStringLiteral("%id% - %singer% - %song%"),
                                         QStringLiteral("%song% - %singer%")};
    return patterns;
}

bool FormatOptions::anyOther() const
{
    // Starts at index 1 to skip Kar, the first value of the enum.
    return std::any_of(enabled.begin() + 1, enabled.end(), [](bool on) { return on; });
}

bool FormatOptions::usesNamePattern() const
{
    return has(SongFormat::Mp3g) || has(SongFormat::ZippedMp3g) || has(SongFormat::UltraStar)
        || has(SongFormat::Video);
}

std::optional<std::array<bool, kFormatCount>> parseFormatList(QStringView list, QString *badWord)
{
    std::array<bool, kFormatCount> enabled{};
    // "all" counts only as the whole list; in "kar,all" it is an unknown word.
    if (list.trimmed() == u"all") {
        enabled.fill(true);
        return enabled;
    }
    bool any = false;
    // An empty part, as in "kar,", is an unknown word too and leaves *badWord empty. A word given
    // twice just sets its flag again.
    for (const QStringView word : list.split(u',')) {
        const std::optional<SongFormat> format = formatOfWord(word.trimmed());
        if (!format) {
            if (badWord)
                *badWord = word.trimmed().toString();
            return std::nullopt;
        }
        enabled[size_t(*format)] = true;
        any = true;
    }
    if (!any)
        return std::nullopt;
    return enabled;
}

bool hasExtension(QByteArrayView name, QByteArrayView ext)
{
    return endsWithNoCase(name.data(), name.size(), ext);
}

bool hasExtension(QStringView name, QStringView ext)
{
    const QByteArray latin = ext.toLatin1();
    return endsWithNoCase(name.utf16(), name.size(), latin);
}

// The extensions are distinct and each is matched together with its dot, so the order of the tests
// does not matter. A .kar name gives nullopt here, since no test covers it.
std::optional<SongFormat> candidateFormat(QByteArrayView name)
{
    if (hasExtension(name, "mp3"))
        return SongFormat::Mp3g;
    if (hasExtension(name, "zip"))
        return SongFormat::ZippedMp3g;
    if (hasExtension(name, "txt"))
        return SongFormat::UltraStar;
    for (const char *ext : {"mid", "midi", "rmi"}) {
        if (hasExtension(name, ext))
            return SongFormat::Midi;
    }
    for (const char *ext : {"mp4", "mkv", "avi", "webm"}) {
        if (hasExtension(name, ext))
            return SongFormat::Video;
    }
    return std::nullopt;
}

} // namespace songrove::formats
