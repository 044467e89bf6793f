#pragma once

#include "core/catalogue/catalogue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace songrove::testing {

// A catalogue with `rows` data rows; cell (c, r) of a data row holds "r<r>c<c>" except
// the number column, which holds the row number.
Catalogue sampleCatalogue(int rows);

// One member of a zip archive, or none when the archive or the member cannot be read.
std::optional<QByteArray> zipEntry(const QString &archive, const char *name);
QStringList zipEntryNames(const QString &archive);

// Converts a file with LibreOffice headless into `outDir` and returns the output's path,
// or an empty text with the reason in `error`.
QString convertWithOffice(const QString &file, const QString &filter, const QString &extension,
                          const QString &outDir, QString *error);

// Rows of a UTF-8 comma-separated file, fields unquoted, trailing empty fields dropped.
std::vector<QStringList> readCsv(const QByteArray &data);

// The number of elements of an XML text named `tag` inside the first `parent` element.
int countChildren(const QByteArray &xml, const QByteArray &parent, const QByteArray &tag);

} // namespace songrove::testing
