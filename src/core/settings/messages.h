#pragma once

#include <QDir>
#include <QString>

// Texts the settings file reports; the window that loaded or saved the settings shows them.
namespace songrove::settingsmsg {

enum class Kind {
    Error, // shown in an error message box
};

struct Message {
    Kind kind = Kind::Error;
    QString text;
};

// Saving failed; the old file, if any, stays as it was.
inline QString writeFailed()
{
    return QStringLiteral("Can't write files on disc. It is full or protect of record.");
}

// The first byte is not the marker: nothing of the file is used.
inline QString damaged(const QString &path)
{
    return QStringLiteral("The settings file %1 is damaged. The default settings are used.")
        .arg(QDir::toNativeSeparators(path));
}

// A field of the file cannot be right (a text longer than the rest of the file).
inline QString damagedField(const QString &path)
{
    return QStringLiteral("The settings file %1 is damaged. Only the settings before the damaged "
                          "field are used.")
        .arg(QDir::toNativeSeparators(path));
}

// The file ends before its last field.
inline QString endsEarly(const QString &path)
{
    return QStringLiteral(
               "The settings file %1 ends early. Only the settings before its end are used.")
        .arg(QDir::toNativeSeparators(path));
}

// The file exists but cannot be read.
inline QString cannotRead(const QString &path, const QString &reason)
{
    return QStringLiteral("Can't read the settings file %1: %2. The default settings are used.")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace songrove::settingsmsg

namespace songrove::settingsmsg {

// The credit box of the general settings (twelve clicks on the page "Text format").
inline QString credits()
{
    return QStringLiteral(
        "Songrove, a cataloguer of karaoke files.\n\nThank you for singing with us!");
}

} // namespace songrove::settingsmsg
