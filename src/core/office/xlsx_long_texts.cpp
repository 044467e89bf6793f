#include "core/office/xlsx_long_texts.h"

#include "core/office/zip_archive.h"

#include <QRandomGenerator>

#include <zip.h>

#include <limits>

namespace songrove {

namespace {

const char *const kSheetPart = "xl/worksheets/sheet1.xml";

// The cell text as the library writes it: control characters as "_xHHHH_" (tab and line
// feed stay), then the XML escapes.
QByteArray sheetText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 16);
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Carriage return is escaped as well, since an XML parser would turn a raw one into a line
        // feed. U+001F becomes "_x001F_": only the digits are put in upper case.
        if (u < 0x20 && u != u'\t' && u != u'\n')
            escaped += QLatin1String("_x")
                + QString::number(int(u), 16).rightJustified(4, u'0').toUpper() + u'_';
        else if (u == u'&')
            escaped += QLatin1String("&amp;");
        else if (u == u'<')
            escaped += QLatin1String("&lt;");
        else if (u == u'>')
            escaped += QLatin1String("&gt;");
        else
            escaped += ch;
    }
    return escaped.toUtf8();
}

} // namespace

QByteArray XlsxLongTexts::placeholder(const QString &protectedText)
{
    // One random value of 32 hex digits serves all names of this object, so that no real cell text
    // is likely to equal one.
    if (m_nonce.isEmpty()) {
        quint32 words[4];
        QRandomGenerator::system()->fillRange(words);
        m_nonce = QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
    }
    QByteArray name = "songrove" + m_nonce + "n" + QByteArray::number(qulonglong(m_texts.size()));
    m_texts.emplace_back(name, protectedText);
    return name;
}

std::optional<QByteArray> XlsxLongTexts::applyTo(const QByteArray &workbook, QString *reason) const
{
    if (m_texts.empty())
        return workbook;
    ZipArchive archive;
    bool ok = archive.openBytes(workbook);
    QByteArray sheet = ok ? archive.readEntry(QString::fromLatin1(kSheetPart),
                                              std::numeric_limits<qint64>::max() / 2, &ok)
                          : QByteArray();
    if (!ok) {
        *reason = QStringLiteral("the worksheet could not be read back");
        return std::nullopt;
    }
    for (const auto &[name, text] : m_texts) {
        // With the tags included, the name ending in n1 cannot match inside the one ending in n10.
        const QByteArray written = "<t>" + name + "</t>";
        const qsizetype at = sheet.indexOf(written);
        if (at < 0) {
            *reason = QStringLiteral("a long cell text could not be put in place");
            return std::nullopt;
        }
        // Without the attribute, leading and trailing spaces could be lost. The inserted text has
        // its angle brackets escaped, so later searches cannot hit inside it.
        sheet.replace(at, written.size(), "<t xml:space=\"preserve\">" + sheetText(text) + "</t>");
    }

    // The archive rewritten in memory with the new worksheet part.
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the bytes with the caller: libzip neither copies nor frees them, so workbook
    // must outlive the source.
    zip_source_t *source = zip_source_buffer_create(
        workbook.constData(), static_cast<zip_uint64_t>(workbook.size()), 0, &error);
    zip_t *zip = source ? zip_open_from_source(source, 0, &error) : nullptr;
    // Releases nothing: each caller frees its libzip objects first.
    const auto failed = [&](const char *what) {
        *reason = QStringLiteral("the workbook could not be rewritten (%1)")
                      .arg(QString::fromLatin1(what));
        return std::nullopt;
    };
    if (!zip) {
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        return failed("open");
    }
    // zip_close() and zip_discard() drop the archive's reference; this extra one keeps the source
    // alive to read the result from.
    zip_source_keep(source);
    const zip_int64_t index = zip_name_locate(zip, kSheetPart, 0);
    zip_source_t *part = zip_source_buffer(zip, sheet.constData(),
                                           static_cast<zip_uint64_t>(sheet.size()), 0);
    if (index < 0 || !part
        || zip_file_replace(zip, static_cast<zip_uint64_t>(index), part, 0) < 0) {
        // zip_file_replace() takes over the part only on success, so here it is still ours to
        // free.
        if (part)
            zip_source_free(part);
        zip_discard(zip);
        zip_source_free(source);
        zip_error_fini(&error);
        return failed("replace");
    }
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
    // The sheet bytes are read only now, so they must live until here. A failed close leaves the
    // archive open, hence the discard.
    if (zip_close(zip) < 0) {
        zip_discard(zip);
        zip_source_free(source);
        zip_error_fini(&error);
        return failed("close");
    }
    QByteArray out;
    zip_stat_t st;
    if (zip_source_stat(source, &st) == 0 && (st.valid & ZIP_STAT_SIZE)
        && zip_source_open(source) == 0) {
        out.resize(static_cast<qsizetype>(st.size));
        const zip_int64_t got = zip_source_read(source, out.data(), st.size);
        zip_source_close(source);
        if (got != static_cast<zip_int64_t>(st.size))
            out.clear();
    }
    zip_source_free(source);
    zip_error_fini(&error);
    // A zip is never empty, so empty output stands for any failed step of reading back.
    if (out.isEmpty())
        return failed("read");
    return out;
}

} // namespace songrove
