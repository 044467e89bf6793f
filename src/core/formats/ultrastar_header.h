#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace songrove::formats {

// The most bytes of a text file looked at for its header.
inline constexpr qsizetype kUltraStarHeadBytes = 8192;

// The texts of an UltraStar song's header lines ("#TITLE:Waterloo").
struct UltraStarHeader {
    QString title;
    QString artist;
    QString edition;

    bool operator==(const UltraStarHeader &) const = default;
};

// The header at the start of a text file: the "#KEY:VALUE" lines before the first line
// that is neither blank nor begins with "#". Keys are read in any letter case, values lose
// their surrounding blanks, and a key given twice keeps its first value. The header is
// decoded as a whole: as UTF-8 when it is valid UTF-8, else as Windows-1251.
//
// head: the first bytes of the file; complete tells that they are the whole file, else a
// last line without its line end is left out (it may be cut). nullopt unless the header has
// both #TITLE: and #ARTIST:.
std::optional<UltraStarHeader> readUltraStarHeader(QByteArrayView head, bool complete);

} // namespace songrove::formats
