// The list-file reader on arbitrary bytes: it never crashes, bounds the rows it makes, reads
// each cell as the line of the whole text decoded at once, reads a file given a few bytes
// at a time as it reads the bytes held whole, and whatever it reads survives a write and a
// second read unchanged.
#include "core/listfile/list_file.h"
#include "core/text/cp1251.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

using namespace songrove;
using namespace songrove::listfile;

namespace {

// The lines of the whole text decoded at once, CRs dropped; none for an empty text, and no
// empty last one after a closing LF.
QStringList wholeTextLines(const QByteArray &bytes, Encoding encoding)
{
    const QByteArray text = encoding == Encoding::Utf8 ? bytes.mid(3) : bytes;
    if (text.isEmpty())
        return {};
    QStringList lines = (encoding == Encoding::Utf8 ? QString::fromUtf8(text)
                                                    : cp1251::decode(text))
                            .split(QLatin1Char('\n'));
    if (text.endsWith('\n'))
        lines.removeLast();
    for (QString &line : lines)
        line.remove(QLatin1Char('\r'));
    return lines;
}

// The rows as the reader walks the lines: each row its cells, the columns past the tenth
// and the line that closes it passed over; past the last line every cell is empty.
bool cellsAreTheWholeTextLines(const QByteArray &bytes, const ReadResult &read)
{
    const QStringList lines = wholeTextLines(bytes, read.encoding);
    const auto at = [&](qsizetype i) { return i < lines.size() ? lines[i] : QString(); };
    qsizetype next = 3;
    const int columns = std::max(read.declaredColumns, 0);
    for (const TableRow &row : read.rows) {
        if (next >= lines.size())
            return std::all_of(row.begin(), row.end(),
                               [](const QString &cell) { return cell.isEmpty(); });
        for (int c = 0; c < kColumnCount; ++c) {
            if (row[size_t(c)] != (c < columns ? at(next + c) : QString()))
                return false;
        }
        next += std::min<qsizetype>(columns, lines.size() - next) + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     static_cast<qsizetype>(size));
    const ReadResult first = parse(bytes);
    if (first.stage != ReadResult::Stage::Complete)
        return 0;
    if (first.dataRows < 0 || static_cast<int>(first.rows.size()) != first.dataRows
        || first.dataRows > maxDataRows(bytes.count('\n') + 1, first.declaredColumns)
        || !cellsAreTheWholeTextLines(bytes, first))
        std::abort();
    if (first.dataRows > 2000)
        return 0; // the round trips below are linear; keep the runs fast

    // The same bytes as a file read in pieces of 1 to 64 bytes, lines cut anywhere.
    const int fd = memfd_create("list", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, data, size) != ssize_t(size) || ::lseek(fd, 0, SEEK_SET) != 0)
        std::abort();
    Catalogue pieces;
    const ReadResult inPieces = readIntoTable(fd, pieces, 1 + qsizetype(size % 64));
    if (inPieces.stage != ReadResult::Stage::Complete || inPieces.dataRows != first.dataRows
        || pieces.rowCount() != first.dataRows)
        std::abort();
    for (int r = 1; r <= first.dataRows; ++r) {
        if (pieces.tableRow(r) != first.rows[static_cast<size_t>(r - 1)])
            std::abort();
    }

    Catalogue catalogue;
    catalogue.setRowCount(first.dataRows);
    for (int r = 1; r <= first.dataRows; ++r)
        catalogue.setTableRow(r, first.rows[static_cast<size_t>(r - 1)]);
    const QByteArray written = serialize(catalogue);
    const ReadResult second = parse(written);
    if (second.stage != ReadResult::Stage::Complete || second.declaredColumns != kColumnCount
        || second.rows != first.rows)
        std::abort();
    return 0;
}
