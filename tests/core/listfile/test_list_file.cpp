#include "core/listfile/list_file.h"

#include "list_fixtures.h"

#include "core/text/cp1251.h"
#include "core/text/decimal.h"
#include "fixtures/collection.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryFile>

#include <optional>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace songrove;
using namespace songrove::listfile;
using namespace songrove::listfixtures;

namespace {

QStringList rowOf(const ReadResult &read, int r)
{
    QStringList out;
    for (const QString &cell : read.rows[size_t(r - 1)])
        out << cell;
    return out;
}

TEST(ListFormat, WorkedExampleByteForByte)
{
    const QByteArray bytes = serialize(workedExample());
    EXPECT_EQ(bytes, workedExampleBytes());
    EXPECT_EQ(bytes.count("\r\n"), 26);

    const ReadResult read = parse(bytes);
    ASSERT_EQ(read.stage, ReadResult::Stage::Complete);
    EXPECT_EQ(read.declaredRows, 3);
    EXPECT_EQ(read.declaredColumns, 10);
    ASSERT_EQ(read.dataRows, 2);
    EXPECT_EQ(rowOf(read, 1), cellsOf(workedExample(), 1));
    EXPECT_EQ(rowOf(read, 2), cellsOf(workedExample(), 2));
}

TEST(ListFormat, EmptyCatalogueIsFourLines)
{
    EXPECT_EQ(serialize(Catalogue()), QByteArray("Songrove file..\r\n1\r\n10\r\nRussia\r\n"));
}

TEST(ListFormat, Windows1251ByDefaultUtf8WithMarkOnlyWhenNeeded)
{
    Catalogue c = workedExample();
    c.setCell(Column::SongName, 1, QStringLiteral("Привет ё №"));
    EXPECT_EQ(encodingFor(c), Encoding::Windows1251);
    const QByteArray old = serialize(c);
    EXPECT_TRUE(old.contains("\xCF\xF0\xE8\xE2\xE5\xF2 \xB8 \xB9\r\n"));
    EXPECT_FALSE(old.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(parse(old).rows[0][3], QStringLiteral("Привет ё №"));

    // A character Windows-1251 lacks: the whole file in UTF-8 with a byte-order mark.
    c.setCell(Column::Comments, 2, QStringLiteral("Ünïcode ♫ \U0001F3A4 Привет"));
    EXPECT_EQ(encodingFor(c), Encoding::Utf8);
    const QByteArray wide = serialize(c);
    EXPECT_TRUE(wide.startsWith("\xEF\xBB\xBFSongrove file..\r\n"));
    const ReadResult read = parse(wide);
    ASSERT_EQ(read.stage, ReadResult::Stage::Complete);
    EXPECT_EQ(read.encoding, Encoding::Utf8);
    EXPECT_EQ(rowOf(read, 1), cellsOf(c, 1));
    EXPECT_EQ(rowOf(read, 2), cellsOf(c, 2));
}

TEST(ListFormat, EveryByteOfAnOldListSurvives)
{
    // Each of the 256 byte values but CR and LF, in one cell of a Windows-1251 list.
    QByteArray cell;
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            cell.append(char(b));
    }
    QByteArray file = "Songrove file..\r\n2\r\n10\r\n1\r\n" + cell + "\r\n";
    const ReadResult read = parse(file);
    ASSERT_EQ(read.stage, ReadResult::Stage::Complete);
    Catalogue c;
    c.setRowCount(1);
    for (int k = 0; k < kColumnCount; ++k)
        c.setCell(k, 1, read.rows[0][size_t(k)]);
    EXPECT_EQ(encodingFor(c), Encoding::Windows1251);
    EXPECT_TRUE(serialize(c).contains("\r\n" + cell + "\r\n"));
}

TEST(ListFormat, LineBreaksInsideCellsBecomeBlanks)
{
    Catalogue c = workedExample();
    c.setCell(Column::Comments, 1, "one\r\ntwo\nthree\rfour");
    const QByteArray bytes = serialize(c);
    EXPECT_EQ(bytes.count("\r\n"), 26);
    const ReadResult read = parse(bytes);
    EXPECT_EQ(read.rows[0][6], "one two three four");
    EXPECT_EQ(rowOf(read, 2), cellsOf(c, 2));
}

// The list file of a catalogue as the format describes it, one cell at a time through the
// plain encoders: CR LF, CR and LF become a blank each.
QByteArray referenceList(const Catalogue &c, Encoding encoding)
{
    const bool utf8 = encoding == Encoding::Utf8;
    QByteArray out = utf8 ? "\xEF\xBB\xBF" : "";
    out += "Songrove file..\r\n" + QByteArray::number(c.rowCount() + 1) + "\r\n10\r\n";
    for (int r = 1; r <= c.rowCount(); ++r) {
        for (const QString &cell : c.tableRow(r)) {
            QString line = cell;
            line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            line.replace(QLatin1Char('\r'), QLatin1Char(' '))
                .replace(QLatin1Char('\n'), QLatin1Char(' '));
            out += (utf8 ? line.toUtf8() : cp1251::encode(line)) + "\r\n";
        }
        out += "\r\n";
    }
    return out + "Russia\r\n";
}

// Empty when the two files agree, else where they first part (files of megabytes are not
// printed whole).
std::string firstDifference(const QByteArray &got, const QByteArray &want)
{
    if (got == want)
        return {};
    qsizetype at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at])
        ++at;
    return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size())
        + ", first difference at byte " + std::to_string(at) + ": "
        + got.mid(std::max<qsizetype>(at - 16, 0), 32).toHex(' ').toStdString() + " against "
        + want.mid(std::max<qsizetype>(at - 16, 0), 32).toHex(' ').toStdString();
}

// Every character the writer can meet, at every position of cells from 1 to 19 characters
// long, between neighbours of each kind (ASCII, Cyrillic, the character itself), comes out
// as the plain encoders give it: every Windows-1251 character (and CR LF) in a Windows-1251
// list, every BMP character (and a pair beyond it) in a UTF-8 one.
TEST(ListFormat, EveryCharacterWritesAsItsPlainEncoding)
{
    QStringList oneByte;
    for (int b = 0; b < 256; ++b)
        oneByte << QString(cp1251::charOf(static_cast<unsigned char>(b)));
    oneByte << QStringLiteral("\r\n");
    QStringList any;
    for (char32_t u = 1; u <= 0xFFFF; ++u)
        any << QString(QChar(char16_t(u)));
    any << QString::fromUcs4(U"\U0001F3A4") << QStringLiteral("\r\n");

    const auto catalogueOf = [](const QStringList &characters, int spread) {
        static const QString neighbours[] = {QStringLiteral("a"), QStringLiteral("Ж")};
        std::vector<QString> cells;
        for (int k = 0; k < characters.size(); ++k) {
            // Each character takes its turn at some position of some length, so that over
            // the characters every position of every length is met.
            const int length = 1 + k % 19;
            const int position = (k / 19) % length;
            const QString &around = k % 3 == 2 ? characters[k] : neighbours[k % 3];
            cells.push_back(around.repeated(position) + characters[k]
                            + around.repeated(length - position - 1));
        }
        for (int k = 0; k < spread; ++k)
            cells.push_back(characters[k % characters.size()].repeated(k % 23));
        Catalogue c;
        c.setRowCount(int(cells.size() + kColumnCount - 1) / kColumnCount);
        for (size_t i = 0; i < cells.size(); ++i)
            c.setCell(int(i % kColumnCount), int(i / kColumnCount) + 1, cells[i]);
        return c;
    };
    const Catalogue old = catalogueOf(oneByte, 19 * 19 * 3);
    ASSERT_EQ(encodingFor(old), Encoding::Windows1251);
    EXPECT_EQ(firstDifference(serialize(old), referenceList(old, Encoding::Windows1251)), "");
    const Catalogue wide = catalogueOf(any, 0);
    ASSERT_EQ(encodingFor(wide), Encoding::Utf8);
    EXPECT_EQ(firstDifference(serialize(wide), referenceList(wide, Encoding::Utf8)), "");

    // A CR, an LF or both at every place of cells up to 40 characters long, in either
    // encoding (a last cell in UTF-16 makes it UTF-8).
    for (const QString &letter : {QStringLiteral("Ж"), QStringLiteral("€")}) {
        Catalogue breaks;
        breaks.setRowCount(1);
        int cell = 0;
        for (int length = 1; length <= 40; ++length) {
            for (int at = 0; at < length; ++at) {
                for (const QString &brk :
                     {QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral("\r\n")}) {
                    const int row = cell / kColumnCount + 1;
                    breaks.setRowCount(row);
                    breaks.setCell(cell % kColumnCount, row,
                                   QString(at, u'a') + brk + QString(length - at - 1, u'b'));
                    ++cell;
                }
            }
        }
        breaks.setCell(Column::Time, breaks.rowCount(), letter);
        const Encoding encoding = encodingFor(breaks);
        EXPECT_EQ(encoding, cp1251::canEncode(letter) ? Encoding::Windows1251 : Encoding::Utf8);
        EXPECT_EQ(firstDifference(serialize(breaks), referenceList(breaks, encoding)), "");
    }
}

// A list longer than the pieces it is written in, with a row longer than a piece and the
// one character that makes it UTF-8 in its last cell.
TEST(ListFormat, ALongListWritesWholeInEitherEncoding)
{
    Catalogue c = fixtures::randomCollection(10000, false);
    c.setCell(Column::Comments, 100, QStringLiteral("Длинная строка ").repeated(80000));
    ASSERT_EQ(encodingFor(c), Encoding::Windows1251);
    EXPECT_EQ(firstDifference(serialize(c), referenceList(c, Encoding::Windows1251)), "");
    c.setCell(Column::Time, c.rowCount(), QStringLiteral("♫"));
    EXPECT_EQ(firstDifference(serialize(c), referenceList(c, Encoding::Utf8)), "");
}

struct TolerantCase {
    const char *what;
    QByteArray bytes;
    int dataRows;
    QStringList lastRow;
};

void PrintTo(const TolerantCase &c, std::ostream *os)
{
    *os << c.what;
}

class ListReading : public ::testing::TestWithParam<TolerantCase>
{
};

TEST_P(ListReading, ReadsWhatItCan)
{
    const TolerantCase &tc = GetParam();
    const ReadResult read = parse(tc.bytes);
    ASSERT_EQ(read.stage, ReadResult::Stage::Complete);
    ASSERT_EQ(read.dataRows, tc.dataRows);
    ASSERT_EQ(int(read.rows.size()), tc.dataRows);
    if (tc.dataRows > 0) {
        EXPECT_EQ(rowOf(read, tc.dataRows), tc.lastRow);
    }
}

const QStringList kSecondRow = {"V 2", "b.kar", "C:\\Songs\\", "",           "",
                                "",    "",      "4096",        "03.02.2004", "09:08:07"};

QByteArray lfOnly()
{
    QByteArray b = workedExampleBytes();
    return b.replace("\r\n", "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListReading,
    ::testing::Values(
        TolerantCase{"LF alone ends a line", lfOnly(), 2, kSecondRow},
        TolerantCase{"a lone CR is dropped",
                     QByteArray(workedExampleBytes()).replace("b.kar", "b\r.k\rar\r"), 2,
                     kSecondRow},
        TolerantCase{"no closing line", workedExampleBytes().chopped(8), 2, kSecondRow},
        TolerantCase{"more text after the closing line",
                     workedExampleBytes() + "Russia\r\nanything\r\n\xFF\xFE", 2, kSecondRow},
        TolerantCase{"ends in the middle of a row: missing lines are empty",
                     workedExampleBytes().left(workedExampleBytes().indexOf("4096")) + "40",
                     2,
                     {"V 2", "b.kar", "C:\\Songs\\", "", "", "", "", "40", "", ""}},
        TolerantCase{"declares more rows than it holds",
                     QByteArray(workedExampleBytes()).replace("\r\n3\r\n", "\r\n5\r\n"),
                     4,
                     {"", "", "", "", "", "", "", "", "", ""}},
        TolerantCase{"declares fewer rows: the rest is not read",
                     QByteArray(workedExampleBytes()).replace("\r\n3\r\n", "\r\n2\r\n"),
                     1,
                     {"1", "a.kar", "C:\\Songs\\", "Love", "Group", "Maker", "", "2048",
                      "01.02.2004", "10:11:12"}},
        TolerantCase{"row count 1: no data rows",
                     QByteArray(workedExampleBytes()).replace("\r\n3\r\n", "\r\n1\r\n"),
                     0,
                     {}},
        TolerantCase{"row count below 1: no data rows",
                     QByteArray(workedExampleBytes()).replace("\r\n3\r\n", "\r\n-7\r\n"),
                     0,
                     {}},
        TolerantCase{"nine columns: the tenth stays empty",
                     "Songrove file..\r\n3\r\n9\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n"
                     "\r\nV 2\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\n\r\nRussia\r\n",
                     2,
                     {"V 2", "b", "c", "d", "e", "f", "g", "h", "i", ""}},
        TolerantCase{"twelve columns: the last two are read and dropped",
                     "Songrove file..\n3\n12\n0\n1\n2\n3\n4\n5\n6\n7\n8\n9\nx\ny\n\n"
                     "V 2\nb\nc\nd\ne\nf\ng\nh\ni\nj\nx\ny\n\nRussia\n",
                     2,
                     {"V 2", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
        TolerantCase{"column count 0: every row is its empty line",
                     "Songrove file..\r\n3\r\n0\r\nx\r\ny\r\n",
                     2,
                     {"", "", "", "", "", "", "", "", "", ""}}));

// A UTF-8 list is read line by line; damaged byte sequences must come out as they do when
// the whole text is decoded at once and then split into lines.
TEST(ListFormat, DamagedUtf8ReadsAsTheWholeTextDecoded)
{
    const QList<QByteArray> cells = {
        "\xE2\x82",         // cut short before CR LF
        "ab\xE2\r\x82\xAC", // a CR inside a sequence
        "\x82\xAC\xFF",     // stray continuation bytes, a byte UTF-8 never uses
        "\xD0",             // cut short before a lone LF (next line)
        "\xEF\xBB\xBF"
        "a",            // a cell that begins with U+FEFF keeps it
        "\xF0\x9F\x98", // four-byte sequence cut short, last line without LF
    };
    QByteArray bytes = "\xEF\xBB\xBFSongrove file..\r\n2\r\n6\r\n";
    bytes += cells[0] + "\r\n" + cells[1] + "\r\n" + cells[2] + "\r\n" + cells[3] + "\n" + cells[4]
        + "\r\n" + cells[5];
    QStringList expected = QString::fromUtf8(bytes.mid(3)).split(QLatin1Char('\n')).mid(3);
    for (QString &line : expected)
        line.remove(QLatin1Char('\r'));

    const ReadResult read = parse(bytes);
    ASSERT_EQ(read.stage, ReadResult::Stage::Complete);
    ASSERT_EQ(read.dataRows, 1);
    EXPECT_EQ(rowOf(read, 1).mid(0, 6), expected);
    EXPECT_EQ(rowOf(read, 1)[4], QString(QChar(0xFEFF)) + "a");

    // A U+FEFF before the row count makes it no integer.
    const ReadResult count = parse("\xEF\xBB\xBFSongrove file..\r\n\xEF\xBB\xBF"
                                   "2\r\n10\r\n");
    EXPECT_EQ(count.stage, ReadResult::Stage::BadRowCount);
    EXPECT_EQ(count.offendingLine, QString(QChar(0xFEFF)) + "2");
}

// Every character reads as it does when the whole text is decoded at once: each BMP
// character (and one beyond it) in UTF-8, alone and after a letter, and every byte of
// Windows-1251, alone and with a CR inside the line.
TEST(ListFormat, EveryCharacterReadsAsTheWholeTextDecoded)
{
    struct Case {
        QByteArray head;
        QList<QByteArray> cells;
        QString (*decodeAll)(const QByteArray &);
    };
    Case utf8{"\xEF\xBB\xBFSongrove file..\r\n", {}, [](const QByteArray &b) {
                  return QString::fromUtf8(b.mid(3));
              }};
    for (char32_t u = 1; u <= 0xFFFF; ++u) {
        if (u == '\n' || QChar::isSurrogate(u))
            continue;
        const QByteArray encoded = QString::fromUcs4(&u, 1).toUtf8();
        utf8.cells << encoded << "a" + encoded + "b";
    }
    utf8.cells << "\xF0\x9F\x8E\xA4";
    Case windows1251{
        "Songrove file..\r\n", {}, [](const QByteArray &b) { return cp1251::decode(b); }};
    for (int code = 1; code < 256; ++code) {
        if (code == '\n')
            continue;
        windows1251.cells << QByteArray(1, char(code)) << "a\r" + QByteArray(1, char(code));
    }
    // Long lines: every byte at every place of a sixteen-byte block.
    QByteArray allBytes;
    for (int code = 1; code < 256; ++code) {
        if (code != '\n' && code != '\r')
            allBytes += char(code);
    }
    for (int shift = 0; shift < 16; ++shift)
        windows1251.cells << allBytes.mid(shift) + allBytes.left(shift);
    windows1251.cells << QByteArray(40, char(0xC0)) + QByteArray(24, char(0xFF))
            + QByteArray(17, 'z');
    for (const Case &tc : {utf8, windows1251}) {
        QByteArray bytes = tc.head + QByteArray::number(tc.cells.size() + 1) + "\r\n1\r\n";
        for (const QByteArray &cell : tc.cells)
            bytes += cell + "\r\n\r\n";
        QStringList lines = tc.decodeAll(bytes).split(QLatin1Char('\n'));
        for (QString &line : lines)
            line.remove(QLatin1Char('\r'));

        const ReadResult read = parse(bytes);
        ASSERT_EQ(read.stage, ReadResult::Stage::Complete);
        ASSERT_EQ(read.dataRows, tc.cells.size());
        for (int r = 1; r <= read.dataRows; ++r)
            ASSERT_EQ(read.rows[size_t(r - 1)][0], lines[1 + 2 * r])
                << tc.cells[r - 1].toHex().constData();
    }
}

// Cells read from one list share their memory; changing one leaves every other as it was.
TEST(ListFormat, ChangingAReadCellLeavesTheOthers)
{
    Catalogue c;
    c.setRowCount(2);
    c.setTableRow(1, {"1", "a.kar", "/k/", "Ночь", "Б", "В", "", "10", "01.01.2020", "10:00"});
    c.setTableRow(2, {"2", "b.kar", "/k/", "Day", "S", "A", "c", "20", "02.01.2020", "11:00"});
    for (const bool wide : {false, true}) {
        Catalogue read = c;
        if (wide)
            read.setCell(Column::Comments, 2, QStringLiteral("♪"));
        ReadResult result = parse(serialize(read));
        ASSERT_EQ(result.dataRows, 2);
        QString name = result.rows[0][1];
        const QString location = result.rows[0][2];
        QString song = result.rows[0][3];
        const QString singer = result.rows[0][4];
        result = {}; // only these cells are left holding the memory
        name.append(QStringLiteral("xyz"));
        song[0] = QLatin1Char('D');
        EXPECT_EQ(name, "a.karxyz");
        EXPECT_EQ(location, "/k/");
        EXPECT_EQ(song, "Dочь");
        EXPECT_EQ(singer, "Б");
    }
}

// Cells that repeat down a column are read into one shared text, not a copy per row.
TEST(ListFormat, RepeatedCellsShareOneText)
{
    Catalogue c;
    c.setRowCount(3000);
    qint64 nameBytes = 0;
    for (int r = 1; r <= 3000; ++r) {
        c.setCell(Column::Name, r, QStringLiteral("song %1.kar").arg(r));
        c.setCell(Column::Location, r, QStringLiteral("/karaoke/папка %1/").arg(r % 7));
        nameBytes += c.cell(Column::Name, r).size() + c.cell(Column::Number, r).size();
    }
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(serialize(c));
    file.close();
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    Catalogue read;
    ASSERT_EQ(readIntoTable(fd, read).stage, ReadResult::Stage::Complete);
    ASSERT_EQ(read.rowCount(), 3000);
    for (int r = 1; r <= 3000; ++r)
        ASSERT_EQ(cellsOf(read, r), cellsOf(c, r)) << r;
    // The names and numbers, and each of the seven folders about once: not 3000 folders.
    EXPECT_LT(read.textBytes(), nameBytes + 100 * 20);
}

TEST(ListFormat, RefusesWhatIsNoListFile)
{
    const QByteArray body = workedExampleBytes().mid(15);
    for (const QByteArray &first : {QByteArray("Songrove File.."), QByteArray("Songrove file."),
                                    QByteArray("Songrove file.. "), QByteArray(" Songrove file.."),
                                    QByteArray("\xEF\xBB\xBFSongrove file."), QByteArray()}) {
        EXPECT_EQ(parse(first + body).stage, ReadResult::Stage::BadIdentification) << first.data();
    }
    EXPECT_EQ(parse(QByteArray()).stage, ReadResult::Stage::BadIdentification);

    ReadResult read = parse("Songrove file..\r\nthree\r\n10\r\n");
    EXPECT_EQ(read.stage, ReadResult::Stage::BadRowCount);
    EXPECT_EQ(read.offendingLine, "three");
    read = parse("Songrove file..\r\n2147483648\r\n10\r\n");
    EXPECT_EQ(read.stage, ReadResult::Stage::BadRowCount);
    read = parse("Songrove file..\r\n");
    EXPECT_EQ(read.stage, ReadResult::Stage::BadRowCount);
    EXPECT_EQ(read.offendingLine, "");

    read = parse("Songrove file..\r\n4\r\n1 0\r\n");
    EXPECT_EQ(read.stage, ReadResult::Stage::BadColumnCount);
    EXPECT_EQ(read.offendingLine, "1 0");
    EXPECT_EQ(read.dataRows, 3);
}

TEST(ListFormat, AHugeDeclaredRowCountIsBoundedByTheRowsTheLinesHold)
{
    ReadResult read = parse("Songrove file..\r\n2147483647\r\n2147483647\r\n1\r\n2\r\n");
    ASSERT_EQ(read.stage, ReadResult::Stage::Complete);
    EXPECT_EQ(read.dataRows, 1 + kMaxMissingRows);
    EXPECT_EQ(read.rows[0][0], "1");
    EXPECT_EQ(read.rows[0][1], "2");

    // A megabyte of line feeds holds one row per eleven lines, not one per line.
    const QByteArray feeds(1 << 20, '\n');
    read = parse("Songrove file..\n2147483647\n10\n" + feeds);
    ASSERT_EQ(read.stage, ReadResult::Stage::Complete);
    EXPECT_EQ(read.dataRows, ((1 << 20) + 10) / 11 + kMaxMissingRows);

    // A real list with its count damaged keeps every row and gains few empty ones.
    QByteArray list = workedExampleBytes();
    list.replace("\r\n3\r\n", "\r\n2147483647\r\n");
    read = parse(list);
    EXPECT_LE(read.dataRows, 3 + kMaxMissingRows);
    EXPECT_EQ(rowOf(read, 2), kSecondRow);
}

// The plain form of the reader: the whole text decoded at once and split into lines, CRs
// dropped, then the rows taken from line 4 on, c lines and a closing one each; the rows
// declared beyond the last line are empty, at most kMaxMissingRows of them. Nothing when
// the three first lines are not a list's.
std::optional<std::vector<TableRow>> plainRead(const QByteArray &bytes)
{
    const bool utf8 = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArray text = utf8 ? bytes.mid(3) : bytes;
    QStringList lines = (utf8 ? QString::fromUtf8(text) : cp1251::decode(text)).split(u'\n');
    if (text.endsWith('\n') || text.isEmpty())
        lines.removeLast();
    for (QString &line : lines)
        line.remove(QLatin1Char('\r'));
    const auto line = [&](qsizetype i) { return i < lines.size() ? lines[i] : QString(); };
    const std::optional<qint32> declared = decimalInteger(line(1));
    const std::optional<qint32> columns = decimalInteger(line(2));
    if (line(0) != QLatin1String(kIdentification) || !declared || !columns)
        return std::nullopt;
    std::vector<TableRow> rows;
    qsizetype next = 3; // the first line of the next row
    int emptyRows = 0;  // rows declared beyond the last line
    for (qint64 r = 1; r < *declared; ++r) {
        if (next >= lines.size() && ++emptyRows > kMaxMissingRows)
            break;
        TableRow row;
        for (int c = 0; c < std::min(*columns, kColumnCount); ++c)
            row[size_t(c)] = line(next + c);
        rows.push_back(row);
        next += qint64(std::max(*columns, 0)) + 1;
    }
    return rows;
}

// The bytes as a file read pieceBytes at a time.
ReadResult readInPieces(const QByteArray &bytes, qsizetype pieceBytes, Catalogue &into,
                        const WorkProgress &progress = {})
{
    const int fd = memfd_create("list", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != ssize_t(bytes.size())
        || ::lseek(fd, 0, SEEK_SET) != 0)
        ADD_FAILURE() << "no file for the bytes";
    return readIntoTable(fd, into, pieceBytes, progress);
}

struct PlainCase {
    const char *what;
    QByteArray bytes;
    std::vector<qsizetype> pieces; // the piece sizes to read it in
};

void PrintTo(const PlainCase &c, std::ostream *os)
{
    *os << c.what;
}

class PlainReading : public ::testing::TestWithParam<PlainCase>
{
};

// What the reader reads, from bytes held whole and from a file read a piece at a time
// (lines cut anywhere, a line longer than a piece), is what the plain reader reads.
TEST_P(PlainReading, ReadsAsThePlainReader)
{
    const PlainCase &tc = GetParam();
    const std::optional<std::vector<TableRow>> plain = plainRead(tc.bytes);
    ASSERT_TRUE(plain.has_value());
    const ReadResult whole = parse(tc.bytes);
    ASSERT_EQ(whole.stage, ReadResult::Stage::Complete);
    ASSERT_EQ(whole.rows.size(), plain->size());
    for (size_t r = 0; r < plain->size(); ++r)
        ASSERT_EQ(whole.rows[r], (*plain)[r]) << "row " << r + 1;
    for (const qsizetype piece : tc.pieces) {
        Catalogue read;
        const ReadResult result = readInPieces(tc.bytes, piece, read);
        ASSERT_EQ(result.stage, ReadResult::Stage::Complete) << piece;
        ASSERT_EQ(read.rowCount(), int(plain->size())) << piece;
        for (int r = 1; r <= read.rowCount(); ++r)
            ASSERT_EQ(read.tableRow(r), (*plain)[size_t(r - 1)]) << "row " << r << " in " << piece;
    }
}

// A list past the reader's thresholds: more distinct names than a column's shared texts
// (which switches sharing off there) beside folders that repeat; a cell longer than a
// piece; with wideComments a character Windows-1251 lacks, which makes it UTF-8.
QByteArray longList(bool wideComments)
{
    Catalogue c = fixtures::randomCollection(9000, wideComments);
    c.setCell(Column::Comments, 4500, QStringLiteral("Длинная строка ").repeated(20000));
    return serialize(c);
}

QByteArray damagedUtf8()
{
    return QByteArray("\xEF\xBB\xBFSongrove file..\r\n3\r\n4\r\n\xE2\x82\r\nab\xE2\r\x82\xAC\r\n"
                      "\x82\xAC\xFF\r\n\xD0\n\r\n\xEF\xBB\xBF"
                      "a\r\n\xF0\x9F\x98\r\n\xEF\xBB\xBF\r\n\r\n\r\n\xF0\x9F\x98");
}

// Lines of 1 to 40 bytes with a CR at each place (or two, or at the end only), so that a
// CR falls at every place of a sixteen-byte block and next to an LF in the next one.
QByteArray crsEverywhere()
{
    QByteArray cells;
    int count = 0;
    for (int length = 1; length <= 40; ++length) {
        for (int at = 0; at <= length; ++at) {
            QByteArray cell(length, 'x');
            if (at < length)
                cell[at] = '\r';
            if (at + 3 < length)
                cell[at + 3] = '\r';
            const QByteArray end = at % 2 ? "\r\n" : "\n";
            cells += cell + end + end; // the cell and the line that closes its row
            ++count;
        }
    }
    return "Songrove file..\r\n" + QByteArray::number(count + 1) + "\r\n1\r\n" + cells;
}

const std::vector<qsizetype> kSmallPieces = {1, 2, 3, 7, 64};
const std::vector<qsizetype> kLargePieces = {4096, 65537, kReadPieceBytes};

INSTANTIATE_TEST_SUITE_P(
    Cases, PlainReading,
    ::testing::Values(
        PlainCase{"the worked example", workedExampleBytes(), kSmallPieces},
        PlainCase{"LF alone, a lone CR, no closing line",
                  QByteArray(workedExampleBytes())
                      .replace("\r\n", "\n")
                      .replace("b.kar", "b\r.kar")
                      .chopped(7),
                  kSmallPieces},
        PlainCase{"damaged UTF-8 at the ends of lines and pieces", damagedUtf8(), kSmallPieces},
        PlainCase{"CRs at every place of a block", crsEverywhere(), kSmallPieces},
        PlainCase{"a count far beyond the lines, twelve columns, cut in a row",
                  "Songrove file..\r\n2147483647\r\n12\r\n" + QByteArray(100, 'x') + "\r\n\r\ny",
                  kSmallPieces},
        PlainCase{"line feeds", "Songrove file..\n2147483647\n10\n" + QByteArray(200000, '\n'),
                  kLargePieces},
        PlainCase{"a long Windows-1251 list", longList(false), kLargePieces},
        PlainCase{"a long UTF-8 list", longList(true), kLargePieces}));

// The progress of a read counts the bytes of the file: never back, never past its size, and
// at its size at the end, whatever the piece (one larger than the file, too).
TEST(ListFormat, ReadProgressCountsTheFilesBytes)
{
    const QByteArray bytes = longList(false);
    for (const qsizetype piece : {qsizetype(4096), kReadPieceBytes, bytes.size() + 1}) {
        std::vector<std::pair<qint64, qint64>> seen;
        Catalogue read;
        const ReadResult result = readInPieces(
            bytes, piece, read, [&](qint64 done, qint64 total) { seen.emplace_back(done, total); });
        ASSERT_EQ(result.stage, ReadResult::Stage::Complete) << piece;
        ASSERT_FALSE(seen.empty()) << piece;
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].second, bytes.size()) << piece;
            EXPECT_LE(seen[i].first, bytes.size()) << piece;
            if (i > 0) {
                EXPECT_GE(seen[i].first, seen[i - 1].first) << piece;
            }
        }
        EXPECT_EQ(seen.back().first, bytes.size()) << piece;
        if (piece == 4096) {
            EXPECT_GT(seen.size(), size_t(100)) << "steps along the way";
        }
    }
}

} // namespace
