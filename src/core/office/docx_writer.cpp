#include "core/office/docx_writer.h"

#include "core/text/save_file.h"

#include <zip.h>

#include <QRegularExpression>

#include <optional>

namespace songrove {

namespace {

const QByteArray kContentTypes = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "</Types>");

const QByteArray kRelationships = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/>"
    "</Relationships>");

// Characters XML cannot hold become U+FFFD; markup characters are escaped.
void appendEscaped(QString &xml, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const char16_t u = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            xml += ch;
            xml += text[++i];
        } else if (ch.isSurrogate() || (u < 0x20 && u != u'\t') || u == 0xFFFE || u == 0xFFFF) {
            xml += QChar(QChar::ReplacementCharacter);
        } else if (u == u'&') {
            xml += QLatin1String("&amp;");
        } else if (u == u'<') {
            xml += QLatin1String("&lt;");
        } else if (u == u'>') {
            xml += QLatin1String("&gt;");
        } else {
            xml += ch;
        }
    }
}

// One paragraph: runs of text, with tabs, line breaks (vertical tab) and page breaks
// (form feed) as a word processor takes them from inserted text.
void appendParagraph(QString &xml, QStringView line)
{
    if (line.isEmpty()) {
        xml += QLatin1String("<w:p/>");
        return;
    }
    xml += QLatin1String("<w:p><w:r>");
    qsizetype start = 0;
    const auto flush = [&](qsizetype end) {
        if (end > start) {
            xml += QLatin1String("<w:t xml:space=\"preserve\">");
            appendEscaped(xml, line.mid(start, end - start));
            xml += QLatin1String("</w:t>");
        }
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t u = line[i].unicode();
        const char *mark = u == u'\t' ? "<w:tab/>"
            : u == u'\v'              ? "<w:br/>"
            : u == u'\f'              ? "<w:br w:type=\"page\"/>"
                                      : nullptr;
        if (!mark)
            continue;
        flush(i);
        xml += QLatin1String(mark);
        start = i + 1;
    }
    flush(line.size());
    xml += QLatin1String("</w:r></w:p>");
}

QString zipErrorText(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

} // namespace

QStringList documentLines(const QString &text)
{
    static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\n|\r"));
    return text.split(kLineEnd);
}

QByteArray documentXml(const QString &text)
{
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:document "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>");
    xml.reserve(text.size() + text.size() / 2 + 256);
    for (const QString &line : documentLines(text))
        appendParagraph(xml, line);
    xml += QLatin1String("</w:body></w:document>");
    return xml.toUtf8();
}

namespace {

// The package in memory: the parts deflated into a zip archive.
std::optional<QByteArray> packageBytes(const QByteArray &document, QString *reason)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t *archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    if (!archive) {
        *reason = zipErrorText(&error);
        zip_error_fini(&error);
        if (buffer)
            zip_source_free(buffer);
        return std::nullopt;
    }
    zip_error_fini(&error);
    zip_source_keep(buffer); // the archive's bytes stay readable after closing it

    const std::pair<const char *, const QByteArray *> parts[] = {
        {"[Content_Types].xml", &kContentTypes},
        {"_rels/.rels", &kRelationships},
        {"word/document.xml", &document},
    };
    for (const auto &[name, data] : parts) {
        zip_source_t *source = zip_source_buffer(archive, data->constData(),
                                                 static_cast<zip_uint64_t>(data->size()), 0);
        if (!source || zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) < 0) {
            if (source)
                zip_source_free(source);
            *reason = zipErrorText(zip_get_error(archive));
            zip_discard(archive);
            zip_source_free(buffer);
            return std::nullopt;
        }
    }
    if (zip_close(archive) != 0) {
        *reason = zipErrorText(zip_get_error(archive));
        zip_discard(archive);
        zip_source_free(buffer);
        return std::nullopt;
    }

    std::optional<QByteArray> bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)
        && zip_source_open(buffer) == 0) {
        QByteArray data(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
        if (zip_source_read(buffer, data.data(), stat.size) == static_cast<zip_int64_t>(stat.size))
            bytes = std::move(data);
        zip_source_close(buffer);
    }
    if (!bytes)
        *reason = zipErrorText(zip_source_error(buffer));
    zip_source_free(buffer);
    return bytes;
}

} // namespace

OfficeResult writeDocx(const QString &text, const QString &path)
{
    const auto fail = [&](const QString &reason) {
        return OfficeResult::failure(OfficeErrorKind::CannotWrite,
                                     officemsg::cannotWrite(path, reason));
    };
    QString reason;
    const std::optional<QByteArray> package = packageBytes(documentXml(text), &reason);
    if (!package)
        return fail(reason);

    // Written beside the target and renamed into place: a failure leaves an existing file
    // as it was.
    if (const auto failure = saveFileAtomically(path, *package))
        return fail(failure->reason);
    return OfficeResult::success();
}

} // namespace songrove
