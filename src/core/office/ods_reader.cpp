/*
 * Reads the first table of an OpenDocument spreadsheet's content.xml into a value array, in one
 * forward pass over the XML. The methods of OdsReader nest as the elements do: read finds the
 * table, readTable walks its rows, readRow gathers runs of equal cells and readCell makes one
 * value from a cell's attributes and paragraphs. On success each of them leaves the XML reader at
 * the end tag of its element, and the caller's loop relies on that. Limits are checked before
 * repeated cells are expanded. The first failure is kept in m_error, and read turns it into a
 * result without values.
 */
#include "core/office/ods_reader.h"

#include "core/office/import_messages.h"
#include "core/office/zip_archive.h"

#include <QXmlStreamReader>

#include <cmath>
#include <optional>

namespace songrove {

namespace {

// Elements and attributes are matched by namespace URI, because a file may bind any prefix to it.
const QString kTableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kOfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kCalcExtNs = QStringLiteral(
    "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0");

// A run of equal, non-empty cells in one row.
struct CellRun {
    // 64 bits wide, since a repeat count from the file can exceed an int before the sheet limits
    // are applied.
    qint64 column; // first column, from 1
    qint64 count;
    CellValue value;
};

// A missing, malformed or non-positive count means 1. The cap of 2^40 keeps sums such as row +
// repeat far from overflowing.
qint64 repeatCount(const QXmlStreamAttributes &attrs, const QString &name)
{
    const auto v = attrs.value(kTableNs, name);
    if (v.isEmpty())
        return 1;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok && n >= 1 ? std::min<qint64>(n, qint64(1) << 40) : 1;
}

// An ISO 8601 duration such as "PT12H30M00S" or "P1DT2H" as a number of days.
std::optional<double> parseDuration(QStringView text)
{
    bool negative = false;
    if (text.startsWith(u'-')) {
        negative = true;
        text = text.mid(1);
    }
    if (!text.startsWith(u'P'))
        return std::nullopt;
    // Everything is summed in seconds and divided at the end: "PT12H30M00S" gives 43200 + 1800 =
    // 45000 seconds, about 0.5208 days, and "P1DT2H" gives 93600 seconds, about 1.0833 days.
    double seconds = 0;
    bool inTime = false;
    QString number;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'T') {
            inTime = true;
        } else if (c.isDigit() || c == u'.' || c == u',') {
            number += c == u',' ? QChar(u'.') : c;
        } else {
            bool ok = false;
            const double n = number.toDouble(&ok);
            // A unit letter without digits before it, as in "PTH", makes the whole text invalid.
            if (!ok)
                return std::nullopt;
            number.clear();
            switch (c.unicode()) {
            case u'D':
                seconds += n * 86400;
                break;
            case u'H':
                seconds += n * 3600;
                break;
            case u'M':
                // M means minutes after the T and months before it: "PT1M" is 60 seconds, "P1M" is
                // 30 days. Months and years have fixed lengths here, as a duration has no calendar
                // to refer to.
                seconds += inTime ? n * 60 : n * 30 * 86400;
                break;
            case u'S':
                seconds += n;
                break;
            case u'W':
                seconds += n * 7 * 86400;
                break;
            case u'Y':
                seconds += n * 365 * 86400;
                break;
            default:
                return std::nullopt;
            }
        }
    }
    // Digits left over without a unit, as in "PT12", are refused.
    if (!number.isEmpty() || !std::isfinite(seconds))
        return std::nullopt;
    return (negative ? -seconds : seconds) / 86400.0;
}

// Reads one worksheet per object: m_error is never cleared, so an object that failed cannot be
// used again. The archive is held by reference and must outlive the reader.
class OdsReader
{
public:
    OdsReader(ZipArchive &archive, const QString &path, const ReadLimits &limits,
              const WorkProgress &progress)
        : m_archive(archive), m_path(path), m_limits(limits), m_progress(progress)
    {
    }

    SheetResult read();

private:
    bool readTable(QXmlStreamReader &xml, ValueArray &values);
    // The row number serves only to name a cell in an error message; the position in the sheet is
    // kept by readTable.
    bool readRow(QXmlStreamReader &xml, std::vector<CellRun> &runs, qint64 row);
    // Reads the cell element at row and column to its end, and its value.
    bool readCell(QXmlStreamReader &xml, CellValue *value, qint64 row, qint64 column);
    // The text of the cell's paragraphs, read to the end of the cell element; nothing when
    // it grows longer than the limits allow.
    std::optional<QString> readCellText(QXmlStreamReader &xml);
    bool readParagraph(QXmlStreamReader &xml, QString &text);
    bool fail(const QString &message, ImportErrorKind kind)
    {
        // The first error wins, as later ones are often its consequences. The return value lets
        // callers leave with "return fail(...)".
        if (!m_error)
            m_error = ImportError{kind, message};
        return false;
    }
    bool damaged(const QString &detail)
    {
        return fail(importmsg::damaged(m_path, detail), ImportErrorKind::Damaged);
    }

    ZipArchive &m_archive;
    QString m_path;
    ReadLimits m_limits;
    WorkProgress m_progress;
    std::optional<ImportError> m_error;
};

// Appends to a text that may already hold the cell's earlier paragraphs, so the limit applies to
// the whole cell. Each size test comes before its append, and false means the limit would be
// passed.
bool OdsReader::readParagraph(QXmlStreamReader &xml, QString &text)
{
    // Inside text:p or text:h (or a span or link within): text, spaces, tabs, line breaks.
    // Spans nest as deep as the file makes them: counted here, not recursed into.
    const qsizetype limit = m_limits.maxCellText;
    // Starts at 1 because the caller has already read the paragraph's start tag.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::Characters) {
            if (text.size() + xml.text().size() > limit)
                return false;
            text += xml.text();
        } else if (token == QXmlStreamReader::StartElement) {
            const auto name = xml.name();
            if (xml.namespaceUri() != kTextNs) {
                // Skipping consumes the element's end tag as well, so the depth must not change
                // for skipped elements.
                xml.skipCurrentElement();
            } else if (name == u"s") {
                const auto c = xml.attributes().value(kTextNs, QStringLiteral("c"));
                // A run of spaces is stored as one element with a count. A missing, invalid or
                // non-positive count gives one space, and the upper bound keeps a single element
                // from asking for more than 65536.
                const int n = c.isEmpty() ? 1 : std::clamp(c.toInt(), 1, 1 << 16);
                if (text.size() + n > limit)
                    return false;
                text += QString(n, u' ');
                xml.skipCurrentElement();
            } else if (name == u"tab" || name == u"line-break") {
                if (text.size() + 1 > limit)
                    return false;
                text += name == u"tab" ? u'\t' : u'\n';
                xml.skipCurrentElement();
            } else if (name == u"note" || name == u"ruby-text" || name == u"bookmark"
                       || name == u"bookmark-start" || name == u"bookmark-end") {
                xml.skipCurrentElement();
            } else {
                ++depth; // span, a, and other inline containers
            }
        }
    }
    // Broken XML also ends the loop and returns true; readCell finds it through hasError.
    return true;
}

std::optional<QString> OdsReader::readCellText(QXmlStreamReader &xml)
{
    QString text;
    bool first = true;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // Child elements are consumed whole below, so the first end tag seen here belongs to the
        // cell.
        if (token == QXmlStreamReader::EndElement)
            break; // the cell's own end
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.namespaceUri() == kTextNs && (xml.name() == u"p" || xml.name() == u"h")) {
            // Paragraphs "a" and "b" become "a", a line break and "b". The flag is needed because
            // an empty first paragraph still counts, which a test for empty text would miss.
            if (!first) {
                if (text.size() + 1 > m_limits.maxCellText)
                    return std::nullopt;
                text += u'\n';
            }
            first = false;
            if (!readParagraph(xml, text))
                return std::nullopt;
        } else {
            xml.skipCurrentElement(); // annotations, drawings, detective marks
        }
    }
    return text;
}

bool OdsReader::readCell(QXmlStreamReader &xml, CellValue *value, qint64 row, qint64 column)
{
    // Attributes and line number are taken now, because readCellText moves the XML reader past the
    // start tag they belong to.
    const auto attrs = xml.attributes();
    const QString type = attrs.value(kOfficeNs, QStringLiteral("value-type")).toString();
    const bool isError = attrs.value(kCalcExtNs, QStringLiteral("value-type")) == u"error";
    const QString stringValue = attrs.value(kOfficeNs, QStringLiteral("string-value")).toString();
    // Kept apart from the value, since a string-value that is present but empty still takes
    // precedence over the paragraphs.
    const bool hasStringValue = attrs.hasAttribute(kOfficeNs, QStringLiteral("string-value"));
    const QString where = QStringLiteral("content.xml, line %1").arg(xml.lineNumber());
    auto number = [&](const QString &attr, double *out) {
        bool ok = false;
        *out = attrs.value(kOfficeNs, attr).toDouble(&ok);
        return ok && std::isfinite(*out);
    };

    const std::optional<QString> cellText = readCellText(xml);
    // The string-value attribute does not pass through readCellText and needs its own length test.
    if (!cellText || stringValue.size() > m_limits.maxCellText) {
        // Repeat counts can carry a position far beyond an int, so cellName is used only within
        // the sheet limits.
        const QString cell = row <= m_limits.maxRows && column <= m_limits.maxColumns
            ? cellName(int(row), int(column))
            : QStringLiteral("row %1, column %2").arg(row).arg(column);
        return fail(importmsg::cellTextTooLong(cell, m_limits.maxCellText),
                    ImportErrorKind::TooLarge);
    }
    // No error is recorded here: read asks the device and the XML reader for the cause once the
    // table is left.
    if (xml.hasError())
        return false;
    const QString &text = *cellText;

    *value = CellValue();
    // Tested before the ordinary type, so that a cell marked as an error is not taken for a text
    // or number.
    if (isError) {
        *value = CellValue::ofError(text);
    } else if (type.isEmpty()) {
        // A cell without a type stays empty unless it has text, which lets readRow pass over it.
        if (!text.isEmpty())
            *value = CellValue::ofText(text);
    } else if (type == u"string") {
        *value = CellValue::ofText(hasStringValue ? stringValue : text);
    } else if (type == u"float" || type == u"percentage" || type == u"currency") {
        // The value comes from the attribute, not from the displayed text: a cell showing 50%
        // carries 0.5.
        double v = 0;
        if (!number(QStringLiteral("value"), &v))
            return damaged(QStringLiteral("%1: a number cell without a valid value").arg(where));
        *value = CellValue::ofNumber(v);
    } else if (type == u"boolean") {
        const auto b = attrs.value(kOfficeNs, QStringLiteral("boolean-value"));
        *value = CellValue::ofTruth(b == u"true" || b == u"1");
    } else if (type == u"date") {
        const QString d = attrs.value(kOfficeNs, QStringLiteral("date-value")).toString();
        QDateTime dt = QDateTime::fromString(d, Qt::ISODateWithMs);
        if (!dt.isValid()) {
            // When the full text is no valid date and time, its first ten characters, the length
            // of "2024-05-01", may still give a date, which is taken at midnight.
            const QDate date = QDate::fromString(d.left(10), Qt::ISODate);
            if (!date.isValid())
                return damaged(QStringLiteral("%1: a bad date \"%2\"").arg(where, d));
            dt = QDateTime(date, QTime(0, 0));
        }
        *value = CellValue::ofDate(serialOfDateTime(dt));
    } else if (type == u"time") {
        const auto t = attrs.value(kOfficeNs, QStringLiteral("time-value"));
        // Days are the unit of a date serial too, so a time of 12:30 becomes 0.5208 and is later
        // shown as a time without a date.
        const auto days = parseDuration(t);
        if (!days)
            return damaged(QStringLiteral("%1: a bad time \"%2\"").arg(where, t));
        *value = CellValue::ofDate(*days);
    } else if (!text.isEmpty()) {
        *value = CellValue::ofText(text);
    }
    return true;
}

bool OdsReader::readRow(QXmlStreamReader &xml, std::vector<CellRun> &runs, qint64 row)
{
    runs.clear();
    qint64 column = 1;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            return true; // the row's end
        if (token != QXmlStreamReader::StartElement)
            continue;
        // Cells covered by a merged one still take up columns; skipping them would move the cells
        // after them to the left.
        if (xml.namespaceUri() != kTableNs
            || (xml.name() != u"table-cell" && xml.name() != u"covered-table-cell")) {
            xml.skipCurrentElement();
            continue;
        }
        // Read before readCell, which moves the XML reader off the start tag.
        const qint64 count = repeatCount(xml.attributes(),
                                         QStringLiteral("number-columns-repeated"));
        CellValue value;
        if (!readCell(xml, &value, row, column))
            return false;
        // Empty cells only move the column on. A file may fill a row to the sheet's edge with one
        // repeated empty cell, and that must neither cost memory nor trip the column limit.
        if (!value.isEmpty()) {
            if (column + count - 1 > m_limits.maxColumns)
                return fail(
                    importmsg::cellOutOfRange(QStringLiteral("column %1").arg(column + count - 1)),
                    ImportErrorKind::TooLarge);
            runs.push_back({column, count, std::move(value)});
        }
        // Capped again, because many large repeats in one row would otherwise add up without
        // bound.
        column = std::min<qint64>(column + count, qint64(1) << 40);
    }
    return true;
}

bool OdsReader::readTable(QXmlStreamReader &xml, ValueArray &values)
{
    qint64 row = 1;
    std::vector<CellRun> runs;
    // Counts the table itself and the row groups open within it; the loop ends with the table's
    // own end tag.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.namespaceUri() != kTableNs) {
            xml.skipCurrentElement();
            continue;
        }
        const auto name = xml.name();
        if (name == u"table-row") {
            const qint64 repeat = repeatCount(xml.attributes(),
                                              QStringLiteral("number-rows-repeated"));
            if (!readRow(xml, runs, row))
                return false;
            // A repeated empty row only advances the position, so a long empty tail below the data
            // is not expanded and does not count against the row limit.
            if (!runs.empty()) {
                if (row + repeat - 1 > m_limits.maxRows)
                    return fail(
                        importmsg::cellOutOfRange(QStringLiteral("row %1").arg(row + repeat - 1)),
                        ImportErrorKind::TooLarge);
                qint64 cells = 0;
                for (const CellRun &run : runs)
                    cells += run.count;
                // Checked before the expansion: 3 cells in a row repeated 4 times make 12 values.
                // Rows and columns are already within their limits here.
                if (cells * repeat > m_limits.maxCells)
                    return fail(importmsg::tooLarge(m_limits.maxCells), ImportErrorKind::TooLarge);
                for (qint64 r = 0; r < repeat; ++r) {
                    for (const CellRun &run : runs) {
                        for (qint64 c = 0; c < run.count; ++c) {
                            // The test above covers this group of rows alone; set can still refuse
                            // a value, which ends the reading as too large.
                            if (!values.set(static_cast<int>(row + r),
                                            static_cast<int>(run.column + c), run.value, m_limits))
                                return fail(importmsg::tooLarge(m_limits.maxCells),
                                            ImportErrorKind::TooLarge);
                        }
                    }
                }
            }
            row = std::min<qint64>(row + repeat, qint64(1) << 40);
        } else if (name == u"table-header-rows" || name == u"table-rows"
                   || name == u"table-row-group") {
            ++depth; // rows inside these groups count like any other
        } else {
            xml.skipCurrentElement(); // columns, shapes, named ranges, nested tables
        }
    }
    return true;
}

SheetResult OdsReader::read()
{
    SheetResult result;
    const QString part = QStringLiteral("content.xml");
    auto device = m_archive.openEntry(part, m_limits.inflate);
    if (!device) {
        damaged(QStringLiteral("missing part %1").arg(part));
    } else {
        device->setProgress(m_progress);
        QXmlStreamReader xml(device.get());
        bool found = false;
        while (!xml.atEnd() && !m_error) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.namespaceUri() == kTableNs
                && xml.name() == u"table") {
                found = true;
                // The return value is not needed: a failure is either in m_error or found through
                // the device and the XML reader below. The break leaves further tables unread.
                readTable(xml, result.values);
                break;
            }
        }
        if (!m_error) {
            // The device is asked before the XML reader, because data that stops early also shows
            // up as an XML error and would hide the real cause.
            if (device->exceededLimit())
                fail(importmsg::damaged(m_path, importmsg::unpacksTooFar(m_limits.inflate.ratio)),
                     ImportErrorKind::TooLarge);
            else if (device->failed())
                damaged(QStringLiteral("%1: %2").arg(part, device->errorString()));
            else if (xml.hasError())
                damaged(QStringLiteral("%1, line %2: %3")
                            .arg(part)
                            .arg(xml.lineNumber())
                            .arg(xml.errorString()));
            else if (!found)
                damaged(importmsg::noWorksheet());
        }
    }
    // Rows filled before the failure are dropped, so a result with an error carries no partial
    // table.
    if (m_error) {
        result.values = ValueArray();
        result.error = m_error;
    }
    return result;
}

} // namespace

SheetResult readOds(ZipArchive &archive, const QString &path, const ReadLimits &limits,
                    const WorkProgress &progress)
{
    return OdsReader(archive, path, limits, progress).read();
}

// A file that cannot be opened as a ZIP archive is reported as damaged, with the archive's own
// error text as the detail.
SheetResult readOdsFile(const QString &path, const ReadLimits &limits, const WorkProgress &progress)
{
    ZipArchive archive;
    if (!archive.openFile(path)) {
        SheetResult result;
        result.error = ImportError{ImportErrorKind::Damaged,
                                   importmsg::damaged(path, archive.errorString())};
        return result;
    }
    return readOds(archive, path, limits, progress);
}

} // namespace songrove
