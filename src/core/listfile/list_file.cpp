#include "core/listfile/list_file.h"

#include "core/text/cp1251.h"
#include "core/text/decimal.h"

#include <algorithm>
#include <optional>

namespace songrove::listfile {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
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

// Reads a decoded text line by line.
class LineReader
{
public:
    explicit LineReader(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }

    // The next line without its end; CRs are dropped. Past the end: an empty line.
    QString next()
    {
        QStringView line = take();
        if (line.endsWith(u'\r')) // the CR of CR LF, the usual line end
            line.chop(1);
        if (!line.contains(u'\r'))
            return line.toString();
        QString clean;
        clean.reserve(line.size());
        for (QChar c : line) {
            if (c != u'\r')
                clean.append(c);
        }
        return clean;
    }

    void skip() { take(); }

    // Lines left from here to the end (a last line without LF counts).
    qint64 remainingLines() const
    {
        if (atEnd())
            return 0;
        const QStringView rest = m_text.mid(m_pos);
        return rest.count(u'\n') + (rest.endsWith(u'\n') ? 0 : 1);
    }

private:
    QStringView take()
    {
        if (atEnd())
            return {};
        qsizetype end = m_text.indexOf(u'\n', m_pos);
        if (end < 0)
            end = m_text.size();
        const QStringView line = m_text.mid(m_pos, end - m_pos);
        m_pos = end + 1;
        return line;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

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
    qsizetype size = 32;
    for (int r = 1; r <= n; ++r) {
        for (const QString &cell : catalogue.row(r))
            size += cell.size() + 2;
        size += 2;
    }
    QString text;
    text.reserve(size);
    text += QLatin1String(kIdentification) + kLineEnd;
    text += QString::number(n + 1) + kLineEnd;
    text += QString::number(kColumnCount) + kLineEnd;
    for (int r = 1; r <= n; ++r) {
        for (const QString &cell : catalogue.row(r)) {
            text += hasLineBreak(cell) ? asOneLine(cell) : cell;
            text += kLineEnd;
        }
        text += kLineEnd;
    }
    text += QLatin1String(kClosingLine) + kLineEnd;

    if (encodingFor(catalogue) == Encoding::Windows1251)
        return cp1251::encode(text);
    return QByteArray(kByteOrderMark) + text.toUtf8();
}

ReadResult parse(const QByteArray &bytes)
{
    ReadResult result;
    QString text;
    if (bytes.startsWith(kByteOrderMark)) {
        result.encoding = Encoding::Utf8;
        text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    } else {
        text = cp1251::decode(bytes);
    }
    LineReader lines(text);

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
    result.rows.resize(static_cast<size_t>(result.dataRows));
    for (TableRow &row : result.rows) {
        if (lines.atEnd())
            break; // the rest reads as empty lines
        for (int c = 0; c < readColumns; ++c)
            row[static_cast<size_t>(c)] = lines.next();
        for (int c = readColumns; c < *columns && !lines.atEnd(); ++c)
            lines.skip();
        lines.skip(); // the empty line that closes the row
    }
    result.stage = ReadResult::Stage::Complete;
    return result;
}

} // namespace songrove::listfile
