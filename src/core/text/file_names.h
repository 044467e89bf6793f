#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// File names on Linux are bytes, and not every name is valid UTF-8. The catalogue holds
// names as text, so every name must come back to its exact bytes when the file is opened,
// renamed or copied. Valid UTF-8 decodes as usual; each byte that is not part of valid
// UTF-8 becomes the private-use character U+F700 + byte. The UTF-8 forms of U+F780..U+F7FF
// are escaped byte by byte too, so the mapping is one to one in both directions.
namespace songrove::filenames {

QString fromBytes(QByteArrayView bytes);
QByteArray toBytes(const QString &name);

// For a name that is valid UTF-8 needing no escapes: writes its UTF-16 at out (room for as
// many units as the name has bytes) and returns its length, the same text as fromBytes
// gives. -1 for any other name, which then needs fromBytes.
qsizetype writePlainName(char16_t *out, QByteArrayView bytes);

// The native path of a text path, byte-exact (for open(), rename(), QFile::encodeName's place).
inline QByteArray nativePath(const QString &path)
{
    return toBytes(path);
}

} // namespace songrove::filenames
