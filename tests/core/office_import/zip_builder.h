#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace songrove::testing {

using ZipEntries = std::vector<std::pair<QString, QByteArray>>;

// Writes a zip archive of the given entries (deflated) to a file; false on failure.
bool writeZip(const QString &path, const ZipEntries &entries);

// The bytes of a zip archive of the given entries, stored uncompressed; empty on failure.
QByteArray zipBytes(const ZipEntries &entries);

// The parts of a minimal .xlsx around one worksheet's sheetData content.
ZipEntries xlsxParts(const QByteArray &sheetData, const QByteArray &sharedStrings = {},
                     const QByteArray &styles = {}, const QByteArray &workbookPr = {});

// The parts of a minimal .ods around one table's content.
ZipEntries odsParts(const QByteArray &tableContent);

} // namespace songrove::testing
