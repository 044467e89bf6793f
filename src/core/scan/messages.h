#pragma once

#include <QString>

// Texts the collection scan reports; the window that ran the scan shows them.
namespace songrove::scanmsg {

// How a scan message is shown.
enum class Kind {
    Box,   // a modal message box
    Label, // the main window's label Label1
    Error, // a plain error (the folder to scan does not exist)
};

struct Message {
    Kind kind = Kind::Box;
    QString text;
};

// Shown in a message box when the walk passed too many folders.
inline QString tooManyFiles()
{
    return QStringLiteral("Error!\n\rThere are large amount of files in this folder. "
                          "Decrese it, please. Read about it in Help.");
}

// Shown in Label1 when a karaoke file could not be opened or read.
inline QString readErrorPrefix()
{
    return QStringLiteral("Error!!!! Please write to ");
}
inline QString readError(const QString &supportAddress)
{
    return readErrorPrefix() + supportAddress;
}

// The folder given to a scan does not exist (or is not a folder).
inline QString missingFolder(const QString &folder)
{
    return QStringLiteral("The folder \"%1\" does not exist.").arg(folder);
}

// A folder the walk could not open or list: one line of the command line's error output.
inline QString folderNotRead(const QString &folder, const QString &reason)
{
    return QStringLiteral("Cannot read the folder \"%1\": %2").arg(folder, reason);
}

// The line the main window's status text gains after a scan that passed over folders.
inline QString foldersNotRead(int count)
{
    return QStringLiteral("%1 folders could not be read").arg(count);
}

// The support address shown after a read error, unless the settings give another.
inline QString defaultSupportAddress()
{
    return QStringLiteral("support@songrove.example.org");
}

} // namespace songrove::scanmsg
