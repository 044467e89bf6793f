#pragma once

#include <QByteArrayView>
#include <QString>

namespace songrove::formats {

// Bytes whose encoding nothing declares: UTF-8 when they are valid UTF-8 (a byte-order
// mark is dropped), else Windows-1251, the code page of the program's karaoke texts.
QString decodeUndeclared(QByteArrayView bytes);

bool isValidUtf8(QByteArrayView bytes);

} // namespace songrove::formats
