/*
 * Checks the RTF writer and reader from three sides. Models written and read back must come out
 * equal; hand-written RTF pins down what the reader makes of single features, damaged input and
 * deep nesting; and LibreOffice, where installed, must show the written files with the same text
 * and formatting. Loading is tested with plain text as well, which is told from RTF by its first
 * bytes and decoded by guessing the encoding. File tests go through a temporary folder and also
 * cover failed reads and writes.
 */
#include "core/textout/fixtures.h"
#include "core/textout/render.h"
#include "core/textout/rtf.h"
#include "support/office_suite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace songrove;
using namespace songrove::textout;

namespace {

// Every formatting the files carry, and characters that need escaping: RTF's own
// specials, a tab, Cyrillic, a character Windows-1251 lacks and one outside the BMP.
RichText richSample()
{
    RichText text;
    Paragraph &title = text.add(QStringLiteral("Karaoke files"), {10, true, false});
    title.alignment = Alignment::Center;
    Paragraph &row = text.add(QStringLiteral("1    C:\\Песни\\{x}.kar\tЁж €"), {10, false, false});
    row.hangingIndent = 14;
    // RTF counts font sizes in half points, so 11.5 can be stored exactly. The second run also
    // makes the formatting change within a paragraph.
    row.runs.push_back(Run{QStringLiteral(" ♪ \U0001F3B5 end"), {11.5, true, true}});
    Paragraph &heading = text.add(QString(), {8, false, true});
    heading.alignment = Alignment::Right;
    heading.firstIndent = 20;
    heading.hangingIndent = -2;
    heading.rightIndent = 20;
    // A reader takes one blank after a control word as its end, not as text. Leading blanks
    // therefore survive only if the writer puts a delimiter of its own before them.
    text.add(QStringLiteral("  two leading blanks"), {6, false, false}).alignment =
        Alignment::Justify;
    // The reader keeps an empty last paragraph only when a \par closes it, so this one is lost if
    // the writer leaves out the final \par.
    text.add(QString(), {10, false, false});
    return text;
}

QStringList texts(const RichText &text)
{
    QStringList out;
    for (const Paragraph &p : text.paragraphs)
        out << p.text();
    return out;
}

} // namespace

TEST(Rtf, WrittenDocumentReadsBackTheSame)
{
    const RichText sample = richSample();
    // Models are compared whole, so a difference in a run's format or in an indent fails this as
    // well as one in the text.
    EXPECT_EQ(readRtf(writeRtf(sample, QStringLiteral("MS Sans Serif"))), sample);

    const RenderContext context = songrove::textout::testing::fixedContext();
    const RichText view = renderExportView(songrove::textout::testing::twoRowCatalogue(), context);
    EXPECT_EQ(readRtf(writeRtf(view, QStringLiteral("MS Sans Serif"))), view);
}

TEST(Rtf, WriterEscapesAndDeclaresTheFont)
{
    RichText text;
    text.add(QStringLiteral("a\\b{c}Ж♪\t\uFFFD"), {10, false, false});
    const QByteArray rtf = writeRtf(text, QStringLiteral("MS Sans Serif"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fswiss\\fcharset204 MS Sans Serif;}}"));
    EXPECT_TRUE(rtf.contains(" a\\\\b\\{c\\}\\u1046\\'c6\\u9834?\\tab \\u-3?")) << rtf.constData();
    EXPECT_TRUE(rtf.endsWith("}\n"));
    for (const char c : rtf)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80); // plain ASCII throughout
}

TEST(Rtf, ReaderFeatures)
{
    const struct {
        const char *rtf;
        QStringList texts;
    } cases[] = {
        // Code page bytes: Windows-1251 by default, the declared one otherwise.
        {R"({\rtf1 \'c6\'e0r})", {"Жаr"}},
        {R"({\rtf1\ansi\ansicpg1252 caf\'e9})", {"café"}},
        // \uN with its fallback skipped, by \ucN characters, and negative numbers.
        {R"({\rtf1\uc1\u1046\'c6 x\uc0\u1046 y\uc2\u1046ab z\u-3?})", {"Ж xЖyЖ z\uFFFD"}},
        // Destinations and unknown ignorable groups leave no text.
        {R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red0;}{\*\generator Me;}{\*\unknown hidden}{\info{\title T}}shown})",
         {"shown"}},
        // Paragraphs, tabs, lines and the escaped specials.
        {R"({\rtf1 a\par b\tab c\line d\par\par \{\}\\\~e})",
         {"a", "b\tc\u2028d", "", "{}\\\u00a0e"}},
        // What follows the last \par is a paragraph only when it holds text.
        {R"({\rtf1 a\par})", {"a"}},
        {R"({\rtf1 a\par\par})", {"a", ""}},
        {R"({\rtf1\pard\qc})", {""}},
        // A pictures' hex data and \bin bytes are no text.
        {R"({\rtf1 a{\pict\wmetafile8 0123abcd}b{\*\objdata \bin3 }}}}c})", {"abc"}},
        // Damaged endings: unclosed groups, a lone backslash.
        {R"({\rtf1 {\b a)", {"a"}},
        {"{\\rtf1 x\\", {"x"}},
        {R"({\rtf1 a}ignored after the document)", {"a"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(texts(readRtf(QByteArray(c.rtf))), c.texts) << c.rtf;
}

TEST(Rtf, ReaderFormatting)
{
    // The raw strings join without a line break between them. The 12 is the size that text takes
    // when the RTF names none, and \plain goes back to it.
    const RichText text = readRtf(
        R"({\rtf1\pard\qc\fs28\b Title\b0\par)"
        R"(\pard\fi-280\li280\ri40 \plain\ul under\ulnone  plain{\b  bold}\par)"
        R"(\qr right\pard\par \qj\fs7 j})",
        12);
    ASSERT_EQ(text.paragraphs.size(), 4u);
    const Paragraph &title = text.paragraphs[0];
    EXPECT_EQ(title.alignment, Alignment::Center);
    // \fs28 is in half points: 28 / 2 = 14.
    EXPECT_EQ(title.format(), (CharFormat{14, true, false}));
    const Paragraph &second = text.paragraphs[1];
    EXPECT_EQ(second.alignment, Alignment::Left);
    // Indents come in twips, 20 to the point. \li280 with \fi-280 hangs the lines by 280 / 20 = 14
    // and starts the first at 280 - 280 = 0; \ri40 gives 2.
    EXPECT_EQ(second.hangingIndent, 14);
    EXPECT_EQ(second.firstIndent, 0);
    EXPECT_EQ(second.rightIndent, 2);
    ASSERT_EQ(second.runs.size(), 3u);
    EXPECT_EQ(second.runs[0], (textout::Run{"under", {12, false, true}}));
    EXPECT_EQ(second.runs[1], (textout::Run{" plain", {12, false, false}}));
    EXPECT_EQ(second.runs[2], (textout::Run{" bold", {12, true, false}}));
    // Paragraph properties count at the \par: the \pard after "right" resets them.
    EXPECT_EQ(text.paragraphs[2].text(), "right");
    EXPECT_EQ(text.paragraphs[2].alignment, Alignment::Left);
    // No \par follows the last paragraph; it counts because it holds text, and it takes the
    // alignment in force at the end.
    EXPECT_EQ(text.paragraphs[3].alignment, Alignment::Justify);
    EXPECT_EQ(text.paragraphs[3].format().size, 3.5);
}

TEST(Rtf, DeepNestingIsBounded)
{
    // The nesting is far deeper than a reader that recurses for each group could be sure to
    // survive. Every brace must still be counted: text after the document's closing brace is
    // ignored, so a miscount could end the document early and lose the "b". Whether "hidden" shows
    // is left open.
    QByteArray deep = "{\\rtf1 a";
    deep += QByteArray(100000, '{');
    deep += "hidden";
    deep += QByteArray(100000, '}');
    deep += "b}";
    const RichText text = readRtf(deep);
    ASSERT_EQ(text.paragraphs.size(), 1u);
    EXPECT_TRUE(text.paragraphs[0].text().startsWith('a'));
    EXPECT_TRUE(text.paragraphs[0].text().endsWith('b'));
}

TEST(Rtf, DetectsRtfAndDecodesPlainText)
{
    EXPECT_TRUE(looksLikeRtf("{\\rtf1 x}"));
    // A byte order mark, blanks and line ends may come before the signature, but other text may
    // not.
    EXPECT_TRUE(looksLikeRtf("\xEF\xBB\xBF \r\n{\\rtf1"));
    EXPECT_FALSE(looksLikeRtf("hello {\\rtf1"));

    // UTF-8 is tried before the code page: C6 E0 is no valid sequence, as a lead byte needs a
    // continuation byte after it, so that case falls to Windows-1251. A byte order mark decides
    // the encoding and is not part of the text.
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"plain", "plain"},
        {"\xD0\x96\xD0\xB0", "Жа"},               // UTF-8
        {"\xEF\xBB\xBF\xD0\x96", "Ж"},            // UTF-8 with a BOM
        {"\xC6\xE0 \x98", "Жа \u0098"},           // not UTF-8: Windows-1251, every byte kept
        {QByteArray("\xFF\xFE\x16\x04", 4), "Ж"}, // UTF-16 with a BOM
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodePlainText(c.bytes), c.text);

    // \r\n, \n and a lone \r each end a line, so \r\r leaves an empty one. Unlike the last \par in
    // RTF, a final line end opens one more empty paragraph.
    const RichText lines = plainTextToRich("a\r\nb\nc\r\rd\n", {9, false, false});
    EXPECT_EQ(texts(lines), (QStringList{"a", "b", "c", "", "d", ""}));
    EXPECT_EQ(lines.paragraphs[0].format(), (CharFormat{9, false, false}));
}

TEST(Rtf, FilesSaveAndLoad)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.txt")); // RTF whatever the extension
    const RichText sample = richSample();
    // Saving returns a failure or nothing, so false means that the file was written.
    ASSERT_FALSE(saveRtfFile(path, sample, QStringLiteral("MS Sans Serif")));
    auto loaded = loadTextFile(path, {10, false, false});
    ASSERT_TRUE(std::holds_alternative<RichText>(loaded));
    EXPECT_EQ(std::get<RichText>(loaded), sample);

    const QString plainPath = dir.filePath(QStringLiteral("plain.txt"));
    QFile plain(plainPath);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    // These bytes are not valid UTF-8, so loading has to take the plain text path and then the
    // Windows-1251 one.
    plain.write("\xCF\xF0\xE8\xE2\xE5\xF2\r\nline 2");
    plain.close();
    loaded = loadTextFile(plainPath, {10, false, false});
    ASSERT_TRUE(std::holds_alternative<RichText>(loaded));
    EXPECT_EQ(texts(std::get<RichText>(loaded)), (QStringList{"Привет", "line 2"}));
}

TEST(Rtf, FileFailuresKeepWhatWasThere)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none.txt"));
    auto loaded = loadTextFile(missing, {});
    ASSERT_TRUE(std::holds_alternative<Failure>(loaded));
    // Loading returns either the text or a Failure; the kind tells reading from writing, and the
    // message must name the file.
    EXPECT_EQ(std::get<Failure>(loaded).kind, Failure::Kind::Read);
    EXPECT_TRUE(std::get<Failure>(loaded).message.contains(missing));

    const auto failed = saveRtfFile(dir.filePath(QStringLiteral("no/such/folder/x.txt")),
                                    richSample(), QStringLiteral("MS Sans Serif"));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->kind, Failure::Kind::Write);
    EXPECT_FALSE(failed->message.isEmpty());

    // A folder in the place of the file: the save fails and the folder stays.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    // The inner folder keeps the blocked one from being empty, and its survival shows that the
    // failed save removed nothing.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
    EXPECT_TRUE(saveRtfFile(blocked, richSample(), QStringLiteral("MS Sans Serif")));
    EXPECT_TRUE(QDir(blocked + QStringLiteral("/inside")).exists());
}

namespace {

// Converts a file with LibreOffice headless; the converted file's bytes, or empty ones
// when LibreOffice wrote nothing.
QByteArray convertWithLibreOffice(const QTemporaryDir &dir, const QString &file,
                                  const QString &filter, const QString &ext)
{
    QString error;
    // Each output extension gets its own folder within the temporary one. An empty path means that
    // the conversion failed, with the reason in error.
    const QString out = songrove::testing::convertWithOfficeSuite(file, filter, ext,
                                                                  dir.filePath(ext), &error);
    QFile converted(out);
    if (out.isEmpty() || !converted.open(QIODevice::ReadOnly)) {
        // ADD_FAILURE marks the test as failed but lets it go on, so callers must cope with the
        // empty bytes.
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    return converted.readAll();
}

// One paragraph as LibreOffice's HTML export shows it.
struct HtmlParagraph {
    // Empty when the tag has no align attribute.
    QString align;
    double textIndent = 0; // points
    double leftMargin = 0;
    double rightMargin = 0;
    QString body;
};

// Reads one length out of a style attribute, at 72 points to the inch: "text-indent: -0.19in"
// gives -13.68. A property that is missing or in another unit gives 0.
double inchesToPoints(const QString &style, const QString &property)
{
    const QRegularExpression re(property + QStringLiteral(":\\s*(-?[0-9.]+)in"));
    const QRegularExpressionMatch m = re.match(style);
    return m.hasMatch() ? m.captured(1).toDouble() * 72 : 0;
}

std::vector<HtmlParagraph> htmlParagraphs(const QString &html)
{
    std::vector<HtmlParagraph> out;
    // Both attributes are optional but must come in this order, and a tag with any other attribute
    // is not matched. The body is taken lazily up to the nearest closing tag, and the dot matches
    // line breaks because a paragraph may run over several lines.
    static const QRegularExpression re(
        QStringLiteral("<p(?: align=\"(\\w+)\")?(?: style=\"([^\"]*)\")?>(.*?)</p>"),
        QRegularExpression::DotMatchesEverythingOption);
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString style = m.captured(2);
        // A group that took no part in the match is captured as an empty string, so a paragraph
        // without a style gets zero indents.
        out.push_back({m.captured(1), inchesToPoints(style, QStringLiteral("text-indent")),
                       inchesToPoints(style, QStringLiteral("margin-left")),
                       inchesToPoints(style, QStringLiteral("margin-right")), m.captured(3)});
    }
    return out;
}

} // namespace

// LibreOffice reads our files and shows the same text with the same formatting.
TEST(Rtf, LibreOfficeShowsTheSameTextAndFormatting)
{
    if (songrove::testing::officeSuiteProgram().isEmpty()) {
        // The test script installs LibreOffice: in CI its absence is a failure.
        if (qEnvironmentVariableIsSet("CI"))
            FAIL() << "LibreOffice (soffice) is not installed";
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }
    QTemporaryDir dir;
    const RenderContext context = songrove::textout::testing::fixedContext();
    RichText view = renderExportView(songrove::textout::testing::twoRowCatalogue(), context);

    // Without closing lines the view ends with its empty line, which stays a paragraph.
    ASSERT_TRUE(view.paragraphs.back().text().isEmpty());
    const QString plainPath = dir.filePath(QStringLiteral("plain.rtf"));
    ASSERT_FALSE(saveRtfFile(plainPath, view, QStringLiteral("MS Sans Serif")));
    const QString plainHtml = QString::fromUtf8(
        convertWithLibreOffice(dir, plainPath, QStringLiteral("html"), QStringLiteral("html")));
    // Only the count is compared: a dropped empty last line would make it one short.
    EXPECT_EQ(htmlParagraphs(plainHtml).size(), view.paragraphs.size()) << plainHtml.toStdString();

    view.add(QStringLiteral("{braces} \\ back ♪ € Ёё"), {10, true, true});
    // The print layout's heading: right-aligned, indented on both sides, underlined.
    const RichText print = renderPrintLayout(songrove::textout::testing::twoRowCatalogue(),
                                             context);
    view.paragraphs.push_back(print.paragraphs[1]);
    const QString rtfPath = dir.filePath(QStringLiteral("view.rtf"));
    ASSERT_FALSE(saveRtfFile(rtfPath, view, QStringLiteral("MS Sans Serif")));

    QString converted = QString::fromUtf8(convertWithLibreOffice(
        dir, rtfPath, QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("txt")));
    ASSERT_FALSE(converted.isEmpty()) << "LibreOffice wrote no text";
    // The byte order mark, the line end style and the closing line ends belong to the text file,
    // not to the document. Chopping them would hide a lost empty paragraph if the view ended with
    // one, so the view must end with text here.
    if (converted.startsWith(QChar::ByteOrderMark))
        converted.remove(0, 1);
    converted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (converted.endsWith('\n'))
        converted.chop(1);
    EXPECT_EQ(converted, view.plainText());

    const QString html = QString::fromUtf8(
        convertWithLibreOffice(dir, rtfPath, QStringLiteral("html"), QStringLiteral("html")));
    const std::vector<HtmlParagraph> shown = htmlParagraphs(html);
    ASSERT_EQ(shown.size(), view.paragraphs.size()) << html.toStdString();
    const auto alignOf = [](Alignment a) {
        // There is no default case, so a compiler can warn when an alignment is added. Left leaves
        // the switch for the final return, which covers every path.
        switch (a) {
        case Alignment::Center:
            return QStringLiteral("center");
        case Alignment::Right:
            return QStringLiteral("right");
        case Alignment::Justify:
            return QStringLiteral("justify");
        case Alignment::Left:
            break;
        }
        return QStringLiteral("left");
    };
    for (size_t i = 0; i < shown.size(); ++i) {
        const Paragraph &p = view.paragraphs[i];
        const HtmlParagraph &h = shown[i];
        SCOPED_TRACE("paragraph " + std::to_string(i) + ": " + h.body.toStdString());
        // A left-aligned paragraph may come without an align attribute; for the other alignments a
        // missing one is an error.
        if (!h.align.isEmpty() || p.alignment != Alignment::Left) {
            EXPECT_EQ(h.align, alignOf(p.alignment));
        }
        // Inches with two decimals: within a point.
        EXPECT_NEAR(h.textIndent, -p.hangingIndent, 1);
        // The model gives the first line's start and how much further in the rest begin, while CSS
        // gives the rest's margin and the first line's offset from it. A row of 0 and 14 has
        // margin 14 and offset -14; the heading of 20 and -2 has margin 18 and offset 2.
        EXPECT_NEAR(h.leftMargin, p.firstIndent + p.hangingIndent, 1);
        EXPECT_NEAR(h.rightMargin, p.rightIndent, 1);
        // An empty paragraph has no text to carry a font, so only its alignment and indents are
        // compared.
        if (p.text().isEmpty())
            continue;
        EXPECT_TRUE(h.body.contains(QStringLiteral("MS Sans Serif")));
        EXPECT_TRUE(h.body.contains(QStringLiteral("font-size: %1pt").arg(p.format().size)));
        // Compared both ways, so bold or underline that appears where the model has none fails
        // too.
        EXPECT_EQ(h.body.contains(QStringLiteral("<b>")), p.format().bold);
        EXPECT_EQ(h.body.contains(QStringLiteral("<u>")), p.format().underline);
    }
}
