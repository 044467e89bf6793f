#include "core/office/xlsx_sheet_scan.h"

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

class Scanner
{
public:
    Scanner(const QByteArray &xml, const SheetScanHandler &handler)
        : m_p(xml.constData()),
          m_end(xml.constData() + xml.size()),
          m_begin(xml.constData()),
          m_handler(handler)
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

    bool prefixIsPlain(const char *sheetData) const;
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

    const char *m_p;
    const char *m_end;
    const char *m_begin;
    const SheetScanHandler &m_handler;
    std::vector<Attribute> m_attributes;
    bool m_stopped = false;
};

bool Scanner::prefixIsPlain(const char *sheetData) const
{
    const QByteArrayView prefix(m_begin, sheetData - m_begin);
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
    if (m_p >= m_end || *m_p != '<')
        return false;
    ++m_p;
    tag.closing = m_p < m_end && *m_p == '/';
    if (tag.closing)
        ++m_p;
    tag.name = readName(m_p, m_end);
    if (tag.name.isEmpty() || tag.name.contains(':'))
        return false;
    tag.selfClosing = false;
    if (attributes)
        attributes->clear();
    for (;;) {
        const char *before = m_p;
        skipSpace();
        if (m_p >= m_end)
            return false;
        if (*m_p == '>') {
            ++m_p;
            return true;
        }
        if (*m_p == '/') {
            if (tag.closing || m_p + 1 >= m_end || m_p[1] != '>')
                return false;
            m_p += 2;
            tag.selfClosing = true;
            return true;
        }
        if (tag.closing || before == m_p) // attributes need blanks before them
            return false;
        const QByteArrayView nameView = readName(m_p, m_end);
        if (nameView.isEmpty() || nameView.startsWith("xmlns"))
            return false;
        // Prefixed names need their declarations checked: only xml: is known to all.
        const qsizetype colon = nameView.indexOf(':');
        if (colon >= 0
            && (nameView.first(colon) != "xml" || nameView.count(':') > 1
                || colon + 1 == nameView.size()))
            return false;
        skipSpace();
        if (m_p >= m_end || *m_p != '=')
            return false;
        ++m_p;
        skipSpace();
        if (m_p >= m_end || (*m_p != '"' && *m_p != '\''))
            return false;
        const char quote = *m_p++;
        const char *value = m_p;
        while (m_p < m_end && *m_p != quote) {
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '<' || c == '&' || c < 0x20)
                return false;
            ++m_p;
        }
        if (m_p >= m_end)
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
    if (!stop)
        return false;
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
    ScannedCell cell;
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
    if (!m_handler.cell(cell)) {
        m_stopped = true;
        return false;
    }
    return true;
}

SheetScan Scanner::run()
{
    const QByteArrayView all(m_begin, m_end - m_begin);
    // Bytes the full reader judges: damaged UTF-8 and the two non-characters XML forbids.
    if (!all.isValidUtf8() || all.contains("\xEF\xBF\xBE") || all.contains("\xEF\xBF\xBF"))
        return SheetScan::Unsupported;
    const char *sheetData = nullptr;
    for (qsizetype at = all.indexOf("<sheetData"); at >= 0;
         at = all.indexOf("<sheetData", at + 1)) {
        const qsizetype next = at + 10;
        if (next < all.size() && (isSpace(all[next]) || all[next] == '>' || all[next] == '/')) {
            sheetData = m_begin + at;
            break;
        }
    }
    if (!sheetData || !prefixIsPlain(sheetData))
        return SheetScan::Unsupported;
    m_p = sheetData;
    Tag tag;
    if (!readTag(tag, &m_attributes) || tag.name != "sheetData")
        return SheetScan::Unsupported;
    if (tag.selfClosing)
        return SheetScan::Complete;
    for (;;) {
        if (!readTag(tag, &m_attributes))
            return SheetScan::Unsupported;
        if (tag.closing)
            return tag.name == "sheetData" ? SheetScan::Complete : SheetScan::Unsupported;
        if (tag.name != "row")
            return SheetScan::Unsupported;
        QByteArrayView r;
        for (const Attribute &a : m_attributes) {
            if (a.name == "r")
                r = a.value;
        }
        if (!m_handler.row(r))
            return SheetScan::Stopped;
        if (tag.selfClosing)
            continue;
        for (;;) {
            if (!readTag(tag, &m_attributes))
                return SheetScan::Unsupported;
            if (tag.closing) {
                if (tag.name != "row")
                    return SheetScan::Unsupported;
                break;
            }
            if (tag.name != "c")
                return SheetScan::Unsupported;
            if (!readCell(m_attributes, tag.selfClosing))
                return m_stopped ? SheetScan::Stopped : SheetScan::Unsupported;
        }
    }
}

} // namespace

SheetScan scanSheetCells(const QByteArray &xml, const SheetScanHandler &handler)
{
    return Scanner(xml, handler).run();
}

} // namespace songrove
