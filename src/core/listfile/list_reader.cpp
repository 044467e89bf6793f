// Reading a list file into the catalogue's table.
#include "core/listfile/list_file.h"

#include "core/catalogue/row_writer.h"
#include "core/text/cp1251.h"
#include "core/text/decimal.h"
#include "core/text/text_pool.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace songrove::listfile {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Decodes UTF-8 of one to three bytes a character, well formed (no overlong form, no
// surrogate): the end of what it wrote, or nullptr at the first byte that is anything
// else, leaving such a text to Qt's decoder and its handling of damaged bytes.
char16_t *decodePlainUtf8(char16_t *out, const char *in, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(in);
    const unsigned char *const end = p + size;
    auto follows = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            *out++ = b;
            ++p;
        } else if (b >= 0xC2 && b <= 0xDF && end - p >= 2 && follows(p[1])) {
            *out++ = char16_t(((b & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (b >= 0xE0 && b <= 0xEF && end - p >= 3 && follows(p[1]) && follows(p[2])) {
            const char16_t u = char16_t(((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            if (u < 0x800 || QChar::isSurrogate(u))
                return nullptr;
            *out++ = u;
            p += 3;
        } else {
            return nullptr;
        }
    }
    return out;
}

// The first LF from p on (end when there is none), and in firstCr the first CR before it
// (nullptr when there is none): one pass over the bytes for both.
const char *findLineFeed(const char *p, const char *end, const char *&firstCr)
{
    firstCr = nullptr;
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const unsigned lfs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
        unsigned crs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)));
        if (lfs != 0)
            crs &= (1u << std::countr_zero(lfs)) - 1;
        if (crs != 0 && !firstCr)
            firstCr = p + std::countr_zero(crs);
        if (lfs != 0)
            return p + std::countr_zero(lfs);
    }
#endif
    for (; p < end; ++p) {
        if (*p == '\n')
            return p;
        if (*p == '\r' && !firstCr)
            firstCr = p;
    }
    return end;
}

// One line of the file without its LF, and what the reader knows of its neighbours.
struct Line {
    QByteArrayView bytes;
    bool innerCr = false; // a CR in it but for one at its end
    bool first = false;   // the first line of the text (after a byte-order mark)
    // The byte after the line without its last CR: that CR, or the LF; 0 at the end.
    char following = 0;
};

// The lines of a list, from bytes held whole or read from a descriptor a piece at a time.
class LineReader
{
public:
    explicit LineReader(QByteArrayView whole) : m_data(whole.data()), m_end(whole.size()) {}
    LineReader(int fd, qsizetype pieceBytes, const WorkProgress &progress = {})
        : m_fd(fd),
          m_buffer(std::max<qsizetype>(pieceBytes, 1), Qt::Uninitialized),
          m_progress(progress)
    {
        m_data = m_buffer.constData();
        struct stat info;
        if (m_progress && ::fstat(fd, &info) == 0)
            m_fileSize = info.st_size;
    }
    ~LineReader()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    // Drops a byte-order mark at the start of the text; true when there was one.
    bool takeByteOrderMark()
    {
        while (m_end - m_pos < 3 && refill()) {
        }
        if (m_end - m_pos < 3 || std::memcmp(m_data + m_pos, kByteOrderMark, 3) != 0)
            return false;
        m_pos += 3;
        return true;
    }

    bool atEnd() { return m_pos >= m_end && !refill(); }

    // The next line without its LF. Past the end: an empty line.
    Line take()
    {
        Line line;
        line.first = m_lines++ == 0;
        if (atEnd())
            return line;
        const char *begin = nullptr;
        const char *firstCr = nullptr;
        const char *end = nullptr;
        bool found = false;
        for (;;) {
            begin = m_data + m_pos;
            end = findLineFeed(begin, m_data + m_end, firstCr);
            found = end != m_data + m_end;
            if (found)
                break;
            if (!refill()) {
                // The refill that met the end may still have moved the unread bytes, or the
                // buffer: the last line is found again where it lies now.
                begin = m_data + m_pos;
                end = findLineFeed(begin, m_data + m_end, firstCr);
                break;
            }
        }
        line.bytes = QByteArrayView(begin, end - begin);
        line.innerCr = firstCr && firstCr != end - 1;
        if (end > begin && end[-1] == '\r')
            line.following = '\r';
        else
            line.following = found ? '\n' : 0;
        m_pos = (end - m_data) + (found ? 1 : 0);
        return line;
    }

    // Lines left from here to the end (a last line without LF counts); reads them all.
    qint64 countRemainingLines()
    {
        qint64 lines = 0;
        bool open = false; // a line begun and not yet ended
        while (!atEnd()) {
            const char *begin = m_data + m_pos;
            const char *end = m_data + m_end;
            const qint64 feeds = std::count(begin, end, '\n');
            lines += feeds;
            open = end[-1] != '\n';
            m_pos = m_end;
        }
        return lines + (open ? 1 : 0);
    }

    // The system's reason when reading the file failed; empty otherwise.
    const QString &error() const { return m_error; }

private:
    // More bytes after the unread ones; false at the end of the file or on an error.
    bool refill()
    {
        if (m_fd < 0 || m_eof)
            return false;
        // The unread bytes move to the front; a buffer they fill whole is widened.
        const qsizetype kept = m_end - m_pos;
        if (kept > 0 && m_pos > 0)
            std::memmove(m_buffer.data(), m_data + m_pos, size_t(kept));
        m_pos = 0;
        m_end = kept;
        if (kept == m_buffer.size())
            m_buffer.resize(m_buffer.size() * 2);
        m_data = m_buffer.constData();
        for (;;) {
            const ssize_t got = ::read(m_fd, m_buffer.data() + m_end,
                                       size_t(m_buffer.size() - m_end));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                m_error = QString::fromLocal8Bit(std::strerror(errno));
            if (got <= 0) {
                m_eof = true;
                return false;
            }
            m_end += got;
            m_read += got;
            advance(m_progress, std::min(m_read, m_fileSize), m_fileSize);
            return true;
        }
    }

    const char *m_data = nullptr;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    int m_fd = -1;
    QByteArray m_buffer;
    bool m_eof = false;
    WorkProgress m_progress;
    qint64 m_fileSize = 0; // known when a progress is given
    qint64 m_read = 0;
    qint64 m_lines = 0;
    QString m_error;
};

// The line's bytes without the CRs in it.
QByteArrayView withoutCrs(const Line &line, QByteArray &scratch)
{
    QByteArrayView bytes = line.bytes;
    if (!bytes.isEmpty() && bytes.back() == '\r')
        bytes.chop(1);
    if (!line.innerCr)
        return bytes;
    scratch.resize(0);
    for (const char b : bytes) {
        if (b != '\r')
            scratch.append(b);
    }
    return scratch;
}

// UTF-8 that is damaged, has a four-byte sequence, a CR inside or begins with U+FEFF,
// decoded as the line of the whole text decoded at once: a sequence cut short at the end of
// the line ends at the CR or LF after it, which is decoded too and dropped; Qt drops a
// byte-order mark at the start of what it decodes, which in the whole text only the first
// line can begin with, so a later line that begins with one is decoded from the LF before
// it.
QString decodeDamagedUtf8(const Line &line, QByteArrayView bytes, bool moreCrs)
{
    const bool cutShort = !bytes.isEmpty() && static_cast<unsigned char>(bytes.back()) >= 0x80
        && line.following != 0;
    const bool markFirst = !line.first && bytes.size() >= 3
        && std::memcmp(bytes.data(), kByteOrderMark, 3) == 0;
    QString text;
    if (cutShort || markFirst) {
        QByteArray whole;
        if (markFirst)
            whole.append('\n');
        whole.append(bytes);
        if (cutShort)
            whole.append(line.following);
        text = QString::fromUtf8(whole);
        if (cutShort)
            text.chop(1);
        if (markFirst)
            text.remove(0, 1);
    } else {
        text = QString::fromUtf8(bytes);
    }
    if (moreCrs)
        text.remove(QLatin1Char('\r'));
    return text;
}

// A line of a UTF-8 list as its text, into `units` when the plain decoder takes it, else
// into `text`; the view of whichever holds it.
QStringView decodeUtf8(const Line &line, std::vector<char16_t> &units, QString &text)
{
    QByteArrayView bytes = line.bytes;
    if (!bytes.isEmpty() && bytes.back() == '\r')
        bytes.chop(1);
    if (bytes.isEmpty())
        return {};
    const bool moreCrs = line.innerCr;
    const bool startsWithMark = bytes.size() >= 3
        && std::memcmp(bytes.data(), kByteOrderMark, 3) == 0;
    if (!moreCrs && !startsWithMark) {
        if (units.size() < size_t(bytes.size()))
            units.resize(size_t(bytes.size()));
        if (const char16_t *end = decodePlainUtf8(units.data(), bytes.data(), bytes.size()))
            return QStringView(units.data(), end - units.data());
    }
    text = decodeDamagedUtf8(line, bytes, moreCrs);
    return text;
}

// The cells of the lines, written into the table's columns.
class CellReader
{
public:
    explicit CellReader(Encoding encoding) : m_encoding(encoding) {}

    // A line as text: the identification and count lines.
    QString text(const Line &line)
    {
        if (m_encoding == Encoding::Windows1251) {
            const QByteArrayView codes = withoutCrs(line, m_scratch);
            return cp1251::decode(codes.data(), codes.size());
        }
        return decodeUtf8(line, m_units, m_text).toString();
    }

    // A line as the cell of the writer's last row in the column; each distinct text of a
    // column is written once and shared.
    void cell(const Line &line, RowWriter &rows, int column)
    {
        TextPool &pool = m_pools[size_t(column)];
        if (m_encoding == Encoding::Windows1251) {
            const QByteArrayView codes = withoutCrs(line, m_scratch);
            rows.setPooled(column, CellText(codes.data(), codes.size()), pool);
            return;
        }
        const QStringView text = decodeUtf8(line, m_units, m_text);
        // The text in the form the store keeps it in: its codes when it has one for each
        // character.
        m_codes.resize(text.size());
        if (cp1251::canEncode(text)) {
            for (qsizetype i = 0; i < text.size(); ++i)
                m_codes[i] = char(*cp1251::codeOf(text[i]));
            rows.setPooled(column, CellText(m_codes.constData(), text.size()), pool);
        } else {
            rows.setPooled(column, CellText(text.utf16(), text.size()), pool);
        }
    }

private:
    Encoding m_encoding;
    std::array<TextPool, kColumnCount> m_pools;
    QByteArray m_scratch;
    QByteArray m_codes;
    std::vector<char16_t> m_units;
    QString m_text;
};

// The rows of a table being read: each cell written straight into the catalogue's store.
class TableRows
{
public:
    explicit TableRows(Catalogue &catalogue) : m_rows(RowWriter::replacingTable(catalogue)) {}
    int count() const { return m_rows.rowCount(); }
    void add() { m_rows.addRow(); }
    void cell(CellReader &cells, const Line &line, int column) { cells.cell(line, m_rows, column); }
    void end() {}

private:
    RowWriter m_rows;
};

// The rows handed to a sink one at a time, as texts, and dropped.
class SinkRows
{
public:
    explicit SinkRows(const RowSink &sink) : m_sink(sink) {}
    int count() const { return m_count; }
    void add()
    {
        ++m_count;
        m_cells = {};
    }
    void cell(CellReader &cells, const Line &line, int column)
    {
        m_cells[size_t(column)] = cells.text(line);
    }
    void end()
    {
        if (m_sink.row)
            m_sink.row(m_count, m_cells);
    }

private:
    const RowSink &m_sink;
    TableRow m_cells;
    int m_count = 0;
};

template <typename MakeRows>
ReadResult readLinesUnchecked(LineReader &lines, MakeRows makeRows);

// What the lines gave, or the read error that cut them short. makeRows() gives where the
// rows go, once the three first lines are read.
template <typename MakeRows>
ReadResult readLines(LineReader &lines, MakeRows makeRows)
{
    ReadResult result = readLinesUnchecked(lines, makeRows);
    if (!lines.error().isEmpty()) {
        result.stage = ReadResult::Stage::ReadError;
        result.readError = lines.error();
    }
    return result;
}

template <typename MakeRows>
ReadResult readLinesUnchecked(LineReader &lines, MakeRows makeRows)
{
    ReadResult result;
    if (lines.takeByteOrderMark())
        result.encoding = Encoding::Utf8;
    CellReader cells(result.encoding);

    if (cells.text(lines.take()) != QLatin1String(kIdentification)) {
        result.stage = ReadResult::Stage::BadIdentification;
        return result;
    }

    const QString rowLine = cells.text(lines.take());
    const auto rows = decimalInteger(rowLine);
    if (!rows) {
        result.stage = ReadResult::Stage::BadRowCount;
        result.offendingLine = rowLine;
        return result;
    }
    result.declaredRows = *rows;

    const QString columnLine = cells.text(lines.take());
    const auto columns = decimalInteger(columnLine);
    const qint64 wanted = std::max<qint64>(qint64(*rows) - 1, 0);
    if (!columns) {
        result.stage = ReadResult::Stage::BadColumnCount;
        result.offendingLine = columnLine;
        result.dataRows = int(std::min(wanted, maxDataRows(lines.countRemainingLines(), 0)));
        return result;
    }
    result.declaredColumns = *columns;

    // Every row takes its cells and the line that closes it; the rows that the lines begin
    // are read, and the rows declared beyond them are empty, up to kMaxMissingRows of them.
    const int readColumns = std::clamp(*columns, 0, kColumnCount);
    auto target = makeRows();
    while (target.count() < wanted && !lines.atEnd()) {
        target.add();
        for (int c = 0; c < readColumns; ++c)
            target.cell(cells, lines.take(), c);
        for (int c = readColumns; c < *columns && !lines.atEnd(); ++c)
            lines.take();
        lines.take(); // the empty line that closes the row
        target.end();
    }
    const qint64 missing = std::min<qint64>(wanted - target.count(), kMaxMissingRows);
    for (qint64 k = 0; k < missing; ++k) {
        target.add();
        target.end();
    }
    result.dataRows = target.count();
    result.stage = ReadResult::Stage::Complete;
    return result;
}

} // namespace

qint64 maxDataRows(qint64 lines, int columns)
{
    const qint64 perRow = qint64(std::max(columns, 0)) + 1;
    return (lines + perRow - 1) / perRow + kMaxMissingRows;
}

ReadResult parse(const QByteArray &bytes)
{
    Catalogue catalogue;
    LineReader lines{QByteArrayView(bytes)};
    ReadResult result = readLines(lines, [&] { return TableRows(catalogue); });
    if (result.stage == ReadResult::Stage::Complete) {
        result.rows.reserve(size_t(result.dataRows));
        for (int r = 1; r <= result.dataRows; ++r)
            result.rows.push_back(catalogue.tableRow(r));
    }
    return result;
}

ReadResult readIntoTable(int fd, Catalogue &catalogue, qsizetype pieceBytes,
                         const WorkProgress &progress)
{
    LineReader lines(fd, pieceBytes, progress);
    return readLines(lines, [&] { return TableRows(catalogue); });
}

ReadResult readRows(int fd, const RowSink &sink, qsizetype pieceBytes)
{
    LineReader lines(fd, pieceBytes);
    return readLines(lines, [&] { return SinkRows(sink); });
}

} // namespace songrove::listfile
