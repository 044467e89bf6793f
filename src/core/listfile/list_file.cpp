#include "core/listfile/list_file.h"

#include "core/text/cp1251.h"
#include "core/text/decimal.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace songrove::listfile {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr int kRowsAhead = 2;
constexpr QLatin1StringView kLineEnd("\r\n");

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// A cell as one line: CR LF, CR and LF each become one blank.
QString asOneLine(const QString &text)
{
    QString line = text;
    line.replace(kLineEnd, QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

// Reads a text line by line: the bytes of a Windows-1251 list, decoded line by line (one
// byte is one character), or the decoded text of a UTF-8 one.
template <typename Char>
class LineReader
{
public:
    LineReader(const Char *text, qsizetype size) : m_text(text), m_size(size) {}

    bool atEnd() const { return m_pos >= m_size; }

    // The next line without its end; CRs are dropped. Past the end: an empty line.
    QString next()
    {
        auto [line, size] = take();
        if (size > 0 && line[size - 1] == Char('\r')) // the CR of CR LF, the usual line end
            --size;
        if (std::find(line, line + size, Char('\r')) == line + size)
            return decode(line, size);
        std::basic_string<Char> clean;
        clean.reserve(static_cast<size_t>(size));
        for (qsizetype i = 0; i < size; ++i) {
            if (line[i] != Char('\r'))
                clean.push_back(line[i]);
        }
        return decode(clean.data(), static_cast<qsizetype>(clean.size()));
    }

    void skip() { take(); }

    // Lines left from here to the end (a last line without LF counts).
    qint64 remainingLines() const
    {
        if (atEnd())
            return 0;
        const Char *end = m_text + m_size;
        return std::count(m_text + m_pos, end, Char('\n')) + (end[-1] == Char('\n') ? 0 : 1);
    }

private:
    static QString decode(const char *bytes, qsizetype size) { return cp1251::decode(bytes, size); }
    static QString decode(const char16_t *chars, qsizetype size)
    {
        return QString(reinterpret_cast<const QChar *>(chars), size);
    }

    std::pair<const Char *, qsizetype> take()
    {
        if (atEnd())
            return {m_text + m_size, 0};
        const Char *begin = m_text + m_pos;
        const Char *end = std::find(begin, m_text + m_size, Char('\n'));
        m_pos = (end - m_text) + 1;
        return {begin, end - begin};
    }

    const Char *m_text;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

template <typename Char>
ReadResult parseLines(LineReader<Char> &lines, ReadResult result, const RowSink &sink)
{
    if (lines.next() != QLatin1String(kIdentification)) {
        result.stage = ReadResult::Stage::BadIdentification;
        return result;
    }

    const QString rowLine = lines.next();
    const auto rows = decimalInteger(rowLine);
    if (!rows) {
        result.stage = ReadResult::Stage::BadRowCount;
        result.offendingLine = rowLine;
        return result;
    }
    result.declaredRows = *rows;

    const QString columnLine = lines.next();
    const auto columns = decimalInteger(columnLine);
    result.dataRows = static_cast<int>(std::clamp<qint64>(
        qint64(*rows) - 1, 0, maxDataRows(lines.remainingLines(), columns.value_or(0))));
    if (!columns) {
        result.stage = ReadResult::Stage::BadColumnCount;
        result.offendingLine = columnLine;
        return result;
    }
    result.declaredColumns = *columns;

    const int readColumns = std::clamp(*columns, 0, kColumnCount);
    if (sink.begin)
        sink.begin(result.dataRows, result.declaredColumns);
    else
        result.rows.resize(static_cast<size_t>(result.dataRows));
    TableRow row;
    for (int r = 1; r <= result.dataRows; ++r) {
        if (lines.atEnd() && !sink.row)
            break; // the rest reads as empty lines
        TableRow &target = sink.row ? row : result.rows[static_cast<size_t>(r - 1)];
        for (int c = 0; c < readColumns; ++c)
            target[static_cast<size_t>(c)] = lines.next();
        for (int c = readColumns; c < *columns && !lines.atEnd(); ++c)
            lines.skip();
        lines.skip(); // the empty line that closes the row
        if (sink.row) {
            sink.row(r, row);
            for (QString &cell : row)
                cell.clear(); // whatever the sink left there
        }
    }
    result.stage = ReadResult::Stage::Complete;
    return result;
}

// Appends a cell as one line of Windows-1251 bytes: CR LF, CR and LF each become one
// blank. Nothing (nullptr) when a character has no Windows-1251 code.
char *appendCp1251Line(char *out, const QString &cell)
{
    const QChar *in = cell.constData();
    const qsizetype size = cell.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = in[i].unicode();
        if (u >= 0x410 && u <= 0x44F) { // А to я: C0 to FF
            *out++ = static_cast<char>(0xC0 + (u - 0x410));
        } else if (u >= 0x80) {
            const auto code = cp1251::codeOf(in[i]);
            if (!code)
                return nullptr;
            *out++ = static_cast<char>(*code);
        } else if (u == u'\r') {
            if (i + 1 < size && in[i + 1] == u'\n')
                ++i;
            *out++ = ' ';
        } else if (u == u'\n') {
            *out++ = ' ';
        } else {
            *out++ = static_cast<char>(u);
        }
    }
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

} // namespace

qint64 maxDataRows(qint64 lines, int columns)
{
    // Every row takes its cells and the line that closes it; a last row may be cut short.
    const qint64 perRow = qint64(std::max(columns, 0)) + 1;
    return (lines + perRow - 1) / perRow + kMaxMissingRows;
}

Encoding encodingFor(const Catalogue &catalogue)
{
    for (int r = 1; r <= catalogue.rowCount(); ++r) {
        for (const QString &cell : catalogue.row(r)) {
            if (!cp1251::canEncode(cell))
                return Encoding::Utf8;
        }
    }
    return Encoding::Windows1251;
}

QByteArray serialize(const Catalogue &catalogue)
{
    const int n = catalogue.rowCount();
    const QByteArray head = QByteArray(kIdentification) + "\r\n" + QByteArray::number(n + 1)
        + "\r\n" + QByteArray::number(kColumnCount) + "\r\n";
    const QByteArray tail = QByteArray(kClosingLine) + "\r\n";

    // Windows-1251 unless a character lacks a code: one byte per character, so the size
    // is known, and every cell is encoded in place.
    qsizetype size = head.size() + tail.size();
    for (int r = 1; r <= n; ++r) {
        for (const QString &cell : catalogue.row(r))
            size += cell.size() + 2;
        size += 2;
    }
    QByteArray bytes(size, Qt::Uninitialized);
    char *out = std::copy(head.begin(), head.end(), bytes.data());
    for (int r = 1; r <= n && out; ++r) {
        // After a sort the rows' texts lie anywhere in memory: those of a row a little
        // ahead are fetched while this one is encoded.
        if (r + kRowsAhead <= n) {
            for (const QString &cell : catalogue.row(r + kRowsAhead))
                __builtin_prefetch(cell.constData());
        }
        for (const QString &cell : catalogue.row(r)) {
            out = appendCp1251Line(out, cell);
            if (!out)
                break;
        }
        if (out) {
            *out++ = '\r';
            *out++ = '\n';
        }
    }
    if (out) {
        out = std::copy(tail.begin(), tail.end(), out);
        bytes.truncate(out - bytes.constData()); // a CR LF inside a cell took one byte
        return bytes;
    }
    bytes.clear();

    // UTF-8: the text is encoded a thousand rows at a time.
    bytes = QByteArray(kByteOrderMark) + head;
    QString chunk;
    for (int r = 1; r <= n; ++r) {
        for (const QString &cell : catalogue.row(r)) {
            chunk += hasLineBreak(cell) ? asOneLine(cell) : cell;
            chunk += kLineEnd;
        }
        chunk += kLineEnd;
        if (r % 1000 == 0 || r == n) {
            bytes += chunk.toUtf8();
            chunk.clear();
        }
    }
    return bytes + tail;
}

ReadResult parse(const QByteArray &bytes, const RowSink &sink)
{
    ReadResult result;
    if (bytes.startsWith(kByteOrderMark)) {
        result.encoding = Encoding::Utf8;
        const QString text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
        LineReader<char16_t> lines(reinterpret_cast<const char16_t *>(text.constData()),
                                   text.size());
        return parseLines(lines, std::move(result), sink);
    }
    LineReader<char> lines(bytes.constData(), bytes.size());
    return parseLines(lines, std::move(result), sink);
}

} // namespace songrove::listfile
