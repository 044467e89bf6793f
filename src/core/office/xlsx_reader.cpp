#include "core/office/xlsx_reader.h"

#include "core/office/import_messages.h"
#include "core/office/xlsx_sheet_scan.h"
#include "core/office/zip_archive.h"

#include <QHash>
#include <QXmlStreamReader>

#include <cmath>

namespace songrove {

namespace {

// What went wrong in one part of the workbook: a message for the user and its kind.
struct PartError {
    ImportErrorKind kind = ImportErrorKind::Damaged;
    QString detail; // for Damaged: the reason; else the full message
};

class XlsxReader
{
public:
    XlsxReader(ZipArchive &archive, const QString &path, const ReadLimits &limits,
               XlsxSheetScan scan, const WorkProgress &progress)
        : m_archive(archive), m_path(path), m_limits(limits), m_scan(scan), m_progress(progress)
    {
    }

    SheetResult read();

private:
    bool readWorkbookPart();
    bool readRelationships();
    bool readSharedStrings();
    bool readStyles();
    bool readSheet(SheetResult &result);
    bool readSheetXml(ZipEntryDevice &device, ValueArray &values);

    // Where the next cell without a reference goes.
    struct SheetCursor {
        int row = 0;
        int column = 0;
    };
    // A <c> element's attributes and content, as either sheet reader found them.
    struct CellContent {
        QString ref;
        QString type;
        QString style;
        bool haveV = false;
        QString v;
        std::optional<QString> inlineText;
    };
    bool startRow(QStringView r, SheetCursor &at);
    bool addCell(const CellContent &cell, SheetCursor &at, ValueArray &values);

    // Opens a part as XML; false (with the error set) when it is missing and required.
    std::unique_ptr<ZipEntryDevice> openPart(const QString &name);
    // After parsing a part: false with the error set when the XML or the device failed.
    bool finishPart(const QXmlStreamReader &xml, const ZipEntryDevice &device, const QString &name);
    bool fail(const QString &detail, ImportErrorKind kind = ImportErrorKind::Damaged);

    QString readRichText(QXmlStreamReader &xml); // <si> or <is>: plain text and runs

    ZipArchive &m_archive;
    QString m_path;
    ReadLimits m_limits;
    XlsxSheetScan m_scan;
    WorkProgress m_progress;
    std::optional<PartError> m_error;

    bool m_date1904 = false;
    QString m_sheetRelId;
    QString m_sheetPart = QStringLiteral("xl/worksheets/sheet1.xml");
    QString m_sharedStringsPart = QStringLiteral("xl/sharedStrings.xml");
    QString m_stylesPart = QStringLiteral("xl/styles.xml");
    std::vector<QString> m_sharedStrings;
    std::vector<bool> m_dateStyles; // by cell format index (the s attribute)
};

// Resolves a relationship target against the folder of the workbook part.
QString resolveTarget(const QString &target)
{
    QString t = target;
    if (t.startsWith(u'/'))
        return t.mid(1);
    QString base = QStringLiteral("xl/");
    while (t.startsWith(QLatin1String("../"))) {
        t = t.mid(3);
        base.clear();
    }
    return base + t;
}

// Column letters and row digits of an "A1" reference; false when malformed.
bool parseReference(QStringView ref, int *row, int *column)
{
    qint64 c = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i) {
        const char16_t ch = ref[i].toUpper().unicode();
        if (ch < u'A' || ch > u'Z')
            return false;
        c = c * 26 + (ch - u'A' + 1);
        if (c > (1 << 24))
            return false;
    }
    if (i == 0 || i == ref.size())
        return false;
    qint64 r = 0;
    for (; i < ref.size(); ++i) {
        if (!ref[i].isDigit())
            return false;
        r = r * 10 + ref[i].digitValue();
        if (r > (qint64(1) << 31) - 1)
            return false;
    }
    if (r < 1)
        return false;
    *row = static_cast<int>(r);
    *column = static_cast<int>(c);
    return true;
}

// The t attribute of a cell.
enum class CellType { Number, Shared, InlineString, FormulaText, Truth, Error, Date };

CellType cellType(QStringView t)
{
    if (t.isEmpty() || t == u"n")
        return CellType::Number;
    if (t == u"s")
        return CellType::Shared;
    if (t == u"inlineStr")
        return CellType::InlineString;
    if (t == u"str")
        return CellType::FormulaText;
    if (t == u"b")
        return CellType::Truth;
    if (t == u"e")
        return CellType::Error;
    if (t == u"d")
        return CellType::Date;
    return CellType::Number;
}

bool parseNumber(QStringView text, double *value)
{
    bool ok = false;
    *value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(*value);
}

// An ISO 8601 date or date-time ("2024-03-01", "2024-03-01T10:30:00").
std::optional<double> parseIsoDate(const QString &text)
{
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (!d.isValid()) {
            const QTime t = QTime::fromString(text, Qt::ISODateWithMs);
            if (!t.isValid())
                return std::nullopt;
            return t.msecsSinceStartOfDay() / 86400000.0;
        }
        dt = QDateTime(d, QTime(0, 0));
    }
    return serialOfDateTime(dt);
}

} // namespace

bool isDateFormat(int numFmtId, const QString &formatCode)
{
    if (formatCode.isEmpty())
        return (numFmtId >= 14 && numFmtId <= 22) || (numFmtId >= 45 && numFmtId <= 47);
    for (qsizetype i = 0; i < formatCode.size(); ++i) {
        const QChar ch = formatCode[i];
        switch (ch.unicode()) {
        case u'"': { // literal text
            const qsizetype end = formatCode.indexOf(u'"', i + 1);
            if (end < 0)
                return false;
            i = end;
            break;
        }
        case u'\\':
        case u'_':
        case u'*': // escaped, padding and fill characters
            ++i;
            break;
        case u'[': { // colour, condition, locale; [h], [mm], [ss] are elapsed time
            const qsizetype end = formatCode.indexOf(u']', i + 1);
            if (end < 0)
                return false;
            const QString inner = formatCode.mid(i + 1, end - i - 1).toLower();
            if (!inner.isEmpty()
                && std::all_of(inner.begin(), inner.end(), [&](QChar c) { return c == inner[0]; })
                && (inner[0] == u'h' || inner[0] == u'm' || inner[0] == u's'))
                return true;
            i = end;
            break;
        }
        default: {
            const char16_t lower = ch.toLower().unicode();
            if (lower == u'd' || lower == u'm' || lower == u'y' || lower == u'h' || lower == u's')
                return true;
            break;
        }
        }
    }
    return false;
}

bool XlsxReader::fail(const QString &detail, ImportErrorKind kind)
{
    if (!m_error)
        m_error = PartError{kind, detail};
    return false;
}

std::unique_ptr<ZipEntryDevice> XlsxReader::openPart(const QString &name)
{
    auto device = m_archive.openEntry(name, m_limits.inflate);
    if (!device)
        fail(QStringLiteral("missing part %1").arg(name));
    return device;
}

bool XlsxReader::finishPart(const QXmlStreamReader &xml, const ZipEntryDevice &device,
                            const QString &name)
{
    if (m_error)
        return false;
    if (device.exceededLimit())
        return fail(importmsg::damaged(m_path, importmsg::unpacksTooFar(m_limits.inflate.ratio)),
                    ImportErrorKind::TooLarge);
    if (device.failed())
        return fail(QStringLiteral("%1: %2").arg(name, device.errorString()));
    if (xml.hasError())
        return fail(QStringLiteral("%1, line %2: %3")
                        .arg(name)
                        .arg(xml.lineNumber())
                        .arg(xml.errorString()));
    return true;
}

bool XlsxReader::readWorkbookPart()
{
    const QString name = QStringLiteral("xl/workbook.xml");
    auto device = openPart(name);
    if (!device)
        return false;
    QXmlStreamReader xml(device.get());
    bool haveSheet = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"workbookPr") {
            const auto v = xml.attributes().value(QLatin1String("date1904"));
            m_date1904 = v == u"1" || v == u"true";
        } else if (xml.name() == u"sheet" && !haveSheet) {
            haveSheet = true;
            for (const auto &a : xml.attributes()) {
                if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                    m_sheetRelId = a.value().toString();
            }
        }
    }
    if (!finishPart(xml, *device, name))
        return false;
    if (!haveSheet)
        return fail(importmsg::noWorksheet());
    return true;
}

bool XlsxReader::readRelationships()
{
    const QString name = QStringLiteral("xl/_rels/workbook.xml.rels");
    if (!m_archive.contains(name))
        return true; // the conventional part names stand
    auto device = openPart(name);
    if (!device)
        return false;
    QXmlStreamReader xml(device.get());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
            continue;
        const auto attrs = xml.attributes();
        const QString target = resolveTarget(attrs.value(QLatin1String("Target")).toString());
        const auto type = attrs.value(QLatin1String("Type"));
        if (!m_sheetRelId.isEmpty() && attrs.value(QLatin1String("Id")) == m_sheetRelId)
            m_sheetPart = target;
        else if (type.endsWith(u"/sharedStrings"))
            m_sharedStringsPart = target;
        else if (type.endsWith(u"/styles"))
            m_stylesPart = target;
    }
    return finishPart(xml, *device, name);
}

QString XlsxReader::readRichText(QXmlStreamReader &xml)
{
    // Inside <si> or <is>: <t> directly, or <r><t> runs; phonetic runs (<rPh>) are not text.
    QString text;
    int depth = 1;
    int phonetic = 0;
    while (depth > 0 && !xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"rPh") {
                ++phonetic;
                ++depth;
            } else if (xml.name() == u"t" && phonetic == 0) {
                text += decodeXlsxEscapes(
                    xml.readElementText(QXmlStreamReader::IncludeChildElements));
            } else {
                ++depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"rPh")
                --phonetic;
            --depth;
        }
    }
    return text;
}

bool XlsxReader::readSharedStrings()
{
    if (!m_archive.contains(m_sharedStringsPart))
        return true;
    auto device = openPart(m_sharedStringsPart);
    if (!device)
        return false;
    QXmlStreamReader xml(device.get());
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si") {
            if (static_cast<qint64>(m_sharedStrings.size()) >= m_limits.maxCells)
                return fail(importmsg::tooLarge(m_limits.maxCells), ImportErrorKind::TooLarge);
            m_sharedStrings.push_back(readRichText(xml));
        }
    }
    return finishPart(xml, *device, m_sharedStringsPart);
}

bool XlsxReader::readStyles()
{
    if (!m_archive.contains(m_stylesPart))
        return true;
    auto device = openPart(m_stylesPart);
    if (!device)
        return false;
    QXmlStreamReader xml(device.get());
    QHash<int, QString> codes;
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") {
            inCellXfs = false;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const auto attrs = xml.attributes();
        if (xml.name() == u"numFmt") {
            codes.insert(attrs.value(QLatin1String("numFmtId")).toInt(),
                         attrs.value(QLatin1String("formatCode")).toString());
        } else if (xml.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (xml.name() == u"xf" && inCellXfs) {
            if (static_cast<qint64>(m_dateStyles.size()) >= m_limits.maxCells)
                return fail(importmsg::tooLarge(m_limits.maxCells), ImportErrorKind::TooLarge);
            const int id = attrs.value(QLatin1String("numFmtId")).toInt();
            m_dateStyles.push_back(isDateFormat(id, codes.value(id)));
        }
    }
    return finishPart(xml, *device, m_stylesPart);
}

bool XlsxReader::startRow(QStringView r, SheetCursor &at)
{
    bool ok = false;
    const int number = r.isEmpty() ? at.row + 1 : r.toInt(&ok);
    if (!r.isEmpty() && (!ok || number < 1))
        return fail(QStringLiteral("bad row number \"%1\"").arg(r));
    at.row = number;
    at.column = 0;
    return true;
}

bool XlsxReader::addCell(const CellContent &cell, SheetCursor &at, ValueArray &values)
{
    if (cell.ref.isEmpty()) {
        ++at.column;
        if (at.row == 0)
            at.row = 1;
    } else if (!parseReference(cell.ref, &at.row, &at.column)) {
        return fail(QStringLiteral("bad cell reference \"%1\"").arg(cell.ref));
    }
    const CellType type = cellType(cell.type);
    const QString &v = cell.v;

    CellValue value;
    const auto where = [&] { return cellName(at.row, at.column); };
    if (type == CellType::InlineString) {
        value = CellValue::ofText(cell.inlineText.value_or(v));
    } else if (!cell.haveV) {
        if (cell.inlineText)
            value = CellValue::ofText(*cell.inlineText);
    } else if (type == CellType::Shared) {
        bool ok = false;
        const qint64 index = v.trimmed().toLongLong(&ok);
        if (!ok || index < 0 || index >= static_cast<qint64>(m_sharedStrings.size()))
            return fail(
                QStringLiteral("cell %1 refers to a shared text that does not exist").arg(where()));
        value = CellValue::ofText(m_sharedStrings[static_cast<size_t>(index)]);
    } else if (type == CellType::FormulaText) {
        value = CellValue::ofText(decodeXlsxEscapes(v));
    } else if (type == CellType::Truth) {
        value = CellValue::ofTruth(v.trimmed() == u"1" || v.trimmed() == u"true");
    } else if (type == CellType::Error) {
        value = CellValue::ofError(v);
    } else if (type == CellType::Date) {
        const auto serial = parseIsoDate(v.trimmed());
        if (!serial)
            return fail(QStringLiteral("cell %1 holds a bad date \"%2\"").arg(where(), v));
        value = CellValue::ofDate(*serial);
    } else {
        double number = 0;
        if (!parseNumber(v, &number))
            return fail(QStringLiteral("cell %1 holds a bad number \"%2\"").arg(where(), v));
        const int style = cell.style.toInt();
        if (style >= 0 && style < static_cast<int>(m_dateStyles.size())
            && m_dateStyles[static_cast<size_t>(style)])
            value = CellValue::ofDate(m_date1904 ? number + 1462 : number);
        else
            value = CellValue::ofNumber(number);
    }
    if (value.isEmpty())
        return true;
    if (at.row > m_limits.maxRows || at.column > m_limits.maxColumns)
        return fail(importmsg::cellOutOfRange(where()), ImportErrorKind::TooLarge);
    if (!values.set(at.row, at.column, std::move(value), m_limits))
        return fail(importmsg::tooLarge(m_limits.maxCells), ImportErrorKind::TooLarge);
    return true;
}

bool XlsxReader::readSheetXml(ZipEntryDevice &device, ValueArray &values)
{
    QXmlStreamReader xml(&device);
    SheetCursor at;
    bool inSheetData = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"sheetData")
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == u"sheetData") {
            inSheetData = true;
            continue;
        }
        if (!inSheetData)
            continue;
        if (name == u"row") {
            if (!startRow(xml.attributes().value(QLatin1String("r")), at))
                return false;
            continue;
        }
        if (name != u"c")
            continue;

        const auto attrs = xml.attributes();
        CellContent cell;
        cell.ref = attrs.value(QLatin1String("r")).toString();
        cell.type = attrs.value(QLatin1String("t")).toString();
        cell.style = attrs.value(QLatin1String("s")).toString();
        while (!xml.atEnd()) {
            const auto t = xml.readNext();
            if (t == QXmlStreamReader::EndElement && xml.name() == u"c")
                break;
            if (t != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"v") {
                cell.v = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                cell.haveV = true;
            } else if (xml.name() == u"is") {
                cell.inlineText = readRichText(xml);
            } else {
                xml.skipCurrentElement();
            }
        }
        if (xml.hasError())
            break;
        if (!addCell(cell, at, values))
            return false;
    }
    // What follows the sheet data is not read, but a part that is damaged or unpacks too
    // far there is refused all the same.
    char buffer[65536];
    while (device.read(buffer, sizeof buffer) > 0) {
    }
    return finishPart(xml, device, m_sheetPart);
}

bool XlsxReader::readSheet(SheetResult &result)
{
    // The plain shape that spreadsheet programs write is read by the fast scanner; any
    // other goes through the full XML reader, which also words what is wrong with it. Both
    // read the part as a stream: it is never held whole.
    if (m_scan == XlsxSheetScan::Fast) {
        auto device = openPart(m_sheetPart);
        if (!device)
            return false;
        device->setProgress(m_progress);
        SheetCursor at;
        CellContent content;
        const SheetScanHandler handler{[&](QByteArrayView r) { return startRow(sheetText(r), at); },
                                       [&](ScannedCell &cell) {
                                           content.ref = sheetText(cell.ref);
                                           content.type = sheetText(cell.type);
                                           content.style = sheetText(cell.style);
                                           content.haveV = cell.haveV;
                                           content.v = std::move(cell.v);
                                           content.inlineText = std::move(cell.inlineText);
                                           return addCell(content, at, result.values);
                                       }};
        switch (scanSheetCells(*device, handler)) {
        case SheetScan::Complete:
            return true;
        case SheetScan::Stopped:
            return false;
        case SheetScan::Unsupported:
            break;
        }
        result.values = ValueArray();
    }
    auto device = openPart(m_sheetPart);
    if (!device)
        return false;
    device->setProgress(m_progress);
    return readSheetXml(*device, result.values);
}

SheetResult XlsxReader::read()
{
    SheetResult result;
    if (readWorkbookPart() && readRelationships() && readSharedStrings() && readStyles())
        readSheet(result);
    if (m_error) {
        QString message = m_error->kind == ImportErrorKind::Damaged
            ? importmsg::damaged(m_path, m_error->detail)
            : m_error->detail;
        result.values = ValueArray();
        result.error = ImportError{m_error->kind, message};
    }
    return result;
}

SheetResult readXlsx(ZipArchive &archive, const QString &path, const ReadLimits &limits,
                     XlsxSheetScan scan, const WorkProgress &progress)
{
    return XlsxReader(archive, path, limits, scan, progress).read();
}

SheetResult readXlsxFile(const QString &path, const ReadLimits &limits,
                         const WorkProgress &progress)
{
    ZipArchive archive;
    if (!archive.openFile(path)) {
        SheetResult result;
        result.error = ImportError{ImportErrorKind::Damaged,
                                   importmsg::damaged(path, archive.errorString())};
        return result;
    }
    return readXlsx(archive, path, limits, XlsxSheetScan::Fast, progress);
}

} // namespace songrove
