#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reading a file the user named. The name may be anything: a FIFO with no writer, a
// device that never ends, a folder. Such names are refused at once, before a byte is read,
// so that no reader blocks or fills the memory with them.
namespace songrove {

// The reason given for a name that exists but is no regular file (a folder has the
// system's own "Is a directory").
QString notRegularFileReason();

// Opens a regular file for reading without blocking on what it turns out to be. Returns
// the descriptor (close-on-exec, blocking reads), or -1 with the reason in *reason.
int openRegularFile(const QString &path, QString *reason);

// The whole content of a regular file, or at most maxBytes of it when maxBytes >= 0.
// nullopt with the reason in *reason when it cannot be opened or read.
std::optional<QByteArray> readRegularFile(const QString &path, QString *reason,
                                          qint64 maxBytes = -1);

// The same from a descriptor that openRegularFile gave, which it closes.
std::optional<QByteArray> readAndClose(int fd, QString *reason, qint64 maxBytes = -1);

} // namespace songrove
