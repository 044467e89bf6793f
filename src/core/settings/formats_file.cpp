#include "core/settings/formats_file.h"

#include "core/text/file_names.h"
#include "core/text/read_file.h"
#include "core/text/save_file.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace songrove::formatsfile {

using formats::SongFormat;

namespace {

constexpr char kHeading[] = "# Songrove: the other karaoke formats a scan looks for";
const QByteArray kPatternKey = QByteArrayLiteral("pattern");

} // namespace

formats::FormatOptions readFormats(QByteArrayView bytes, const formats::FormatOptions &defaults)
{
    formats::FormatOptions options = defaults;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', at);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line = bytes.sliced(at, end - at);
        at = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype equals = line.indexOf('=');
        if (line.startsWith('#') || equals < 0)
            continue;
        const QByteArrayView key = line.first(equals).trimmed();
        const QByteArrayView value = line.sliced(equals + 1);
        if (key == kPatternKey) {
            const QString pattern = QString::fromUtf8(value).trimmed();
            if (!pattern.isEmpty())
                options.namePattern = pattern;
            continue;
        }
        const std::optional<SongFormat> format = formats::formatOfWord(QString::fromUtf8(key));
        if (!format || *format == SongFormat::Kar)
            continue;
        const QByteArrayView flag = value.trimmed();
        if (flag == "1" || flag == "0")
            options.set(*format, flag == "1");
    }
    return options;
}

QByteArray writeFormats(const formats::FormatOptions &options)
{
    QByteArray bytes = QByteArray(kHeading) + '\n';
    for (int i = 1; i < formats::kFormatCount; ++i) {
        const SongFormat format = SongFormat(i);
        bytes += formats::formatWord(format).toUtf8() + '=' + (options.has(format) ? '1' : '0')
            + '\n';
    }
    QString pattern = options.namePattern;
    pattern.replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    bytes += kPatternKey + '=' + pattern.toUtf8() + '\n';
    return bytes;
}

LoadResult loadFormats(const QString &path, const formats::FormatOptions &defaults)
{
    LoadResult result;
    result.options = defaults;
    struct stat st;
    if (::stat(filenames::nativePath(path).constData(), &st) != 0
        && (errno == ENOENT || errno == ENOTDIR))
        return result; // nothing there, as before the first run
    QString reason;
    const std::optional<QByteArray> bytes = readRegularFile(path, &reason, kMaxBytes);
    if (!bytes) {
        result.message = settingsmsg::Message{settingsmsg::Kind::Error,
                                              settingsmsg::cannotRead(path, reason)};
        return result;
    }
    result.options = readFormats(*bytes, defaults);
    return result;
}

std::optional<settingsmsg::Message> saveFormats(const QString &path,
                                                const formats::FormatOptions &options)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())
        || saveFileAtomically(path, writeFormats(options)))
        return settingsmsg::Message{settingsmsg::Kind::Error, settingsmsg::writeFailed()};
    return std::nullopt;
}

QString formatsFilePath(const QString &settingsPath)
{
    return QFileInfo(settingsPath).absolutePath() + QStringLiteral("/formats.conf");
}

} // namespace songrove::formatsfile
