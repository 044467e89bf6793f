#pragma once

#include "core/formats/song_formats.h"
#include "core/settings/messages.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// formats.conf, beside prop.dat: the other karaoke formats a scan looks for and the
// file-name pattern, one "key=value" line each in UTF-8 ("mp3g=1", "pattern=%singer% -
// %song%"). prop.dat has no room for them and keeps its fields as they are. The karaoke
// files themselves are always looked for and are not named here.
namespace songrove::formatsfile {

// The largest file read; a real one is a few lines.
inline constexpr qint64 kMaxBytes = 64 * 1024;

// The options the bytes give over the defaults: lines it does not know, and values that are
// not right, leave the defaults as they are.
formats::FormatOptions readFormats(QByteArrayView bytes,
                                   const formats::FormatOptions &defaults = {});

QByteArray writeFormats(const formats::FormatOptions &options);

struct LoadResult {
    formats::FormatOptions options;
    std::optional<settingsmsg::Message> message; // a file there that cannot be read
};

// Reads the file at path; a missing file gives the defaults without a message.
LoadResult loadFormats(const QString &path, const formats::FormatOptions &defaults = {});

// Writes the file atomically; on failure the old file stays whole and the message
// "Can't write files on disc. It is full or protect of record." is returned.
std::optional<settingsmsg::Message> saveFormats(const QString &path,
                                                const formats::FormatOptions &options);

// The file beside the settings file at settingsPath.
QString formatsFilePath(const QString &settingsPath);

} // namespace songrove::formatsfile
