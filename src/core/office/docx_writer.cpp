#include "core/office/docx_writer.h"

#include "core/text/save_file.h"

#include <zip.h>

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

// Appends text as UTF-8, markup characters escaped; characters XML cannot hold become
// U+FFFD. Runs without either go over in one piece.
void appendEscaped(QByteArray &xml, QStringView text)
{
    qsizetype run = 0; // the first character not yet appended
    const auto flush = [&](qsizetype end) {
        if (end > run)
            xml += text.sliced(run, end - run).toUtf8();
        run = end + 1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const char16_t u = ch.unicode();
        if (u >= 0x20 && u != u'&' && u != u'<' && u != u'>' && !ch.isSurrogate() && u != 0xFFFE
            && u != 0xFFFF)
            continue;
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i; // a pair stays in the run
            continue;
        }
        if (u == u'\t')
            continue;
        flush(i);
        if (u == u'&')
            xml += "&amp;";
        else if (u == u'<')
            xml += "&lt;";
        else if (u == u'>')
            xml += "&gt;";
        else
            xml += "\xEF\xBF\xBD"; // U+FFFD
    }
    flush(text.size());
}

// One paragraph: runs of text, with tabs, line breaks (vertical tab) and page breaks
// (form feed) as a word processor takes them from inserted text.
void appendParagraph(QByteArray &xml, QStringView line)
{
    if (line.isEmpty()) {
        xml += "<w:p/>";
        return;
    }
    xml += "<w:p><w:r>";
    qsizetype start = 0;
    const auto flush = [&](qsizetype end) {
        if (end > start) {
            xml += "<w:t xml:space=\"preserve\">";
            appendEscaped(xml, line.sliced(start, end - start));
            xml += "</w:t>";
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
        xml += mark;
        start = i + 1;
    }
    flush(line.size());
    xml += "</w:r></w:p>";
}

// Calls `take` for each line of the text, split at CR LF, LF or CR.
template <typename Take>
void forEachLine(QStringView text, Take take)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u != u'\n' && u != u'\r')
            continue;
        take(text.sliced(start, i - start));
        if (u == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    take(text.sliced(start));
}

QString zipErrorText(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

} // namespace

QStringList documentLines(const QString &text)
{
    QStringList lines;
    forEachLine(text, [&](QStringView line) { lines << line.toString(); });
    return lines;
}

QByteArray documentXml(const QString &text, const WorkProgress &progress)
{
    QByteArray xml(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:document "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>");
    xml.reserve(text.size() + text.size() / 2 + 256);
    forEachLine(text, [&](QStringView line) {
        appendParagraph(xml, line);
        advance(progress, line.data() - text.data(), text.size());
    });
    xml += "</w:body></w:document>";
    return xml;
}

namespace {

constexpr zip_uint32_t kDeflateLevel = 1;

// The package in memory: the parts deflated into a zip archive.
void packingProgress(zip_t *, double done, void *progress)
{
    constexpr qint64 kSteps = 1000;
    (*static_cast<const WorkProgress *>(progress))(qint64(done * kSteps), kSteps);
}

std::optional<QByteArray> packageBytes(const QByteArray &document, QString *reason,
                                       const WorkProgress &progress)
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
        const zip_int64_t index = source ? zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8)
                                         : -1;
        // The library's default packs tightest and slowest: a long list takes several times
        // as long as writing its text, for a tenth off the file.
        if (index < 0
            || zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                        kDeflateLevel)
                < 0) {
            if (source && index < 0) // once added, the archive owns it
                zip_source_free(source);
            *reason = zipErrorText(zip_get_error(archive));
            zip_discard(archive);
            zip_source_free(buffer);
            return std::nullopt;
        }
    }
    if (progress)
        zip_register_progress_callback_with_state(archive, 0.001, packingProgress, nullptr,
                                                  const_cast<WorkProgress *>(&progress));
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

OfficeResult writeDocx(const QString &text, const QString &path, const WorkProgress &progress)
{
    // The paragraphs take some two fifths of the work, packing them the rest.
    constexpr qint64 kScale = 100;
    const auto fail = [&](const QString &reason) {
        return OfficeResult::failure(OfficeErrorKind::CannotWrite,
                                     officemsg::cannotWrite(path, reason));
    };
    QString reason;
    const std::optional<QByteArray> package = packageBytes(
        documentXml(text, partOf(progress, 0, 40, kScale)), &reason,
        partOf(progress, 40, 95, kScale));
    if (!package)
        return fail(reason);

    // Written beside the target and renamed into place: a failure leaves an existing file
    // as it was.
    advance(progress, 95, kScale);
    if (const auto failure = saveFileAtomically(path, *package))
        return fail(failure->reason);
    advance(progress, kScale, kScale);
    return OfficeResult::success();
}

} // namespace songrove
