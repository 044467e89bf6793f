/*
 * Writes real xlsx and docx files into temporary folders and judges what ends up on disk. Sheets
 * come from sample catalogues or are filled by hand; the results are read back through an office
 * suite's conversion, through readWorkbook, or as raw zip entries. Tests of failed replacements
 * put an older file at the target path first, provoke an error, then check the error kind, the
 * message and that the old bytes are still there. Two of these change a limit or the environment
 * of the whole process, so that change has to be undone before the results are checked.
 */
#include "core/office/docx_writer.h"
#include "core/office/excel_export.h"
#include "core/office/workbook_reader.h"
#include "core/office/xlsx_writer.h"
#include "office_test_support.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <sys/mount.h>

using namespace songrove;
using namespace songrove::testing;

namespace {

// The fixed time and the C locale make the sheet the same on each run; the date comes back as
// "02.Jan.2026" in the closing rows checked below. The sheet is dereferenced without a check, so
// pass only a catalogue that yields one.
Sheet defaultExport(const Catalogue &catalogue)
{
    ExcelExportInput in;
    in.widestLengths = {10, 20, 30, 10, 10, 10, 8, 8, 8};
    in.now = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    in.locale = QLocale::c();
    return *buildExportSheet(catalogue, in).sheet;
}

// Each replaced cell aims at one way of losing text: a comma and quotes for CSV, leading zeros and
// a date that a spreadsheet would turn into numbers, XML markup, an empty cell, and a tab, an
// escape look-alike and a control character together.
Catalogue catalogueWithTrickyTexts()
{
    Catalogue catalogue = sampleCatalogue(3);
    catalogue.setCell(Column::SongName, 1, QStringLiteral("Калинка, \"народная\""));
    catalogue.setCell(Column::Size, 1, QStringLiteral("0012"));
    catalogue.setCell(Column::Date, 1, QStringLiteral("01.02.2003"));
    catalogue.setCell(Column::Comments, 2, QStringLiteral("a < b & c > d"));
    catalogue.setCell(Column::Singer, 3, QString());
    catalogue.setCell(Column::MadeBy, 3, QStringLiteral("tab\there _x0041_x0042_ \x01"));
    return catalogue;
}

} // namespace

TEST(XlsxWriter, OfficeSuiteReadsTheValuesAsTexts)
{
    QTemporaryDir dir;
    const Catalogue catalogue = catalogueWithTrickyTexts();
    const QString path = dir.filePath(QStringLiteral("export.xlsx"));
    const OfficeResult result = writeXlsx(defaultExport(catalogue), path);
    ASSERT_TRUE(result.ok()) << result.message.toStdString();

    QString error;
    // The song name holds both the separator and the quote character, so its field survives only
    // if the CSV is quoted on the way out and readCsv undoes the quoting.
    const QString csv = convertWithOffice(
        path, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), QStringLiteral("csv"),
        dir.path(), &error);
    ASSERT_FALSE(csv.isEmpty()) << error.toStdString();
    const std::vector<QStringList> rows = readCsv(readBytes(csv));
    // Catalogue rows 0 to 3, one empty row and two closing rows make 4 + 1 + 2 = 7. This has to be
    // an ASSERT, since the indexes up to 6 below are not checked again.
    ASSERT_EQ(rows.size(), 7u);
    for (int r = 0; r <= 3; ++r) {
        QStringList expected;
        for (int c = 0; c < kColumnCount; ++c)
            expected << catalogue.cell(c, r);
        // Rows are compared without their trailing empty fields, so the expected row has to lose
        // them too; empty cells between filled ones stay and keep the later columns in place.
        while (!expected.isEmpty() && expected.last().isEmpty())
            expected.removeLast();
        EXPECT_EQ(rows[static_cast<std::size_t>(r)], expected) << r;
    }
    EXPECT_EQ(rows[4], QStringList());
    EXPECT_EQ(rows[5], (QStringList{QString(), QStringLiteral("Additional information:")}));
    EXPECT_EQ(
        rows[6],
        (QStringList{QString(), QStringLiteral("02.Jan.2026"), QStringLiteral("Made in Earth")}));

    // Texts are stored as strings, never as numbers.
    const auto sheetXml = zipEntry(path, "xl/worksheets/sheet1.xml");
    // The optional must hold a value before the counts below dereference it.
    ASSERT_TRUE(sheetXml);
    const qsizetype texts = sheetXml->count("<is><t>");
    EXPECT_GT(texts, 40);
    // A number or a shared string would sit in a <v> element. With none present and as many
    // inlineStr cells as <is><t> pairs, each text is held by its own cell.
    EXPECT_EQ(sheetXml->count("<v>"), 0);
    EXPECT_EQ(sheetXml->count("t=\"inlineStr\""), texts);
    // Each underscore that starts an "_xHHHH_" is itself written as "_x005F_". In "_x0041_x0042_"
    // the middle underscore ends one sequence and starts the next, so it needs this too; a reader
    // would otherwise decode part of the text as a letter.
    EXPECT_TRUE(sheetXml->contains("_x005F_x0041_x005F_x0042_ _x0001_")) << sheetXml->toStdString();
}

// Excel's limit of 32767 characters holds for the cell's text, however much longer its
// protected form ("_x005F_" before each "_xHHHH_" of the text) is.
TEST(XlsxWriter, CellLimitHoldsForTheTextNotItsWrittenForm)
{
    QString escapes;
    // 4681 sequences of 7 characters make exactly 32767, so the filler after the loop adds
    // nothing. Written out, each sequence grows from 7 to 13 characters, 60853 in all, far over
    // the limit if the written form were counted.
    while (escapes.size() + 7 <= 32767)
        escapes += QStringLiteral("_x0041_");
    escapes += QString(32767 - escapes.size(), u'z');
    QString mixed = QStringLiteral("a < b & c > d \x01 tab\there ") + escapes;
    // The prefix takes 25 characters, which leaves 32742 for the sequences: 4677 whole ones and a
    // cut "_x0" at the end, which must come back unchanged as well.
    mixed.truncate(32767);
    const struct {
        const char *name;
        QString text;
        bool fits;
    } cases[] = {
        {"escape sequences only", escapes, true},
        {"with XML and control characters", mixed, true},
        {"one character too many", escapes + u'z', false},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Guards the test data itself: the cases prove something only if they lie exactly at the
        // limit and one above it.
        ASSERT_EQ(c.text.size(), c.fits ? 32767 : 32768);
        Sheet sheet;
        sheet.setName(kExportSheetName);
        // The cells before and after the long one show that it does not disturb its neighbours.
        // Row 2, column 2 is the "B2" that the error message has to name.
        sheet.setValue(1, 1, QStringLiteral("before"));
        sheet.setValue(2, 2, c.text);
        sheet.setValue(2, 3, c.text.left(10));
        const QString path = dir.filePath(QStringLiteral("long.xlsx"));
        const OfficeResult written = writeXlsx(sheet, path);
        if (!c.fits) {
            EXPECT_EQ(written.kind, OfficeErrorKind::TooLarge);
            EXPECT_EQ(written.message, officemsg::cellTooLong(QStringLiteral("B2")));
            continue;
        }
        ASSERT_TRUE(written.ok()) << written.message.toStdString();
        const SheetResult back = readWorkbook(path);
        ASSERT_TRUE(back.ok()) << back.error->message.toStdString();
        EXPECT_EQ(back.values.value(1, 1).text, QStringLiteral("before"));
        // EXPECT_TRUE on the comparison keeps a failure from printing two texts of 32767
        // characters each.
        EXPECT_TRUE(back.values.value(2, 2).text == c.text);
        EXPECT_EQ(back.values.value(2, 3).text, c.text.left(10));
    }
}

// Two exports of the same layout with 4 and 300 songs must hold equally many cell formats. A
// writer that added a format for each cell or row would fail both the equality and the upper
// bound.
TEST(XlsxWriter, EqualFormatsShareOneStyleAndCarryTheirLooks)
{
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small.xlsx"));
    const QString large = dir.filePath(QStringLiteral("large.xlsx"));
    ASSERT_TRUE(writeXlsx(defaultExport(sampleCatalogue(4)), small).ok());
    ASSERT_TRUE(writeXlsx(defaultExport(sampleCatalogue(300)), large).ok());
    const auto smallStyles = zipEntry(small, "xl/styles.xml");
    const auto largeStyles = zipEntry(large, "xl/styles.xml");
    ASSERT_TRUE(smallStyles && largeStyles);
    const int formats = countChildren(*largeStyles, "cellXfs", "xf");
    EXPECT_GT(formats, 10);
    EXPECT_LT(formats, 80);
    EXPECT_EQ(formats, countChildren(*smallStyles, "cellXfs", "xf"));

    const QByteArray &styles = *largeStyles;
    // The file stores colours as ARGB, so each RGB value of the sheet appears with FF for full
    // opacity in front.
    for (const char *rgb : {"FFFFFF00", "FF00FFFF", "FFCCCCFF", "FF00FF00", "FFFFFFCC", "FFFF8080",
                            "FFCCFFFF", "FFC0C0C0"})
        EXPECT_TRUE(styles.contains(QByteArray("rgb=\"") + rgb + "\"")) << rgb;
    EXPECT_TRUE(styles.contains("<left style=\"medium\">"));
    EXPECT_TRUE(styles.contains("<bottom style=\"thin\">"));
    EXPECT_TRUE(styles.contains("<b/>"));
    EXPECT_TRUE(styles.contains("<i/>"));
    EXPECT_TRUE(styles.contains("horizontal=\"center\""));

    const auto sheetXml = zipEntry(large, "xl/worksheets/sheet1.xml");
    ASSERT_TRUE(sheetXml);
    EXPECT_TRUE(sheetXml->contains("<sheetView")); // a real worksheet
    // A width of 9 characters at 7 pixels plus 5 pixels of padding is 68 / 7 = 9.714, and cut down
    // to 1/256 steps it is 9.7109375. The second pattern accepts other roundings of the same
    // width.
    EXPECT_TRUE(sheetXml->contains("width=\"9.7109375\"") || sheetXml->contains("width=\"9.7"));
    const auto workbookXml = zipEntry(large, "xl/workbook.xml");
    ASSERT_TRUE(workbookXml);
    EXPECT_TRUE(workbookXml->contains("name=\"List of Karaoke files\""));
}

// Covers two errors, a text that is too long and a folder that does not exist, and then a success
// on the same path, which shows that the failed attempt left nothing behind that blocks the next
// one.
TEST(XlsxWriter, FailureLeavesTheOldFileAndNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.xlsx"));
    writeBytes(path, "old content");

    Sheet tooLong;
    // Row 3, column 2 is the cell "B3" that the message must name; 40000 characters are well over
    // the limit of 32767.
    tooLong.setValue(3, 2, QString(40000, QLatin1Char('x')));
    const OfficeResult longText = writeXlsx(tooLong, path);
    EXPECT_EQ(longText.kind, OfficeErrorKind::TooLarge);
    EXPECT_TRUE(longText.message.contains(QStringLiteral("B3"))) << longText.message.toStdString();
    EXPECT_EQ(readBytes(path), QByteArray("old content"));
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be
    // noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("kept.xlsx")});

    const QString missing = dir.filePath(QStringLiteral("no such folder/out.xlsx"));
    // The writer does not create folders: a missing one is an error that names the full target
    // path.
    const OfficeResult noFolder = writeXlsx(Sheet(), missing);
    EXPECT_EQ(noFolder.kind, OfficeErrorKind::CannotWrite);
    EXPECT_TRUE(noFolder.message.contains(missing)) << noFolder.message.toStdString();

    // Replacing works, and the new file is readable by others as any new file.
    Sheet fine;
    fine.setValue(1, 1, QStringLiteral("new"));
    ASSERT_TRUE(writeXlsx(fine, path).ok());
    // An xlsx file is a zip archive, and those start with "PK"; this tells the new file from the
    // old plain text.
    EXPECT_TRUE(readBytes(path).startsWith("PK"));
    EXPECT_TRUE(QFile::permissions(path) & QFileDevice::ReadOwner);
}

// Both exports go to the same folder with the same settings, so they want the same file name. The
// second has to move on to " (2)" instead of replacing the first.
TEST(XlsxWriter, NewWorkbooksNeverReplaceAFile)
{
    QTemporaryDir dir;
    ExcelExportInput in;
    in.now = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    const NewWorkbook first = exportToNewWorkbook(sampleCatalogue(2), in, dir.path());
    const NewWorkbook second = exportToNewWorkbook(sampleCatalogue(3), in, dir.path());
    ASSERT_TRUE(first.result.ok() && second.result.ok()) << second.result.message.toStdString();
    EXPECT_EQ(first.path, dir.filePath(QStringLiteral("List of Karaoke files.xlsx")));
    EXPECT_EQ(second.path, dir.filePath(QStringLiteral("List of Karaoke files (2).xlsx")));
    // The catalogues differ in size, so equal bytes would mean that one export had ended up in
    // both files.
    EXPECT_NE(readBytes(first.path), readBytes(second.path));

    // Nothing to export counts as success, not as an error. Callers recognise it by the empty
    // path, and the folder still holds just the two earlier files.
    const NewWorkbook nothing = exportToNewWorkbook(Catalogue(), in, dir.path());
    EXPECT_TRUE(nothing.result.ok());
    EXPECT_TRUE(nothing.path.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// documentLines decides where paragraphs end and documentXml turns them into markup. "\r\n", "\n"
// and a single "\r" each end one paragraph, and an empty line stays as an empty paragraph.
TEST(DocxWriter, ParagraphsEscapedAndPreserved)
{
    const QString text = QStringLiteral(
        "Title  line\r\n  indented <b> & \"q\"\n\nПесня\tдва\rlast\x01");
    EXPECT_EQ(documentLines(text),
              (QStringList{QStringLiteral("Title  line"), QStringLiteral("  indented <b> & \"q\""),
                           QString(), QStringLiteral("Песня\tдва"), QStringLiteral("last\x01")}));
    const QByteArray xml = documentXml(text);
    // Without xml:space="preserve" a word processor may drop the leading spaces of the indented
    // line.
    EXPECT_TRUE(xml.contains("<w:t xml:space=\"preserve\">  indented &lt;b&gt; &amp; \"q\"</w:t>"));
    EXPECT_TRUE(xml.contains("<w:p/>"));
    EXPECT_TRUE(xml.contains(
        QStringLiteral("Песня</w:t><w:tab/><w:t xml:space=\"preserve\">два").toUtf8()));
    // documentLines still holds the control character, so it is documentXml that has to keep it
    // out: XML 1.0 does not allow it even in escaped form.
    EXPECT_FALSE(xml.contains('\x01'));
    // A line end at the very end of the text opens one more, empty paragraph.
    EXPECT_EQ(documentLines(QStringLiteral("a\n")), (QStringList{QStringLiteral("a"), QString()}));

    // Every character a text may hold leaves well-formed XML; line and page breaks stay.
    QString every;
    // Covers the control characters below 0x20 as well as the quotes, "&", "<" and ">" that lie
    // below 0x40.
    for (char16_t u = 0; u < 0x40; ++u)
        every += QChar(u);
    // The next character is a surrogate pair, so two high surrogates stand side by side. Only the
    // first is alone; the pair after it must survive, as the last check shows.
    every += QChar(0xD800); // a lone surrogate
    every += QStringLiteral("\U0001F3A4\uFFFE end");
    const QByteArray all = documentXml(every);
    QXmlStreamReader reader(all);
    // The reader is also at its end after an error, so the loop stops on bad XML and the error has
    // to be asked for afterwards.
    while (!reader.atEnd())
        reader.readNext();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_TRUE(all.contains("<w:br/>"));
    EXPECT_TRUE(all.contains("<w:br w:type=\"page\"/>"));
    EXPECT_TRUE(all.contains(QStringLiteral("\U0001F3A4").toUtf8()));
}

TEST(DocxWriter, OfficeSuiteReadsTheParagraphs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.docx"));
    writeBytes(path, "an older document");
    const QStringList lines = {QStringLiteral("List of karaoke files"),
                               QStringLiteral("1  Калинка.kar  <Folk> & more"), QString(),
                               QStringLiteral("  Made in Earth")};
    const OfficeResult result = writeDocx(lines.join(QLatin1Char('\n')), path);
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    // The list is compared in order, so the content types must come first, and no further parts
    // may be present.
    EXPECT_EQ(zipEntryNames(path),
              (QStringList{QStringLiteral("[Content_Types].xml"), QStringLiteral("_rels/.rels"),
                           QStringLiteral("word/document.xml")}));

    QString error;
    const QString txt = convertWithOffice(path, QStringLiteral("txt:Text (encoded):UTF8"),
                                          QStringLiteral("txt"), dir.path(), &error);
    ASSERT_FALSE(txt.isEmpty()) << error.toStdString();
    QString read = QString::fromUtf8(readBytes(txt));
    // The converter may put a byte order mark in front; left there, it would make the first line
    // differ.
    if (read.startsWith(QChar(0xFEFF)))
        read.remove(0, 1);
    QStringList readLines = read.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    // Drops the empty pieces that come from line ends at the end of the file. The sent text ends
    // in a filled line, so nothing of it is lost, and its empty third line is not touched.
    while (!readLines.isEmpty() && readLines.last().isEmpty())
        readLines.removeLast();
    QStringList expected = lines;
    EXPECT_EQ(readLines, expected);

    const OfficeResult noFolder = writeDocx(QStringLiteral("x"),
                                            dir.filePath(QStringLiteral("missing/x.docx")));
    EXPECT_EQ(noFolder.kind, OfficeErrorKind::CannotWrite);
    EXPECT_FALSE(noFolder.message.isEmpty());
}

TEST(OfficeWriters, FailedWriteIsReportedAndLeavesTheOldFile)
{
    // Files of this process may not grow beyond a few kilobytes while the writers run, as
    // on a full disk.
    QTemporaryDir dir;
    const Sheet sheet = defaultExport(sampleCatalogue(2000));
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("%1 line of a long document %2\n").arg(i).arg(i * 7919 % 10007);

    const QString xlsx = dir.filePath(QStringLiteral("kept.xlsx"));
    const QString docx = dir.filePath(QStringLiteral("kept.docx"));
    writeBytes(xlsx, "an older workbook");
    writeBytes(docx, "an older document");
    OfficeResult workbook, document;
    {
        // The limit applies only inside this block. The results are just collected here and
        // checked after it, so that neither the test's own output nor the later writes run into
        // the limit.
        FileSizeLimit limit(4096);
        workbook = writeXlsx(sheet, xlsx);
        document = writeDocx(text, docx);
    }
    for (const auto &[result, path, old] :
         {std::tuple{workbook, xlsx, QByteArray("an older workbook")},
          std::tuple{document, docx, QByteArray("an older document")}}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(result.kind, OfficeErrorKind::CannotWrite);
        EXPECT_TRUE(result.message.contains(path)) << result.message.toStdString();
        EXPECT_EQ(readBytes(path), old);
    }
    // The default order of the listing is by name, so the docx comes first. Hidden files are
    // included to catch leftovers of the interrupted writes.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("kept.docx"), QStringLiteral("kept.xlsx")}));

    // Without the limit both replace their old files.
    ASSERT_TRUE(writeXlsx(sheet, xlsx).ok());
    // The same sheet and text now succeed, which shows that the limit caused the failures above.
    ASSERT_TRUE(writeDocx(text, docx).ok());
    EXPECT_TRUE(readBytes(xlsx).startsWith("PK"));
    EXPECT_TRUE(readBytes(docx).startsWith("PK"));
}

// The workbook library keeps every part in temporary files of its own and never checks
// their writes: with the temporary folder full, a good workbook was replaced by a corrupt
// one and the export reported success.
TEST(XlsxWriter, AFullTemporaryFolderFailsTheExportAndKeepsTheOldWorkbook)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.xlsx"));
    const Sheet sheet = defaultExport(sampleCatalogue(2000));
    // The good workbook is written while the normal temporary folder is still in use, and its
    // bytes are the reference for the check at the end.
    ASSERT_TRUE(writeXlsx(sheet, path).ok());
    const QByteArray good = readBytes(path);

    const QString small = dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkdir(small));
    // Mounting needs rights that many test machines do not give, so a failure here skips the test.
    // The 64 kB have to be too small for the parts of 2000 songs.
    if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    // A null value means that the variable was not set, which differs from set but empty; the
    // restoring below needs the difference.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(small));
    // From the change of TMPDIR to the unmounting no ASSERT may be added: it would leave the test
    // early, with the variable still pointing at the small folder and the mount still in place.
    const OfficeResult result = writeXlsx(sheet, path);
    if (oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
    ::umount2(QFile::encodeName(small).constData(), MNT_DETACH);

    EXPECT_EQ(result.kind, OfficeErrorKind::CannotWrite);
    // This is the system's own text for a full device, so the real cause has to travel from the
    // failed write into the message.
    EXPECT_TRUE(result.message.contains(QStringLiteral("No space left on device")))
        << result.message.toStdString();
    EXPECT_EQ(readBytes(path), good);
    EXPECT_TRUE(readWorkbook(path).ok());
}
