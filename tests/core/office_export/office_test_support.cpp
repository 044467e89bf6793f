/*
 * Gives the export tests sample data and ways to look into the files they produce. It fills a
 * catalogue with predictable cells, reads entries out of zip archives through libzip, hands
 * conversions to the office suite helper, and parses the CSV and XML that come out. Failures are
 * reported through the return value (no value, an empty list or -1), so the calling test decides
 * what they mean.
 */
#include "office_test_support.h"
#include "support/office_suite.h"

#include <zip.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace songrove::testing {

Catalogue sampleCatalogue(int rows)
{
    Catalogue catalogue;
    catalogue.setRowCount(rows);
    for (int r = 1; r <= rows; ++r) {
        // Starts at 1 because column 0 is the number column, which is left as setRowCount made it.
        for (int c = 1; c < kColumnCount; ++c)
            catalogue.setCell(c, r, QStringLiteral("r%1c%2").arg(r).arg(c));
    }
    return catalogue;
}

std::optional<QByteArray> zipEntry(const QString &archive, const char *name)
{
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &code);
    if (!zip)
        return std::nullopt;
    std::optional<QByteArray> result;
    zip_stat_t stat;
    if (zip_stat(zip, name, 0, &stat) == 0) {
        if (zip_file_t *file = zip_fopen(zip, name, 0)) {
            QByteArray data(static_cast<qsizetype>(stat.size), '\0');
            // A read error or a short read leaves the result empty, so a caller never gets a
            // partly filled buffer.
            if (zip_fread(file, data.data(), stat.size) == static_cast<zip_int64_t>(stat.size))
                result = data;
            zip_fclose(file);
        }
    }
    // Reached on every path once the archive is open, whether or not the entry was found.
    zip_close(zip);
    return result;
}

// An archive that cannot be opened and one without entries both give an empty list.
QStringList zipEntryNames(const QString &archive)
{
    QStringList names;
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &code);
    if (!zip)
        return names;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        names << QString::fromUtf8(zip_get_name(zip, static_cast<zip_uint64_t>(i), 0));
    zip_close(zip);
    return names;
}

QString convertWithOffice(const QString &file, const QString &filter, const QString &extension,
                          const QString &outDir, QString *error)
{
    return convertWithOfficeSuite(file, filter, extension, outDir, error);
}

std::vector<QStringList> readCsv(const QByteArray &data)
{
    const QString text = QString::fromUtf8(data);
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    // Drops empty fields from the end of the row only, so `a,,b,,` becomes three fields. A blank
    // line still adds a row, with no fields.
    const auto endRow = [&] {
        row << field;
        field.clear();
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
        rows.push_back(row);
        row.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the closing one: `"b ""c"""` reads as `b
            // "c"`. Commas and line breaks inside quotes are kept as text.
            if (ch == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (ch == u'"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u',') {
            row << field;
            field.clear();
        } else if (ch == u'\n') {
            // Only the line feed ends a row. The carriage return of a CRLF pair is skipped outside
            // quotes.
            endRow();
        } else if (ch != u'\r') {
            field += ch;
        }
    }
    // Takes in a last line without a line break. Text that ends in one adds no extra row.
    if (!field.isEmpty() || !row.isEmpty())
        endRow();
    return rows;
}

// Gives -1 when the parent is not found, which keeps that apart from a parent holding no such tag.
// Matching tags count at any depth inside it, not just directly below.
int countChildren(const QByteArray &xml, const QByteArray &parent, const QByteArray &tag)
{
    const qsizetype start = xml.indexOf("<" + parent);
    const qsizetype end = xml.indexOf("</" + parent + ">", start);
    if (start < 0 || end < 0)
        return -1;
    const QByteArray inner = xml.mid(start, end - start);
    int count = 0;
    for (qsizetype at = inner.indexOf("<" + tag); at >= 0; at = inner.indexOf("<" + tag, at + 1)) {
        // The character after the name must end it: searching for "col" counts `<col ` and
        // `<col/>` but not `<cols>`.
        const char next = inner.at(at + tag.size() + 1);
        if (next == ' ' || next == '>' || next == '/')
            ++count;
    }
    return count;
}

} // namespace songrove::testing
