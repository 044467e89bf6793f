#pragma once

#include "core/settings/messages.h"
#include "core/settings/settings.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// prop.dat: the settings as a fixed sequence of 65 little-endian fields with no names and
// no version. Texts are an int32 length and that many Windows-1251 bytes; a text that
// Windows-1251 cannot hold is written as the UTF-8 byte-order mark followed by UTF-8, and
// read back the same way. The time of the last close is a double counting days since
// 30 December 1899, the fraction giving the time of day.
namespace songrove::settingsfile {

inline constexpr unsigned char kMarker = 250;
inline constexpr int kFieldCount = 65;

enum class ReadStatus {
    Complete,    // every field read
    Missing,     // no file: the defaults stay, nothing to report (a first run)
    Unreadable,  // the file exists but cannot be read: the defaults stay
    WrongMarker, // the first byte is not the marker: the defaults stay
    Damaged,     // a text is longer than the rest of the file: the fields before it stay
    EndsEarly,   // the file ends inside a field: the fields before it stay
};

struct ReadResult {
    // The defaults given, with every field read put over them.
    Settings settings;
    ReadStatus status = ReadStatus::Complete;
    // Fields read and applied (the marker counts as field 1), and the bytes they took.
    int fieldsRead = 0;
    qsizetype bytesUsed = 0;
    // What the user must be told; empty for a complete read and for a missing file.
    std::optional<settingsmsg::Message> message;

    bool complete() const { return status == ReadStatus::Complete; }
};

// Reads the fields from the bytes of a file. `path` only names the file in messages.
// An index outside the range of its control never fails the read: a radio group takes its
// nearest item, a list takes no item (an editable list then shows an empty text). Bytes
// after the last field are ignored.
ReadResult readSettings(const QByteArray &bytes, const QString &path,
                        const Settings &defaults = Settings{});

// Reads the file at `path` (the first 16 MiB at most; a real file is a few hundred bytes).
ReadResult loadSettings(const QString &path, const Settings &defaults = Settings{});

// The whole file. The reserved byte of field 33 is 1, that of field 38 is
// settings.reserved, and the time of the last close is `now` cut to the whole second.
QByteArray writeSettings(const Settings &settings, const QDateTime &now);

// Writes the file atomically, creating its folder if needed. On failure the old file stays
// whole and the message "Can't write files on disc. It is full or protect of record." is
// returned.
std::optional<settingsmsg::Message> saveSettings(const QString &path, const Settings &settings,
                                                 const QDateTime &now);

// $XDG_CONFIG_HOME/songrove/prop.dat (~/.config/songrove/prop.dat): the configuration
// folder of an application named "songrove", whatever name the running program gives
// itself.
QString settingsFilePath();

// Days since 30 December 1899 00:00 of a local date and time, and back. A value that is
// not finite or lies outside the years 1 to 9999 gives an invalid QDateTime.
double toDays(const QDateTime &localTime);
QDateTime fromDays(double days);

} // namespace songrove::settingsfile
