/*
 * Reads the cells of the first worksheet of an Excel 97-2003 workbook held in memory.
 * CompoundDocument unpacks the "Workbook" stream from the OLE2 container, RecordStream cuts that
 * stream into records, and PartReader reads strings that run over several of them. Biff8Reader
 * first walks the workbook globals, which give the texts, number formats, date system and sheet
 * position, and then the sheet, which needs all of these. Records are pointers into the stream's
 * bytes, so that buffer must live until reading ends. Problems come back as a text or an
 * ImportError, and no cells are returned after a failure.
 */
#include "core/office/biff8_reader.h"

#include "core/office/import_messages.h"
#include "core/office/xlsx_reader.h"

#include <QHash>

#include <cstring>
#include <vector>

namespace songrove {

namespace {

// --- little-endian fields of a byte range; every read is checked against its end ---

quint16 u16(const char *p)
{
    // Plain char may be signed, so each byte is made unsigned first; a byte of 0x80 or more would
    // otherwise spread its sign over the high half. The bytes 34 12 give 0x1234.
    return static_cast<quint16>(static_cast<unsigned char>(p[0])
                                | static_cast<unsigned char>(p[1]) << 8);
}
quint32 u32(const char *p)
{
    return static_cast<quint32>(u16(p)) | static_cast<quint32>(u16(p + 2)) << 16;
}
double f64(const char *p)
{
    // Built from the last byte down to the first, so the result does not depend on the host's byte
    // order or on p being aligned.
    quint64 bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | static_cast<unsigned char>(p[i]);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// --- the OLE2 compound document: sectors, allocation tables, directory, streams ---

constexpr quint32 kEndOfChain = 0xFFFFFFFEu;
constexpr quint32 kLastRegularSector = 0xFFFFFFFAu;

class CompoundDocument
{
public:
    explicit CompoundDocument(const QByteArray &bytes) : m_bytes(bytes) {}

    // Reads the header and the allocation tables; an empty text on success.
    QString open();
    // The stream of that name in the root storage (case-insensitive); empty text on success.
    QString stream(const QString &name, QByteArray *out, bool *found) const;

private:
    QString chain(quint32 start, const std::vector<quint32> &table, int unitSize,
                  const QByteArray *units, qint64 size, QByteArray *out) const;
    const char *sector(quint32 n, int *length) const;

    const QByteArray &m_bytes;
    int m_sectorSize = 512;
    int m_miniSectorSize = 64;
    quint32 m_miniCutoff = 4096;
    quint32 m_firstDirectory = kEndOfChain;
    quint32 m_firstMiniFat = kEndOfChain;
    // Each entry holds the number of the sector that follows its own in a chain, or kEndOfChain.
    std::vector<quint32> m_fat;
    std::vector<quint32> m_miniFat;
};

const QString kStructure = QStringLiteral("the compound document structure is damaged");

// Gives the address of sector n and how many of its bytes the file holds, or null when it lies
// outside the file. The header takes the place before sector 0, so with 512-byte sectors sector 3
// begins at 2048. The last sector may be cut short; a caller that needs a full one must check
// `length`.
const char *CompoundDocument::sector(quint32 n, int *length) const
{
    const qint64 offset = (static_cast<qint64>(n) + 1) * m_sectorSize;
    if (n > kLastRegularSector || offset >= m_bytes.size())
        return nullptr;
    *length = static_cast<int>(std::min<qint64>(m_sectorSize, m_bytes.size() - offset));
    return m_bytes.constData() + offset;
}

QString CompoundDocument::open()
{
    static const QByteArray signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // 512 bytes cover all header fields read below, up to the last of the 109 table entries at 76
    // + 4 * 108 = 508.
    if (m_bytes.size() < 512 || !m_bytes.startsWith(signature))
        return kStructure;
    const char *h = m_bytes.constData();
    const int shift = u16(h + 30);
    const int miniShift = u16(h + 32);
    // Sectors are 512 or 4096 bytes (shift 9 or 12), and a mini sector is at least 4 bytes and
    // smaller than a sector. This also keeps the shifts below within an int.
    if ((shift != 9 && shift != 12) || miniShift < 2 || miniShift >= shift)
        return kStructure;
    m_sectorSize = 1 << shift;
    m_miniSectorSize = 1 << miniShift;
    const quint32 fatSectors = u32(h + 44);
    m_firstDirectory = u32(h + 48);
    m_miniCutoff = u32(h + 56);
    m_firstMiniFat = u32(h + 60);
    quint32 nextDifat = u32(h + 68);
    const qint64 sectorsInFile = m_bytes.size() / m_sectorSize + 1;
    // The allocation table cannot have more sectors than the file, so a damaged count is refused
    // before it drives the loops and the reserve below.
    if (fatSectors > sectorsInFile)
        return kStructure;

    // The sectors of the allocation table: 109 in the header, the rest in a chain of
    // DIFAT sectors whose last entry points to the next.
    std::vector<quint32> fatSectorList;
    for (int i = 0; i < 109 && fatSectorList.size() < fatSectors; ++i)
        fatSectorList.push_back(u32(h + 76 + 4 * i));
    // The last four bytes of a DIFAT sector are the link, which leaves 127 entries in 512 bytes. A
    // table of 300 sectors takes 109 from the header, 127 from the first DIFAT sector and 64 from
    // the second.
    const int perDifat = m_sectorSize / 4 - 1;
    for (qint64 hops = 0; fatSectorList.size() < fatSectors; ++hops) {
        int length = 0;
        const char *d = sector(nextDifat, &length);
        if (!d || length < m_sectorSize || hops > sectorsInFile)
            return kStructure;
        for (int i = 0; i < perDifat && fatSectorList.size() < fatSectors; ++i)
            fatSectorList.push_back(u32(d + 4 * i));
        nextDifat = u32(d + 4 * perDifat);
    }
    m_fat.reserve(fatSectorList.size() * static_cast<size_t>(m_sectorSize / 4));
    for (const quint32 s : fatSectorList) {
        int length = 0;
        const char *d = sector(s, &length);
        if (!d)
            return kStructure;
        for (int i = 0; i + 4 <= length; i += 4)
            m_fat.push_back(u32(d + i));
    }
    if (m_firstMiniFat <= kLastRegularSector) {
        QByteArray mini;
        // The mini table is itself an ordinary chain, so it can be followed only now that m_fat is
        // complete.
        if (!chain(m_firstMiniFat, m_fat, m_sectorSize, nullptr, -1, &mini).isEmpty())
            return kStructure;
        for (qsizetype i = 0; i + 4 <= mini.size(); i += 4)
            m_miniFat.push_back(u32(mini.constData() + i));
    }
    return {};
}

// Follows a chain of sectors (units of the file) or of mini sectors (units of the mini
// stream); `size` < 0 reads to the chain's end.
QString CompoundDocument::chain(quint32 start, const std::vector<quint32> &table, int unitSize,
                                const QByteArray *units, qint64 size, QByteArray *out) const
{
    out->clear();
    quint32 at = start;
    for (size_t hops = 0; at != kEndOfChain; ++hops) {
        // A known size ends the walk as soon as enough bytes are there: the links after that are
        // not looked at, and size 0 gives an empty stream without checking `start`.
        if (size >= 0 && out->size() >= size)
            break;
        // A chain without a loop visits each table entry at most once, so more hops than entries
        // means that it turns back on itself. The range test must come before table[at] is read
        // below.
        if (at >= table.size() || hops > table.size())
            return kStructure;
        if (units) {
            const qint64 offset = static_cast<qint64>(at) * unitSize;
            if (offset + unitSize > units->size())
                return kStructure;
            out->append(units->constData() + offset, unitSize);
        } else {
            int length = 0;
            const char *d = sector(at, &length);
            if (!d)
                return kStructure;
            out->append(d, length);
        }
        at = table[at];
    }
    if (size >= 0) {
        // Whole sectors overshoot the size: 5000 bytes in 512-byte sectors gather 10 sectors or
        // 5120 bytes, and the last 120 are cut off. Too few bytes mean a chain that ended early.
        if (out->size() < size)
            return kStructure;
        out->truncate(size);
    }
    return {};
}

QString CompoundDocument::stream(const QString &name, QByteArray *out, bool *found) const
{
    *found = false;
    QByteArray directory;
    if (!chain(m_firstDirectory, m_fat, m_sectorSize, nullptr, -1, &directory).isEmpty()
        || directory.size() < 128)
        return kStructure;
    const char *root = directory.constData();
    // Directory entries are 128 bytes each, with the type at byte 66: 5 for the root, which must
    // come first, and 2 for a stream.
    if (root[66] != 5)
        return kStructure;
    for (qsizetype e = 128; e + 128 <= directory.size(); e += 128) {
        const char *entry = directory.constData() + e;
        const int nameBytes = u16(entry + 64);
        if (entry[66] != 2 || nameBytes < 2 || nameBytes > 64)
            continue;
        QString entryName;
        // The length counts bytes and includes the closing null: "Workbook" has 18, and the loop
        // takes its 8 characters at offsets 0 to 14.
        for (int i = 0; i + 2 < nameBytes; i += 2) // without the closing null
            entryName += QChar(u16(entry + i));
        if (entryName.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        *found = true;
        const quint32 start = u32(entry + 116);
        const quint32 size = u32(entry + 120);
        // Streams below the cutoff lie in the mini stream, whose own start and size stand in the
        // root entry. With a cutoff of 4096, a stream of 4095 bytes is read through m_miniFat and
        // one of 4096 through m_fat.
        if (size >= m_miniCutoff)
            return chain(start, m_fat, m_sectorSize, nullptr, size, out);
        QByteArray miniStream;
        if (!chain(u32(root + 116), m_fat, m_sectorSize, nullptr, u32(root + 120), &miniStream)
                 .isEmpty())
            return kStructure;
        return chain(start, m_miniFat, m_miniSectorSize, &miniStream, size, out);
    }
    return {};
}

// --- BIFF8 records ---

enum : quint16 {
    kFormula = 0x0006,
    kEof = 0x000A,
    kDateMode = 0x0022,
    kFilePass = 0x002F,
    kContinue = 0x003C,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kRString = 0x00D6,
    kXf = 0x00E0,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRk = 0x027E,
    kFormat = 0x041E,
    kBof = 0x0809,
};

struct Record {
    quint16 id = 0;
    const char *data = nullptr;
    int size = 0;
    // The record's data followed by those of the CONTINUE records after it.
    std::vector<std::pair<const char *, int>> parts;
};

class RecordStream
{
public:
    explicit RecordStream(const QByteArray &stream) : m_s(stream) {}
    void seek(qint64 at) { m_at = at; }
    bool atEnd() const { return m_at + 4 > m_s.size(); }
    // The next record with its CONTINUE records; false at the end or on a record that
    // runs past the stream.
    bool next(Record *r)
    {
        if (!one(&r->id, &r->data, &r->size))
            return false;
        r->parts.assign(1, {r->data, r->size});
        for (;;) {
            // Finding the end of the CONTINUE records means reading one record too far; going back
            // to the mark leaves that one for the next call. When no whole record follows, the one
            // at hand is still given out.
            const qint64 mark = m_at;
            quint16 id;
            const char *d;
            int n;
            if (!one(&id, &d, &n))
                break;
            if (id != kContinue) {
                m_at = mark;
                break;
            }
            r->parts.emplace_back(d, n);
        }
        return true;
    }
    bool damaged() const { return m_damaged; }

private:
    bool one(quint16 *id, const char **data, int *size)
    {
        if (atEnd())
            return false;
        const char *p = m_s.constData() + m_at;
        const int n = u16(p + 2);
        if (m_at + 4 + n > m_s.size()) {
            m_damaged = true;
            return false;
        }
        *id = u16(p);
        *data = p + 4;
        *size = n;
        m_at += 4 + n;
        return true;
    }

    const QByteArray &m_s;
    qint64 m_at = 0;
    bool m_damaged = false;
};

// Reads across a record and its CONTINUE records. Character data that goes on in the next
// record starts there with a new option byte (one or two bytes a character).
class PartReader
{
public:
    // Keeps a reference to the record's parts, so the record must not be filled anew while this
    // reader is in use.
    explicit PartReader(const Record &record) : m_parts(record.parts) {}

    bool bytes(int n, char *out)
    {
        // A number may be split over two parts, so its bytes are gathered from as many parts as it
        // takes.
        for (int done = 0; done < n;) {
            if (!current())
                return false;
            const int take = std::min(n - done, m_parts[m_part].second - m_at);
            if (out)
                std::memcpy(out + done, m_parts[m_part].first + m_at, static_cast<size_t>(take));
            m_at += take;
            done += take;
        }
        return true;
    }
    bool skip(qint64 n)
    {
        while (n > 0) {
            if (!current())
                return false;
            const int take = static_cast<int>(std::min<qint64>(n, m_parts[m_part].second - m_at));
            m_at += take;
            n -= take;
        }
        return true;
    }
    bool u8(quint8 *v)
    {
        char c;
        if (!bytes(1, &c))
            return false;
        *v = static_cast<quint8>(c);
        return true;
    }
    bool u16v(quint16 *v)
    {
        char b[2];
        if (!bytes(2, b))
            return false;
        *v = u16(b);
        return true;
    }
    bool u32v(quint32 *v)
    {
        char b[4];
        if (!bytes(4, b))
            return false;
        *v = u32(b);
        return true;
    }
    // An XLUnicodeString (16-bit count) or, with `shortCount`, a ShortXLUnicodeString.
    bool string(QString *out, bool shortCount = false)
    {
        quint16 count = 0;
        if (shortCount) {
            quint8 c = 0;
            if (!u8(&c))
                return false;
            count = c;
        } else if (!u16v(&count)) {
            return false;
        }
        quint8 flags = 0;
        if (!u8(&flags))
            return false;
        // The fields stand in a fixed order: count of formatting runs, size of the extended data,
        // the characters, then the runs (4 bytes each) and the extended data. The last two are not
        // used but must be skipped, or the next string of the shared table would be read from the
        // wrong place.
        quint16 runs = 0;
        quint32 extended = 0;
        if ((flags & 0x08) && !u16v(&runs))
            return false;
        if ((flags & 0x04) && !u32v(&extended))
            return false;
        if (!characters(count, flags & 0x01, out))
            return false;
        return skip(4 * qint64(runs)) && skip(extended);
    }

private:
    bool current()
    {
        // A loop, as a CONTINUE record may be empty.
        while (m_part < m_parts.size() && m_at >= m_parts[m_part].second) {
            ++m_part;
            m_at = 0;
        }
        return m_part < m_parts.size();
    }
    bool characters(int count, bool wide, QString *out)
    {
        out->clear();
        out->reserve(count);
        // current() is not used here, as it would step into the next part without reading its
        // option byte. Say 10 characters are wanted and this part ends after 6 one-byte ones: if
        // the next part starts with option byte 1, the other 4 take 8 bytes.
        while (out->size() < count) {
            if (m_part >= m_parts.size())
                return false;
            if (m_at >= m_parts[m_part].second) {
                // Continued in the next record: its first byte says how wide the rest is.
                ++m_part;
                if (m_part >= m_parts.size() || m_parts[m_part].second < 1)
                    return false;
                wide = m_parts[m_part].first[0] & 0x01;
                m_at = 1;
                continue;
            }
            const char *p = m_parts[m_part].first + m_at;
            const int width = wide ? 2 : 1;
            const int take = std::min<int>(count - static_cast<int>(out->size()),
                                           (m_parts[m_part].second - m_at) / width);
            if (take == 0)
                return false; // half a character at a record's end
            // One-byte characters are the low halves of UTF-16 units, so the byte is widened
            // without its sign.
            for (int i = 0; i < take; ++i)
                out->append(wide ? QChar(u16(p + 2 * i))
                                 : QChar(char16_t(static_cast<unsigned char>(p[i]))));
            m_at += take * width;
        }
        return true;
    }

    const std::vector<std::pair<const char *, int>> &m_parts;
    size_t m_part = 0;
    int m_at = 0;
};

QString errorCode(quint8 code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        return QStringLiteral("#N/A");
    }
}

// An RK number packs a value in 32 bits. Bit 1 says that the upper 30 bits are a signed integer;
// otherwise they are the top bits of a double whose rest is zero. Bit 0 asks for a division by
// 100. So 4939, which is 1234 with both bits set, gives 12.34, and 0x3FF00000 gives 1.0.
double rkValue(quint32 rk)
{
    double v;
    if (rk & 0x02) {
        v = static_cast<double>(static_cast<qint32>(rk) >> 2);
    } else {
        const quint64 bits = static_cast<quint64>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 0x01) ? v / 100 : v;
}

class Biff8Reader
{
public:
    Biff8Reader(const QByteArray &stream, const QString &path, const ReadLimits &limits)
        : m_records(stream), m_path(path), m_limits(limits)
    {
    }

    SheetResult read();

private:
    bool globals();
    bool sheet();
    bool put(int row, int column, CellValue value);
    CellValue number(double v, quint16 xf) const;
    bool fail(const QString &detail)
    {
        if (!m_error)
            m_error = ImportError{ImportErrorKind::Damaged, importmsg::damaged(m_path, detail)};
        return false;
    }

    RecordStream m_records;
    const QString &m_path;
    const ReadLimits &m_limits;
    std::optional<ImportError> m_error;
    ValueArray m_values;
    bool m_1904 = false;
    std::vector<quint16> m_xfFormats;
    QHash<quint16, QString> m_formats;
    std::vector<QString> m_strings;
    // Offset of the first worksheet's BOF record in the stream; -1 until a BOUNDSHEET record gives
    // it.
    qint64 m_sheetAt = -1;
};

const QString kUnreadable = QStringLiteral("the workbook's records cannot be read");

// Walks the workbook globals up to their EOF record and collects what the cells refer to. A stream
// that ends before that EOF counts as damaged.
bool Biff8Reader::globals()
{
    Record r;
    if (!m_records.next(&r) || r.id != kBof || r.size < 4)
        return fail(kUnreadable);
    if (u16(r.data) != 0x0600)
        return fail(QStringLiteral("workbooks older than Excel 97 are not supported"));
    while (m_records.next(&r)) {
        PartReader in(r);
        switch (r.id) {
        case kEof:
            return true;
        case kFilePass:
            return fail(QStringLiteral("the workbook is password-protected"));
        case kDateMode:
            m_1904 = r.size >= 2 && u16(r.data) == 1;
            break;
        case kFormat: {
            quint16 index = 0;
            QString code;
            if (in.u16v(&index) && in.string(&code))
                m_formats.insert(index, code);
            break;
        }
        case kXf:
            // A cell's xf is an index into this list, so a record too short for a format still
            // takes its place with 0; leaving it out would shift all later ones.
            m_xfFormats.push_back(r.size >= 4 ? u16(r.data + 2) : 0);
            break;
        case kBoundSheet:
            // The first worksheet (type 0); charts and macro sheets are passed over.
            if (m_sheetAt < 0 && r.size >= 6 && static_cast<unsigned char>(r.data[5]) == 0)
                m_sheetAt = u32(r.data);
            break;
        case kSst: {
            quint32 total = 0, unique = 0;
            if (!in.u32v(&total) || !in.u32v(&unique))
                return fail(kUnreadable);
            // The count comes from the file, so the room set aside is capped; a larger table still
            // grows as its texts are read.
            m_strings.reserve(std::min<quint32>(unique, 1u << 20));
            for (quint32 i = 0; i < unique; ++i) {
                QString text;
                if (!in.string(&text))
                    break; // a table that ends early: references beyond it fail below
                m_strings.push_back(std::move(text));
            }
            break;
        }
        default:
            break;
        }
    }
    return fail(kUnreadable);
}

// The cell's format decides between date and number; an xf beyond the table gives a plain number.
// Dates counted from 1904 are moved to the 1900 count by adding 1462 days, so a stored 0 becomes
// 1462, 1 January 1904.
CellValue Biff8Reader::number(double v, quint16 xf) const
{
    if (xf < m_xfFormats.size()) {
        const quint16 format = m_xfFormats[xf];
        if (isDateFormat(format, m_formats.value(format)))
            return CellValue::ofDate(m_1904 ? v + 1462 : v);
    }
    return CellValue::ofNumber(v);
}

bool Biff8Reader::put(int row, int column, CellValue value)
{
    if (value.kind == CellKind::Text && value.text.isEmpty())
        return true; // an empty text is an empty cell
    if (!m_values.set(row + 1, column + 1, std::move(value), m_limits)) {
        m_error = ImportError{ImportErrorKind::TooLarge, importmsg::tooLarge(m_limits.maxCells)};
        return false;
    }
    return true;
}

// Reads the cell records from the sheet's BOF to its matching EOF. globals() must have run, as the
// position, texts and formats come from it.
bool Biff8Reader::sheet()
{
    if (m_sheetAt < 0)
        return fail(importmsg::noWorksheet());
    m_records.seek(m_sheetAt);
    Record r;
    if (!m_records.next(&r) || r.id != kBof || r.size < 4 || u16(r.data + 2) != 0x0010)
        return fail(importmsg::noWorksheet());
    // Counts the open BOF records: a chart embedded in the sheet has its own BOF and EOF, and its
    // records are passed over until the depth is 1 again.
    int depth = 1;
    int formulaRow = -1, formulaColumn = -1; // a formula whose text follows in a STRING record
    while (m_records.next(&r)) {
        if (r.id == kBof) {
            ++depth;
            continue;
        }
        if (r.id == kEof) {
            if (--depth == 0)
                return true;
            continue;
        }
        if (depth != 1)
            continue;
        PartReader in(r);
        // The cell records begin with these fields; for other records the values mean nothing and
        // are not used.
        const int row = r.size >= 2 ? u16(r.data) : 0;
        const int column = r.size >= 4 ? u16(r.data + 2) : 0;
        const quint16 xf = r.size >= 6 ? u16(r.data + 4) : 0;
        bool ok = true;
        switch (r.id) {
        case kLabelSst: {
            if (r.size < 10)
                return fail(kUnreadable);
            const quint32 index = u32(r.data + 6);
            if (index >= m_strings.size())
                return fail(QStringLiteral("a cell refers to a text the workbook does not hold"));
            ok = put(row, column, CellValue::ofText(m_strings[index]));
            break;
        }
        case kLabel:
        case kRString: {
            QString text;
            if (!in.skip(6) || !in.string(&text))
                return fail(kUnreadable);
            ok = put(row, column, CellValue::ofText(std::move(text)));
            break;
        }
        case kNumber:
            if (r.size < 14)
                return fail(kUnreadable);
            ok = put(row, column, number(f64(r.data + 6), xf));
            break;
        case kRk:
            if (r.size < 10)
                return fail(kUnreadable);
            ok = put(row, column, number(rkValue(u32(r.data + 6)), xf));
            break;
        case kMulRk: {
            if (r.size < 6)
                return fail(kUnreadable);
            // The row and first column (4 bytes) come before the cells and the last column (2
            // bytes) after them; each cell is 6 bytes, xf then RK. A size of 24 gives 3 cells, at
            // 4, 10 and 16.
            const int cells = (r.size - 6) / 6;
            for (int i = 0; i < cells && ok; ++i) {
                const char *cell = r.data + 4 + 6 * i;
                ok = put(row, column + i, number(rkValue(u32(cell + 2)), u16(cell)));
            }
            break;
        }
        case kBoolErr:
            if (r.size < 8)
                return fail(kUnreadable);
            // Byte 7 tells an error code from a truth value; either one is held in byte 6.
            ok = put(row, column,
                     r.data[7] ? CellValue::ofError(errorCode(static_cast<quint8>(r.data[6])))
                               : CellValue::ofTruth(r.data[6] != 0));
            break;
        case kFormula: {
            if (r.size < 14)
                return fail(kUnreadable);
            const char *result = r.data + 6;
            // The 8 result bytes are a double unless the last two are 0xFFFF, a pattern that would
            // be a NaN; then byte 0 gives the kind of result and byte 2 its value.
            if (u16(result + 6) != 0xFFFF) {
                ok = put(row, column, number(f64(result), xf));
                break;
            }
            switch (static_cast<unsigned char>(result[0])) {
            case 0: // the text follows in a STRING record
                formulaRow = row;
                formulaColumn = column;
                break;
            case 1:
                ok = put(row, column, CellValue::ofTruth(result[2] != 0));
                break;
            case 2:
                ok = put(row, column,
                         CellValue::ofError(errorCode(static_cast<quint8>(result[2]))));
                break;
            default: // an empty text
                break;
            }
            break;
        }
        case kString: {
            QString text;
            if (!in.string(&text))
                return fail(kUnreadable);
            // The text belongs to the last text formula still waiting. A STRING record with none
            // waiting is dropped, and clearing the place keeps a later one from writing there
            // again.
            if (formulaRow >= 0)
                ok = put(formulaRow, formulaColumn, CellValue::ofText(std::move(text)));
            formulaRow = formulaColumn = -1;
            break;
        }
        default:
            break;
        }
        if (!ok)
            return false;
    }
    return fail(kUnreadable);
}

SheetResult Biff8Reader::read()
{
    SheetResult result;
    // Both calls leave a failure in m_error, which is looked at below, so the result of sheet() is
    // not needed here.
    if (globals())
        sheet();
    if (m_error) {
        result.error = m_error;
        return result;
    }
    result.values = std::move(m_values);
    return result;
}

} // namespace

SheetResult readBiff8(const QByteArray &bytes, const QString &path, const ReadLimits &limits)
{
    SheetResult result;
    CompoundDocument document(bytes);
    QString problem = document.open();
    QByteArray workbook;
    bool found = false;
    if (problem.isEmpty())
        problem = document.stream(QStringLiteral("Workbook"), &workbook, &found);
    if (problem.isEmpty() && !found) {
        bool older = false;
        QByteArray unused;
        // Asked only to word the message: `older` is set as soon as the name is found, even when
        // the stream itself cannot be read, so the returned text is not looked at.
        document.stream(QStringLiteral("Book"), &unused, &older);
        problem = older ? QStringLiteral("workbooks older than Excel 97 are not supported")
                        : QStringLiteral("the document holds no workbook");
    }
    if (!problem.isEmpty()) {
        result.error = ImportError{ImportErrorKind::Damaged, importmsg::damaged(path, problem)};
        return result;
    }
    return Biff8Reader(workbook, path, limits).read();
}

} // namespace songrove
