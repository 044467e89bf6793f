#include "core/office/xlsx_sheet_scan.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <cstring>
#include <vector>

namespace songrove {

namespace {

int hexDigit(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// UTF-8 bytes as text, a byte-order mark at their start included: QString::fromUtf8
// drops one there, and a cell may well begin with U+FEFF.
void appendUtf8(QString &text, const char *data, qsizetype size)
{
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
        text += QChar(0xFEFF);
        data += 3;
        size -= 3;
    }
    text += QString::fromUtf8(data, size);
}

} // namespace

QString sheetText(QByteArrayView bytes)
{
    QString text;
    appendUtf8(text, bytes.data(), bytes.size());
    return text;
}

QString decodeXlsxEscapes(QString text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            int code = 0;
            bool hex = true;
            for (qsizetype k = i + 2; k < i + 6 && hex; ++k) {
                const int digit = hexDigit(text[k]);
                hex = digit >= 0;
                code = code * 16 + digit;
            }
            if (hex) {
                out += QChar(static_cast<char16_t>(code));
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Names of ASCII letters, digits and the punctuation XML allows; the full reader judges
// any other.
bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// A name at p; empty when none starts there.
QByteArrayView readName(const char *&p, const char *end)
{
    const char *start = p;
    if (p < end && isNameStart(*p)) {
        while (p < end && isNameChar(*p))
            ++p;
    }
    return QByteArrayView(start, p - start);
}

// Appends a code point as UTF-8; false for one XML does not allow.
bool appendCodePoint(QByteArray &out, char32_t u)
{
    const bool allowed = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF)
        || (u >= 0xE000 && u <= 0xFFFD) || (u >= 0x10000 && u <= 0x10FFFF);
    if (!allowed)
        return false;
    const char32_t units[] = {u};
    out += QString::fromUcs4(units, 1).toUtf8();
    return true;
}

// Checks bytes that come a piece at a time for UTF-8 as Qt reads it: a character cut
// between two pieces waits for the rest.
class Utf8Check
{
public:
    bool feed(QByteArrayView bytes)
    {
        if (!m_ok)
            return false;
        QByteArray joined;
        if (!m_carry.isEmpty()) {
            joined = m_carry + bytes.toByteArray();
            bytes = joined;
        }
        // Where the last character begins, when it is not complete yet.
        qsizetype cut = bytes.size();
        for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
            const unsigned char c = static_cast<unsigned char>(bytes[bytes.size() - back]);
            if ((c & 0xC0) == 0x80)
                continue;
            const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            if (length > back)
                cut = bytes.size() - back;
            break;
        }
        m_ok = bytes.first(cut).isValidUtf8();
        m_carry = bytes.sliced(cut).toByteArray();
        return m_ok;
    }
    bool ok() const { return m_ok; }
    bool complete() const { return m_ok && m_carry.isEmpty(); }

private:
    QByteArray m_carry;
    bool m_ok = true;
};

// The full reader (QXmlStreamReader) decodes its input 8 KB at a time and refuses damaged
// UTF-8 as soon as it decodes it, before it reads the cells in front of it. A row is
// handed over only once the bytes this far beyond it are known to be sound: where the full
// reader might stop at damage ahead, the part is left to it.
constexpr qsizetype kEncodingLookAhead = qsizetype(64) << 10;

// Parts are read a chunk at a time and rows are read whole: a row that runs past the bytes
// read so far is read again once more of the part is in. Nothing but the row being read
// and the bytes after it up to the next chunk is held.
class Scanner
{
public:
    Scanner(QIODevice &part, const SheetScanHandler &handler, qsizetype chunkBytes)
        : m_part(part), m_handler(handler), m_chunk(std::max<qsizetype>(chunkBytes, 1))
    {
    }

    SheetScan run();

private:
    struct Tag {
        QByteArrayView name;
        bool closing = false;     // </name>
        bool selfClosing = false; // <name/>
    };
    struct Attribute {
        QByteArrayView name;
        QByteArrayView value;
    };
    // What one step of the sheet data holds: a row with its cells, or the end.
    struct Step {
        bool end = false; // </sheetData>
        QByteArrayView r;
    };

    // The bytes from `keep` on stay, more of the part comes after them; false at the end of
    // the part, when it cannot be read, or when the bytes held would grow beyond reason.
    bool readMore(const char *keep);
    bool readPrefix();
    bool prefixIsPlain(const char *sheetData) const;
    // Reads the step at the position given, more of the part as it needs; false when the
    // part cannot be read this way.
    bool readStep(qsizetype at, Step &step);
    bool readStepHere(Step &step);
    bool drainTail();
    // The two non-characters XML forbids are the full reader's to judge.
    static bool withoutNonCharacters(const char *from, const char *to);

    // True when the position lies at the end of the bytes read so far; notes that the
    // piece being read runs on beyond them.
    bool atEnd()
    {
        if (m_p < m_end)
            return false;
        m_short = true;
        return true;
    }
    void skipSpace()
    {
        while (m_p < m_end && isSpace(*m_p))
            ++m_p;
    }
    // Reads the tag at m_p ('<' expected after blanks); false when it is none we read.
    bool readTag(Tag &tag, std::vector<Attribute> *attributes);
    // Reads character data up to the next '<' into `text`, entities and line ends
    // resolved as XML does; false for anything the full reader must judge.
    bool readText(QString &text);
    bool readElementText(const Tag &open, QString &text); // content of <v>, <t>, <f>
    bool readInlineText(std::optional<QString> &text);    // content of <is>
    bool readCell(const std::vector<Attribute> &attributes, bool empty);

    QIODevice &m_part;
    const SheetScanHandler &m_handler;
    const qsizetype m_chunk;
    QByteArray m_buffer;
    bool m_ended = false; // the part has no more bytes
    Utf8Check m_encoding; // every byte read so far
    const char *m_p = nullptr;
    const char *m_end = nullptr;
    bool m_short = false;
    std::vector<Attribute> m_attributes;
    std::vector<ScannedCell> m_cells; // the row's cells, handed over once it is read whole
    qsizetype m_cellCount = 0;
};

// A row (or the part before the sheet data) that is larger than this is left to the full
// reader, which holds one token at a time.
constexpr qsizetype kMaxHeldBytes = qsizetype(64) << 20;

bool Scanner::readMore(const char *keep)
{
    if (m_ended)
        return false;
    const qsizetype keepAt = keep - m_buffer.constData();
    const qsizetype kept = m_buffer.size() - keepAt;
    // At least as much again as is kept: a long row is read again only a few times.
    const qsizetype want = std::max(m_chunk, kept);
    if (kept + want > kMaxHeldBytes)
        return false;
    QByteArray next(kept + want, Qt::Uninitialized);
    std::memcpy(next.data(), m_buffer.constData() + keepAt, static_cast<size_t>(kept));
    const qint64 got = m_part.read(next.data() + kept, want);
    if (got < 0)
        return false; // damaged, or unpacking too far: the full reader says which
    next.truncate(kept + got);
    m_buffer = std::move(next);
    m_p = m_buffer.constData();
    m_end = m_p + m_buffer.size();
    if (got == 0) {
        m_ended = true;
        return false;
    }
    return m_encoding.feed(QByteArrayView(m_end - got, got));
}

bool Scanner::withoutNonCharacters(const char *from, const char *to)
{
    const QByteArrayView bytes(from, to - from);
    return !bytes.contains("\xEF\xBF\xBE") && !bytes.contains("\xEF\xBF\xBF");
}

bool Scanner::readPrefix()
{
    // Everything up to the sheet data element, whose name must be followed by what may
    // follow a name in a tag.
    m_p = m_end = m_buffer.constData();
    qsizetype from = 0;
    for (;;) {
        const QByteArrayView all(m_buffer);
        for (qsizetype at = all.indexOf("<sheetData", from); at >= 0;
             at = all.indexOf("<sheetData", at + 1)) {
            const qsizetype next = at + 10;
            if (next >= all.size())
                break; // read more to see what follows the name
            if (isSpace(all[next]) || all[next] == '>' || all[next] == '/') {
                const char *sheetData = m_buffer.constData() + at;
                if (!withoutNonCharacters(m_buffer.constData(), sheetData)
                    || !prefixIsPlain(sheetData))
                    return false;
                m_p = sheetData;
                return true;
            }
        }
        from = std::max<qsizetype>(0, all.size() - 10);
        if (!readMore(m_buffer.constData()))
            return false;
    }
}

bool Scanner::prefixIsPlain(const char *sheetData) const
{
    const char *begin = m_buffer.constData();
    const QByteArrayView prefix(begin, sheetData - begin);
    // Markup in which "<sheetData" could stand without being the element.
    if (prefix.indexOf("<!") >= 0 || prefix.lastIndexOf("<?") > 0)
        return false;
    if (prefix.startsWith("\xEF\xBB\xBF"))
        return false; // leave byte-order marks to the full reader
    const qsizetype declEnd = prefix.startsWith("<?xml") ? prefix.indexOf("?>") : -1;
    if (declEnd >= 0) {
        const QByteArray decl = prefix.first(declEnd).toByteArray().toLower();
        const qsizetype enc = decl.indexOf("encoding");
        if (enc >= 0 && !decl.mid(enc).contains("utf-8"))
            return false;
    }
    // The part before the sheet data must be well-formed XML, inside an element, that the
    // sheet data element may follow: the full reader must meet it there.
    QXmlStreamReader xml(prefix.toByteArray() + "<sheetData/>");
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"sheetData")
                return depth >= 1;
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return false;
}

bool Scanner::readTag(Tag &tag, std::vector<Attribute> *attributes)
{
    skipSpace();
    if (atEnd() || *m_p != '<')
        return false;
    ++m_p;
    if (atEnd())
        return false;
    tag.closing = *m_p == '/';
    if (tag.closing)
        ++m_p;
    tag.name = readName(m_p, m_end);
    if (atEnd()) // a name runs on to what follows it
        return false;
    if (tag.name.isEmpty() || tag.name.contains(':'))
        return false;
    tag.selfClosing = false;
    if (attributes)
        attributes->clear();
    for (;;) {
        const char *before = m_p;
        skipSpace();
        if (atEnd())
            return false;
        if (*m_p == '>') {
            ++m_p;
            return true;
        }
        if (*m_p == '/') {
            if (tag.closing)
                return false;
            ++m_p;
            if (atEnd() || *m_p != '>')
                return false;
            ++m_p;
            tag.selfClosing = true;
            return true;
        }
        if (tag.closing || before == m_p) // attributes need blanks before them
            return false;
        const QByteArrayView nameView = readName(m_p, m_end);
        if (atEnd())
            return false;
        if (nameView.isEmpty() || nameView.startsWith("xmlns"))
            return false;
        // Prefixed names need their declarations checked: only xml: is known to all.
        const qsizetype colon = nameView.indexOf(':');
        if (colon >= 0
            && (nameView.first(colon) != "xml" || nameView.count(':') > 1
                || colon + 1 == nameView.size()))
            return false;
        skipSpace();
        if (atEnd() || *m_p != '=')
            return false;
        ++m_p;
        skipSpace();
        if (atEnd() || (*m_p != '"' && *m_p != '\''))
            return false;
        const char quote = *m_p++;
        const char *value = m_p;
        while (m_p < m_end && *m_p != quote) {
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '<' || c == '&' || c < 0x20)
                return false;
            ++m_p;
        }
        if (atEnd())
            return false;
        const QByteArrayView valueView(value, m_p - value);
        ++m_p;
        if (attributes) {
            for (const Attribute &a : *attributes) {
                if (a.name == nameView)
                    return false; // the full reader reports the repeated attribute
            }
            attributes->push_back({nameView, valueView});
        }
    }
}

bool Scanner::readText(QString &text)
{
    const char *start = m_p;
    const char *stop = static_cast<const char *>(
        std::memchr(m_p, '<', static_cast<size_t>(m_end - m_p)));
    if (!stop) {
        m_short = true;
        return false;
    }
    bool plain = true;
    for (const char *q = start; q < stop; ++q) {
        const unsigned char c = static_cast<unsigned char>(*q);
        if (c == '&' || c == '\r' || c == '>')
            plain = false;
        else if (c < 0x20 && c != '\t' && c != '\n')
            return false;
    }
    m_p = stop;
    if (plain) {
        appendUtf8(text, start, stop - start);
        return true;
    }
    QByteArray bytes;
    bytes.reserve(stop - start);
    for (const char *q = start; q < stop; ++q) {
        if (*q == '\r') {
            bytes += '\n';
            if (q + 1 < stop && q[1] == '\n')
                ++q;
        } else if (*q == '>') {
            if (q - start >= 2 && q[-1] == ']' && q[-2] == ']')
                return false; // "]]>" is not allowed in text
            bytes += '>';
        } else if (*q == '&') {
            const char *semi = static_cast<const char *>(
                std::memchr(q, ';', static_cast<size_t>(stop - q)));
            if (!semi)
                return false;
            const QByteArrayView entity(q + 1, semi - q - 1);
            if (entity == "amp")
                bytes += '&';
            else if (entity == "lt")
                bytes += '<';
            else if (entity == "gt")
                bytes += '>';
            else if (entity == "quot")
                bytes += '"';
            else if (entity == "apos")
                bytes += '\'';
            else if (entity.startsWith('#') && entity.size() > 1) {
                const bool hex = entity[1] == 'x';
                const QByteArrayView digits = entity.sliced(hex ? 2 : 1);
                if (digits.isEmpty() || digits.size() > 8)
                    return false;
                char32_t code = 0;
                for (const char d : digits) {
                    int v;
                    if (d >= '0' && d <= '9')
                        v = d - '0';
                    else if (hex && d >= 'a' && d <= 'f')
                        v = d - 'a' + 10;
                    else if (hex && d >= 'A' && d <= 'F')
                        v = d - 'A' + 10;
                    else
                        return false;
                    code = code * (hex ? 16 : 10) + static_cast<char32_t>(v);
                }
                if (!appendCodePoint(bytes, code))
                    return false;
            } else {
                return false;
            }
            q = semi;
        } else {
            bytes += *q;
        }
    }
    appendUtf8(text, bytes.constData(), bytes.size());
    return true;
}

bool Scanner::readElementText(const Tag &open, QString &text)
{
    if (open.selfClosing)
        return true;
    if (!readText(text))
        return false;
    Tag close;
    return readTag(close, nullptr) && close.closing && close.name == open.name;
}

bool Scanner::readInlineText(std::optional<QString> &text)
{
    // Inside <is>: <t> directly or in <r> runs, run properties, phonetic runs (not text).
    QString collected;
    std::vector<QByteArrayView> open;
    int phonetic = 0;
    for (;;) {
        Tag tag;
        if (!readTag(tag, nullptr))
            return false;
        if (tag.closing) {
            if (open.empty()) {
                if (tag.name != "is")
                    return false;
                text = collected;
                return true;
            }
            if (open.back() != tag.name)
                return false;
            if (tag.name == "rPh")
                --phonetic;
            open.pop_back();
        } else if (tag.name == "t") {
            QString t;
            if (!readElementText(tag, t))
                return false;
            if (phonetic == 0)
                collected += decodeXlsxEscapes(std::move(t));
        } else if (!tag.selfClosing) {
            if (tag.name == "rPh")
                ++phonetic;
            open.push_back(tag.name);
        }
    }
}

bool Scanner::readCell(const std::vector<Attribute> &attributes, bool empty)
{
    if (m_cellCount == static_cast<qsizetype>(m_cells.size()))
        m_cells.emplace_back();
    ScannedCell &cell = m_cells[static_cast<size_t>(m_cellCount)];
    cell = ScannedCell();
    for (const Attribute &a : attributes) {
        if (a.name == "r")
            cell.ref = a.value;
        else if (a.name == "t")
            cell.type = a.value;
        else if (a.name == "s")
            cell.style = a.value;
    }
    while (!empty) {
        Tag tag;
        if (!readTag(tag, nullptr))
            return false;
        if (tag.closing) {
            if (tag.name != "c")
                return false;
            break;
        }
        if (tag.name == "v") {
            cell.v.clear();
            if (!readElementText(tag, cell.v))
                return false;
            cell.haveV = true;
        } else if (tag.name == "f") {
            QString formula;
            if (!readElementText(tag, formula))
                return false;
        } else if (tag.name == "is") {
            if (tag.selfClosing)
                cell.inlineText = QString();
            else if (!readInlineText(cell.inlineText))
                return false;
        } else {
            return false;
        }
    }
    ++m_cellCount;
    return true;
}

bool Scanner::readStepHere(Step &step)
{
    Tag tag;
    m_cellCount = 0;
    if (!readTag(tag, &m_attributes))
        return false;
    if (tag.closing) {
        step.end = true;
        return tag.name == "sheetData";
    }
    if (tag.name != "row")
        return false;
    step.end = false;
    step.r = {};
    for (const Attribute &a : m_attributes) {
        if (a.name == "r")
            step.r = a.value;
    }
    if (tag.selfClosing)
        return true;
    for (;;) {
        if (!readTag(tag, &m_attributes))
            return false;
        if (tag.closing)
            return tag.name == "row";
        if (tag.name != "c" || !readCell(m_attributes, tag.selfClosing))
            return false;
    }
}

bool Scanner::readStep(qsizetype at, Step &step)
{
    for (;;) {
        m_short = false;
        m_p = m_buffer.constData() + at;
        const char *start = m_p;
        if (readStepHere(step)) {
            if (m_ended || m_end - m_p >= kEncodingLookAhead)
                return m_encoding.ok() && withoutNonCharacters(start, m_p);
            // Read on before handing the row over, and read the row again in the new
            // buffer: its cells point into the bytes.
        } else if (!m_short || m_ended) {
            return false;
        }
        if (!readMore(start) && !m_ended)
            return false;
        at = 0; // the bytes kept begin the buffer now
    }
}

bool Scanner::drainTail()
{
    // What follows the sheet data is not read, but bytes the full reader would find
    // damaged on the way there make it the full reader's part.
    while (!m_ended) {
        if (!readMore(m_end) && !m_ended)
            return false;
    }
    return m_encoding.complete();
}

SheetScan Scanner::run()
{
    if (!readPrefix())
        return SheetScan::Unsupported;
    Step step;
    {
        // The sheet data element itself.
        Tag tag;
        qsizetype at = m_p - m_buffer.constData();
        for (;;) {
            m_short = false;
            m_p = m_buffer.constData() + at;
            const char *start = m_p;
            if (readTag(tag, &m_attributes)) {
                if (tag.name != "sheetData" || !withoutNonCharacters(start, m_p))
                    return SheetScan::Unsupported;
                break;
            }
            if (!m_short || !readMore(start))
                return SheetScan::Unsupported;
            at = 0;
        }
        if (tag.selfClosing)
            return drainTail() ? SheetScan::Complete : SheetScan::Unsupported;
    }
    for (;;) {
        if (!readStep(m_p - m_buffer.constData(), step))
            return SheetScan::Unsupported;
        if (step.end)
            return drainTail() ? SheetScan::Complete : SheetScan::Unsupported;
        if (!m_handler.row(step.r))
            return SheetScan::Stopped;
        for (qsizetype i = 0; i < m_cellCount; ++i) {
            if (!m_handler.cell(m_cells[static_cast<size_t>(i)]))
                return SheetScan::Stopped;
        }
    }
}

} // namespace

SheetScan scanSheetCells(QIODevice &part, const SheetScanHandler &handler, qsizetype chunkBytes)
{
    return Scanner(part, handler, chunkBytes).run();
}

SheetScan scanSheetCells(const QByteArray &xml, const SheetScanHandler &handler,
                         qsizetype chunkBytes)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    return scanSheetCells(buffer, handler, chunkBytes);
}

} // namespace songrove
