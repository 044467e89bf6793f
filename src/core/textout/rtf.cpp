/*
 * Turns the paragraph model into RTF bytes and back, and loads or saves it as a file. Writing is
 * one pass that appends control words and escaped text to a byte array. Reading is one pass too:
 * braces push and pop a stack of formatting states, text gathers in the current paragraph, and a
 * paragraph end moves that into the result. Loading looks at the bytes, not the file name, to
 * choose between RTF and plain text.
 */
#include "core/textout/rtf.h"

#include "core/text/cp1251.h"
#include "core/text/file_names.h"
#include "core/text/read_file.h"
#include "core/text/save_file.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>
#include <unordered_set>

namespace songrove::textout {

// ---------------------------------------------------------------------------------------
// Writing

namespace {

void appendNumber(QByteArray &out, const char *word, long value)
{
    out += word;
    out += QByteArray::number(static_cast<qlonglong>(value));
}

// RTF measures indents in twentieths of a point: 12.5 points become 250.
long twips(double points)
{
    return std::lround(points * 20.0);
}

void appendEscaped(QByteArray &out, QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            // The blank ends the control word and is swallowed by the reader; without it a
            // following letter would join the word.
            out += "\\tab ";
        } else if (u == 0x2028) {
            out += "\\line ";
        } else if (u >= 0x20 && u < 0x7f) {
            out += char(u);
        } else {
            // \uN takes a signed 16-bit number; the fallback is the code page's byte.
            out += "\\u";
            // Values above 0x7fff wrap to negative: U+FFFD is 65533 and is written as -3.
            out += QByteArray::number(u > 0x7fff ? int(u) - 0x10000 : int(u));
            const auto code = cp1251::codeOf(c);
            if (code && *code >= 0x80) {
                static const char hex[] = "0123456789abcdef";
                out += "\\'";
                out += hex[*code >> 4];
                out += hex[*code & 0xf];
            } else {
                out += '?';
            }
        }
    }
}

} // namespace

QByteArray writeRtf(const RichText &text, const QString &fontFamily)
{
    QByteArray out;
    out.reserve(64 + static_cast<qsizetype>(text.paragraphs.size()) * 120);
    out += "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset204 ";
    appendEscaped(out, fontFamily);
    // A generator named: without one, LibreOffice reads runs of blanks as narrow spaces.
    out += ";}}\n{\\*\\generator Songrove;}\\viewkind4";
    // Every paragraph ends with its own \par, the last one too: a reader takes what follows
    // the last \par as a paragraph only when it holds text, so an empty closing line
    // written without one would be lost.
    for (const Paragraph &paragraph : text.paragraphs) {
        // \pard clears the paragraph settings, which would otherwise carry over from the paragraph
        // before.
        out += "\n\\pard";
        switch (paragraph.alignment) {
        case Alignment::Left:
            out += "\\ql";
            break;
        case Alignment::Center:
            out += "\\qc";
            break;
        case Alignment::Right:
            out += "\\qr";
            break;
        case Alignment::Justify:
            out += "\\qj";
            break;
        }
        // RTF counts \li for the wrapped lines and \fi from there, while the model counts from the
        // first line. A first indent of 10 and a hanging indent of 20 points give \fi-400 and
        // \li600; endParagraph() undoes this.
        appendNumber(out, "\\fi", -twips(paragraph.hangingIndent));
        appendNumber(out, "\\li", twips(paragraph.firstIndent + paragraph.hangingIndent));
        appendNumber(out, "\\ri", twips(paragraph.rightIndent));
        const std::vector<Run> &runs = paragraph.runs;
        const Run none;
        // A paragraph without runs still goes round once with a default run, so that its line gets
        // a font size.
        for (size_t i = 0; i < (runs.empty() ? 1 : runs.size()); ++i) {
            const Run &run = runs.empty() ? none : runs[i];
            // \plain switches bold and underline off, so only the "on" words need writing below.
            // \fs counts half points: 10.5 points are \fs21.
            appendNumber(out, "\\plain\\f0\\fs", std::lround(run.format.size * 2));
            if (run.format.bold)
                out += "\\b";
            if (run.format.underline)
                out += "\\ul";
            // Ends the last control word. A reader drops just this one blank, so a run that begins
            // with blanks keeps its own.
            out += ' ';
            appendEscaped(out, run.text);
        }
        out += "\\par";
    }
    out += "\n}\n";
    return out;
}

// ---------------------------------------------------------------------------------------
// Reading

bool looksLikeRtf(const QByteArray &bytes)
{
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size()
           && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}

namespace {

constexpr int kMaxDepth = 200;       // deeper groups are read as skipped
constexpr double kMaxSize = 1638;    // points; larger \fs values are ignored
constexpr double kMaxIndent = 31680; // points (22 inches)

// Indents as RTF states them, \fi being relative to \li; endParagraph() converts them to the
// model's form.
struct ParagraphProps {
    Alignment alignment = Alignment::Left;
    double first = 0; // \fi, points
    double left = 0;  // \li
    double right = 0; // \ri
};

// The formatting in force inside one group. An opening brace copies it and the closing brace drops
// the copy, so changes made in a group end with it.
struct GroupState {
    CharFormat chars;
    ParagraphProps paragraph;
    bool skip = false;
    int unicodeSkip = 1; // \ucN
};

using ByteTable = std::array<char16_t, 256>;

// Maps each byte to one UTF-16 unit. A code page that is not supported gives Latin-1 instead of
// failing.
ByteTable tableForCodePage(long codePage)
{
    ByteTable table{};
    if (codePage == 1251) {
        for (int b = 0; b < 256; ++b)
            table[b] = cp1251::charOf(static_cast<unsigned char>(b)).unicode();
        return table;
    }
    for (int b = 0; b < 256; ++b)
        table[b] = static_cast<char16_t>(b); // Latin-1 unless the code page is known
    const QByteArray name = "windows-" + QByteArray::number(static_cast<qlonglong>(codePage));
    QStringDecoder decoder(name.constData());
    // The range keeps to the single-byte Windows pages, since the table has room for one character
    // per byte.
    if (!decoder.isValid() || codePage < 1250 || codePage > 1258)
        return table;
    for (int b = 0x80; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        // Each byte is decoded on its own; state left by one must not affect the next.
        decoder.resetState();
        const QString decoded = decoder.decode(QByteArrayView(&byte, 1));
        // A byte that does not decode to exactly one unit keeps its Latin-1 value.
        if (decoded.size() == 1)
            table[b] = decoded.at(0).unicode();
    }
    return table;
}

// Tells whether a control word opens a group whose content is not body text; controlWord() then
// marks that group as skipped. The comparison is case-sensitive, and a word missing here has its
// group's text read into the document.
bool isDestination(QByteArrayView word)
{
    static const std::unordered_set<std::string_view> words = {
        "fonttbl",
        "colortbl",
        "stylesheet",
        "info",
        "pict",
        "object",
        "header",
        "headerl",
        "headerr",
        "headerf",
        "footer",
        "footerl",
        "footerr",
        "footerf",
        "footnote",
        "fldinst",
        "listtable",
        "listoverridetable",
        "rsidtbl",
        "generator",
        "xmlnstbl",
        "themedata",
        "colorschememapping",
        "latentstyles",
        "datastore",
        "pgdsctbl",
        "revtbl",
        "filetbl",
        "bkmkstart",
        "bkmkend",
        "private",
        "nonshppict",
        "shp",
        "shpinst",
        "shprslt",
        "annotation",
        "atnid",
        "atnauthor",
        "comment",
        "objdata",
        "template",
        "userprops",
        "docvar",
        "mmathPr",
        "wgrffmtfilter",
        "pnseclvl",
        "author",
        "operator",
        "title",
        "subject",
        "keywords",
        "doccomm",
        "company",
        "listtext",
        "pntext",
        "pntxta",
        "pntxtb",
        "txe",
        "xe",
        "tc",
        "ftnsep",
        "ftnsepc",
        "ftncn",
        "aftnsep",
        "aftnsepc",
        "aftncn",
        "passwordhash",
    };
    return words.count(std::string_view(word.data(), static_cast<size_t>(word.size()))) > 0;
}

class Reader
{
public:
    Reader(const QByteArray &bytes, double defaultSize)
        : m_bytes(bytes), m_defaultSize(defaultSize), m_table(tableForCodePage(1251))
    {
        // A base state below the document's own group, so that state() is valid even for bytes
        // that come before the first brace.
        m_stack.push_back(GroupState{});
        m_stack.back().chars.size = defaultSize;
    }

    RichText read()
    {
        const qsizetype size = m_bytes.size();
        // Stops at the brace that closes the document's group; bytes after it are ignored.
        while (m_pos < size && !m_done) {
            const char c = m_bytes[m_pos++];
            switch (c) {
            case '{':
                openGroup();
                break;
            case '}':
                closeGroup();
                break;
            case '\\':
                controlItem();
                break;
            // Bare line breaks only lay out the file and are not text.
            case '\r':
            case '\n':
                break;
            default:
                character(m_table[static_cast<unsigned char>(c)]);
                break;
            }
        }
        // What follows the last \par is a paragraph only when it holds text (as word
        // processors read it); a document has at least one paragraph.
        if (!m_paragraph.runs.empty() || m_result.paragraphs.empty())
            endParagraph();
        return std::move(m_result);
    }

private:
    GroupState &state() { return m_stack.back(); }
    // A skipped group's inner groups are skipped too, because openGroup() copies the flag.
    bool skipping() const { return m_overflow > 0 || m_stack.back().skip; }

    void openGroup()
    {
        // Past the limit groups are only counted, so that each closing brace still meets its own
        // opening one.
        if (m_stack.size() >= kMaxDepth) {
            ++m_overflow;
            return;
        }
        m_stack.push_back(m_stack.back());
        m_pendingFallback = 0;
    }

    void closeGroup()
    {
        m_pendingFallback = 0;
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        // Two entries are the base and the document's group. The latter is not popped, as read()
        // may still need its formatting for a last paragraph; a stray closing brace with only the
        // base left does nothing.
        if (m_stack.size() > 2)
            m_stack.pop_back();
        else if (m_stack.size() == 2)
            m_done = true; // the document's group ends; its state holds the last paragraph's
    }

    void character(char16_t c)
    {
        // Comes before the skip test, so fallback characters are used up in skipped groups as
        // well.
        if (m_pendingFallback > 0) {
            --m_pendingFallback;
            return;
        }
        if (skipping())
            return;
        Run *run = m_paragraph.runs.empty() ? nullptr : &m_paragraph.runs.back();
        // A run starts only when a character arrives in a new format, so switching formats back
        // and forth without text leaves no empty runs.
        if (!run || !(run->format == state().chars)) {
            m_paragraph.runs.push_back(Run{QString(), state().chars});
            run = &m_paragraph.runs.back();
        }
        run->text += QChar(c);
    }

    // Closes the current paragraph with the settings in force now, at its end. They stay in the
    // state, so the next paragraph inherits them until \pard. Example: \li600 and \fi-400 are 30
    // and -20 points, giving a hanging indent of 20 and a first indent of 10.
    void endParagraph()
    {
        const ParagraphProps &props = state().paragraph;
        m_paragraph.alignment = props.alignment;
        m_paragraph.hangingIndent = -props.first;
        m_paragraph.firstIndent = props.left + props.first;
        m_paragraph.rightIndent = props.right;
        // The empty run records the font size of a blank line.
        if (m_paragraph.runs.empty())
            m_paragraph.runs.push_back(Run{QString(), state().chars});
        m_result.paragraphs.push_back(std::move(m_paragraph));
        m_paragraph = Paragraph{};
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static int hexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Reads one item with m_pos just after the backslash: a single symbol, or a word with an
    // optional number.
    void controlItem()
    {
        const qsizetype size = m_bytes.size();
        if (m_pos >= size)
            return;
        const char c = m_bytes[m_pos];
        if (!isLetter(c)) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < size && isLetter(m_bytes[m_pos]) && m_pos - start < 32)
            ++m_pos;
        const QByteArrayView word(m_bytes.constData() + start, m_pos - start);
        bool hasParam = false;
        bool negative = false;
        long param = 0;
        // A minus belongs to the word only when a digit follows; otherwise it stays as text.
        if (m_pos < size && m_bytes[m_pos] == '-' && m_pos + 1 < size
            && isDigit(m_bytes[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        int digits = 0;
        while (m_pos < size && isDigit(m_bytes[m_pos])) {
            // Only ten digits enter the value, but the rest are still consumed so that they do not
            // show up as text.
            if (digits < 10)
                param = param * 10 + (m_bytes[m_pos] - '0');
            ++digits;
            ++m_pos;
            hasParam = true;
        }
        if (negative)
            param = -param;
        // One blank is part of the control word; a second one is text.
        if (m_pos < size && m_bytes[m_pos] == ' ')
            ++m_pos;
        controlWord(word, hasParam, param);
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\'': {
            if (m_pos + 1 < m_bytes.size()) {
                const int high = hexValue(m_bytes[m_pos]);
                const int low = hexValue(m_bytes[m_pos + 1]);
                // Example: \'cf is 12 * 16 + 15 = 207, looked up in the current code page. Without
                // two valid digits the position stays, and what follows is read as ordinary text.
                if (high >= 0 && low >= 0) {
                    m_pos += 2;
                    character(m_table[static_cast<unsigned char>(high * 16 + low)]);
                }
            }
            break;
        }
        // Marks a group that readers may ignore if they do not know it; here every such group is
        // skipped.
        case '*':
            state().skip = true;
            break;
        case '\\':
        case '{':
        case '}':
            character(static_cast<char16_t>(c));
            break;
        case '~':
            character(0x00a0);
            break;
        case '_':
            character(0x2011);
            break;
        // A backslash before a line break means \par. With CR LF the CR ends the paragraph and
        // read() passes over the LF.
        case '\r':
        case '\n':
            if (!skipping())
                endParagraph();
            break;
        default:
            break; // \- optional hyphen, \| and others show nothing
        }
    }

    // Applies one control word to the current group's state or to the text. Unknown words fall
    // through without effect, and their group's text is still read.
    void controlWord(QByteArrayView word, bool hasParam, long param)
    {
        GroupState &s = state();
        const auto is = [&](const char *name) { return word == QByteArrayView(name); };
        if (isDestination(word)) {
            s.skip = true;
        } else if (is("par") || is("sect")) {
            if (!skipping())
                endParagraph();
        } else if (is("pard")) {
            s.paragraph = ParagraphProps{};
        } else if (is("plain")) {
            // The size returns to the caller's default, not to that of CharFormat.
            s.chars = CharFormat{};
            s.chars.size = m_defaultSize;
        } else if (is("ql")) {
            s.paragraph.alignment = Alignment::Left;
        } else if (is("qc")) {
            s.paragraph.alignment = Alignment::Center;
        } else if (is("qr")) {
            s.paragraph.alignment = Alignment::Right;
        } else if (is("qj")) {
            s.paragraph.alignment = Alignment::Justify;
        } else if (is("fi")) {
            s.paragraph.first = indent(param);
        } else if (is("li")) {
            s.paragraph.left = indent(param);
        } else if (is("ri")) {
            s.paragraph.right = indent(param);
        } else if (is("fs")) {
            // Half points: \fs21 is 10.5 points, and a bare \fs means 12.
            const double points = hasParam ? param / 2.0 : 12.0;
            if (points > 0 && points <= kMaxSize)
                s.chars.size = points;
        } else if (is("b")) {
            // \b and \b1 switch on, \b0 switches off; the underline words work alike.
            s.chars.bold = !hasParam || param != 0;
        } else if (is("ul") || is("uld") || is("uldb") || is("ulw") || is("uldash") || is("ulth")
                   || is("ulwave") || is("uldashd") || is("uldashdd")) {
            s.chars.underline = !hasParam || param != 0;
        } else if (is("ulnone")) {
            s.chars.underline = false;
        } else if (is("u")) {
            if (hasParam) {
                // Negative numbers are the upper half of the 16-bit range: -3 becomes 65533.
                const long code = param < 0 ? param + 0x10000 : param;
                if (code >= 0 && code <= 0xffff) {
                    m_pendingFallback = 0;
                    character(static_cast<char16_t>(code));
                }
                // Set after the character is stored, and also when the code was out of range,
                // since its fallback follows either way.
                m_pendingFallback = s.unicodeSkip;
            }
        } else if (is("uc")) {
            if (hasParam && param >= 0 && param <= 16)
                s.unicodeSkip = static_cast<int>(param);
        } else if (is("ansicpg")) {
            if (hasParam)
                m_table = tableForCodePage(param);
        } else if (is("bin")) {
            // Raw data follows; jumping over it keeps its bytes from being read as braces or
            // control words.
            if (hasParam && param > 0)
                m_pos = std::min<qsizetype>(m_bytes.size(), m_pos + param);
        } else if (is("tab")) {
            character('\t');
        } else if (is("line")) {
            character(0x2028);
        } else if (is("emdash")) {
            character(0x2014);
        } else if (is("endash")) {
            character(0x2013);
        } else if (is("bullet")) {
            character(0x2022);
        } else if (is("lquote")) {
            character(0x2018);
        } else if (is("rquote")) {
            character(0x2019);
        } else if (is("ldblquote")) {
            character(0x201c);
        } else if (is("rdblquote")) {
            character(0x201d);
        } else if (is("emspace") || is("enspace") || is("qmspace")) {
            character(' ');
        }
    }

    static double indent(long twipsValue)
    {
        const double points = twipsValue / 20.0;
        return std::clamp(points, -kMaxIndent, kMaxIndent);
    }

    // Only a reference: the caller's array must outlive the reader.
    const QByteArray &m_bytes;
    const double m_defaultSize;
    ByteTable m_table;
    qsizetype m_pos = 0;
    // Never empty; the last entry is the current group.
    std::vector<GroupState> m_stack;
    // Open groups beyond kMaxDepth, which have no entry in m_stack.
    int m_overflow = 0;
    int m_pendingFallback = 0;
    bool m_done = false;
    // Collects runs; alignment and indents are filled in by endParagraph().
    Paragraph m_paragraph;
    RichText m_result;
};

} // namespace

RichText readRtf(const QByteArray &bytes, double defaultSize)
{
    return Reader(bytes, defaultSize).read();
}

// ---------------------------------------------------------------------------------------
// Plain text and files

QString decodePlainText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // The flag passes a leading byte order mark on as text, hence the removal below.
        QStringDecoder decoder(QStringDecoder::Utf16, QStringDecoder::Flag::ConvertInitialBom);
        QString text = decoder.decode(bytes);
        if (text.startsWith(QChar::ByteOrderMark))
            text.remove(0, 1);
        return text;
    }
    // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
    // bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Must be asked after the conversion above. Windows-1251 comes last because it has no mark to
    // recognise it by.
    if (!utf8.hasError())
        return text;
    return cp1251::decode(bytes);
}

// Line breaks separate paragraphs rather than end them: "a\n" gives "a" and an empty paragraph,
// and empty text gives one empty paragraph.
RichText plainTextToRich(const QString &text, CharFormat format)
{
    RichText result;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            result.add(text.mid(start, i - start), format);
            // CR LF is one break; without this step it would add an empty paragraph.
            if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    result.add(text.mid(start), format);
    return result;
}

std::variant<RichText, Failure> loadTextFile(const QString &path, CharFormat plain)
{
    QString reason;
    const int fd = openRegularFile(path, &reason);
    if (fd < 0)
        return Failure{Failure::Kind::Read, kCannotOpen.arg(path, reason)};
    const std::optional<QByteArray> bytes = readAndClose(fd, &reason);
    if (!bytes)
        return Failure{Failure::Kind::Read, kCannotRead.arg(path, reason)};
    // For RTF only the size of `plain` is used, as the default where the document sets none.
    if (looksLikeRtf(*bytes))
        return readRtf(*bytes, plain.size);
    return plainTextToRich(decodePlainText(*bytes), plain);
}

std::optional<Failure> saveRtfFile(const QString &path, const RichText &text,
                                   const QString &fontFamily)
{
    // The whole document is built in memory before the file is touched.
    const QByteArray bytes = writeRtf(text, fontFamily);
    if (const auto failure = saveFileAtomically(path, bytes)) {
        // The stage of the failure picks the message: the file could not be created, or not
        // written.
        const QString &message = failure->stage == SaveFailure::Stage::Create ? kCannotCreate
                                                                              : kCannotWrite;
        return Failure{Failure::Kind::Write, message.arg(path, failure->reason)};
    }
    return std::nullopt;
}

} // namespace songrove::textout
