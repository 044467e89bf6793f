/*
 * Builds zip archives through libzip, either into a file or into a byte array, and assembles the
 * XML parts of small spreadsheet documents. The part builders return name and content pairs in the
 * order they are to be written, and either writer can take that list. Both writers first register
 * all entries and let libzip do the real writing when the archive is closed, so the content has to
 * stay valid until then. Failures are not described: a caller gets false or an empty array.
 */
#include "zip_builder.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace songrove::testing {

// Entries are only registered in the loop, so the result hangs on the final close. If a name
// occurs twice, ZIP_FL_OVERWRITE lets the later entry replace the earlier one.
bool writeZip(const QString &path, const ZipEntries &entries)
{
    int error = 0;
    // ZIP_CREATE allows a file that does not exist yet, and ZIP_TRUNCATE ignores what an existing
    // one holds, so old entries do not mix with the new.
    zip_t *archive = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto &[name, bytes] : entries) {
        // libzip reads the data when the archive is closed: hand it a copy it frees itself.
        void *copy = std::malloc(static_cast<size_t>(std::max<qsizetype>(bytes.size(), 1)));
        // For an empty entry this copies nothing into a block of one byte; malloc(0) may return
        // null, which the minimum of 1 above avoids.
        std::memcpy(copy, bytes.constData(), static_cast<size_t>(bytes.size()));
        // The last argument, 1, hands the block to libzip, which frees it together with the
        // source.
        zip_source_t *source = zip_source_buffer(archive, copy,
                                                 static_cast<zip_uint64_t>(bytes.size()), 1);
        if (!source
            || zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE) < 0) {
            // zip_file_add takes over the source only when it succeeds, so after a failed add it
            // still belongs to this function.
            if (source)
                zip_source_free(source);
            // Discarding ends the archive without writing any of the entries registered so far.
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

// Here the sources point straight into the caller's entries instead of into copies. That works
// because the archive is closed or discarded before this function returns, while the entries still
// exist.
QByteArray zipBytes(const ZipEntries &entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        return {};
    // The opened archive takes over one reference to the buffer and gives it up when it closes.
    // This second reference keeps the buffer alive, so the finished bytes can be read afterwards.
    zip_source_keep(buffer);
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    QByteArray result;
    if (archive) {
        bool ok = true;
        for (const auto &[name, bytes] : entries) {
            // The last argument, 0, tells libzip not to free these bytes, which belong to the
            // caller's QByteArray.
            zip_source_t *source = zip_source_buffer(archive, bytes.constData(),
                                                     static_cast<zip_uint64_t>(bytes.size()), 0);
            // A source that could not be made also counts as -1, so one check below covers both
            // failures.
            const zip_int64_t index = source
                ? zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE)
                : -1;
            if (index < 0) {
                if (source)
                    zip_source_free(source);
                ok = false;
                break;
            }
            // The method is set per entry, by the index the add returned. Without it libzip would
            // pick its default compression, and content could not be found as plain bytes in the
            // result.
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        }
        // Closing writes the archive into the buffer. It is tried only when every entry was added,
        // so a partial list never becomes a result.
        if (ok && zip_close(archive) == 0) {
            if (zip_source_open(buffer) == 0) {
                // The length is found by moving to the end and asking for the position; the source
                // must then go back to the start, or the read would begin behind the data.
                zip_source_seek(buffer, 0, SEEK_END);
                const zip_int64_t size = zip_source_tell(buffer);
                zip_source_seek(buffer, 0, SEEK_SET);
                if (size > 0) {
                    result.resize(static_cast<qsizetype>(size));
                    // A short read clears the result, so the caller gets an empty array and not a
                    // cut-off archive.
                    if (zip_source_read(buffer, result.data(), static_cast<zip_uint64_t>(size))
                        != size)
                        result.clear();
                }
                zip_source_close(buffer);
            }
        } else if (!ok) {
            zip_discard(archive);
        }
    }
    zip_error_fini(&error);
    // Gives back the reference kept above, which has to come after the bytes have been read out.
    zip_source_free(buffer);
    return result;
}

// The arguments are pasted into the XML as they are, so callers pass well-formed fragments with
// special characters already escaped. The sheet is reached in two steps: the workbook names rId7,
// and the relationships map rId7 to the worksheet part.
ZipEntries xlsxParts(const QByteArray &sheetData, const QByteArray &sharedStrings,
                     const QByteArray &styles, const QByteArray &workbookPr)
{
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    ZipEntries parts;
    parts.emplace_back(QStringLiteral("[Content_Types].xml"),
                       "<?xml version=\"1.0\"?><Types "
                       "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
    parts.emplace_back(
        QStringLiteral("xl/workbook.xml"),
        "<?xml version=\"1.0\"?><workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\">"
            + workbookPr
            + "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId7\"/></sheets></workbook>");
    // Targets come in both forms. "worksheets/data.xml" is relative to the workbook's folder and
    // means xl/worksheets/data.xml, while "/xl/styles.xml" starts at the root of the package. The
    // part names differ from the customary sheet1.xml and sharedStrings.xml, so a reader has to go
    // through these relationships.
    parts.emplace_back(QStringLiteral("xl/_rels/workbook.xml.rels"),
                       "<?xml version=\"1.0\"?><Relationships "
                       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rId7\" Type=\""
                           + rel
                           + "/worksheet\" Target=\"worksheets/data.xml\"/>"
                             "<Relationship Id=\"rId8\" Type=\""
                           + rel
                           + "/sharedStrings\" Target=\"strings.xml\"/>"
                             "<Relationship Id=\"rId9\" Type=\""
                           + rel
                           + "/styles\" Target=\"/xl/styles.xml\"/>"
                             "</Relationships>");
    parts.emplace_back(QStringLiteral("xl/worksheets/data.xml"),
                       "<?xml version=\"1.0\"?><worksheet xmlns=\"" + main + "\"><sheetData>"
                           + sheetData + "</sheetData></worksheet>");
    // Without shared strings the part is left out, but its relationship rId8 stays, so a reader
    // meets a target that does not exist. The same goes for styles and rId9 below.
    if (!sharedStrings.isEmpty())
        parts.emplace_back(QStringLiteral("xl/strings.xml"),
                           "<?xml version=\"1.0\"?><sst xmlns=\"" + main + "\">" + sharedStrings
                               + "</sst>");
    if (!styles.isEmpty())
        parts.emplace_back(QStringLiteral("xl/styles.xml"),
                           "<?xml version=\"1.0\"?><styleSheet xmlns=\"" + main + "\">" + styles
                               + "</styleSheet>");
    return parts;
}

// The fragment goes in unescaped as the content of the first table and may use the prefixes
// office, table, text and calcext declared here. The second table holds a cell reading "not read",
// which shows up in the output of a reader that goes past the first table.
ZipEntries odsParts(const QByteArray &tableContent)
{
    ZipEntries parts;
    // OpenDocument packages carry this entry first and uncompressed. Its place in the list gives
    // the order, and zipBytes stores it without compression, whereas writeZip leaves the method to
    // libzip.
    parts.emplace_back(QStringLiteral("mimetype"),
                       "application/vnd.oasis.opendocument.spreadsheet");
    parts.emplace_back(
        QStringLiteral("content.xml"),
        "<?xml version=\"1.0\"?><office:document-content"
        " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
        " xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\">"
        "<office:body><office:spreadsheet><table:table table:name=\"S\">"
            + tableContent
            + "</table:table><table:table table:name=\"Second\"><table:table-row>"
              "<table:table-cell office:value-type=\"string\"><text:p>not "
              "read</text:p></table:table-cell>"
              "</table:table-row></table:table></office:spreadsheet></office:body></"
              "office:document-content>");
    return parts;
}

} // namespace songrove::testing
