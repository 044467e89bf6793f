/*
 * Checks how a catalogue becomes formatted paragraphs in the export view, the save layout and the
 * print layout. The layout tests use a context with a fixed character width, locale and time, so
 * texts and indents can be compared exactly. They compare the paragraph texts as one list and then
 * look at formats, alignments and indents. The remaining tests take the helpers one by one: point
 * sizes, trimming, the dialog's lines and the mode that each activation reads and may change.
 */
#include "core/textout/fixtures.h"
#include "core/textout/messages.h"
#include "core/textout/render.h"

#include <gtest/gtest.h>

using namespace songrove;
using namespace songrove::textout;
using songrove::textout::testing::fixedContext;
using songrove::textout::testing::twoRowCatalogue;

namespace {

QStringList texts(const RichText &text)
{
    QStringList out;
    for (const Paragraph &p : text.paragraphs)
        out << p.text();
    return out;
}

const CharFormat kPlain{10, false, false};

} // namespace

TEST(Render, ExportViewOfTwoRows)
{
    const RichText text = renderExportView(twoRowCatalogue(), fixedContext());
    // Folder and file name join without a blank, and each further cell is trimmed and followed by
    // one. An empty cell still gets its blank, hence the two between "Singer" and "comment".
    EXPECT_EQ(
        texts(text),
        (QStringList{"Karaoke files",
                     "1    C:\\Songs\\a.kar Song Singer  comment 1234 01.02.2003 12:00:00 ",
                     "2    C:\\Песни\\б.kar Калинка Хор Made by  99 03.04.2005 01:02:03 ", ""}));
    ASSERT_EQ(text.paragraphs.size(), 4u);
    const Paragraph &title = text.paragraphs[0];
    EXPECT_EQ(title.alignment, Alignment::Center);
    EXPECT_EQ(title.format(), (CharFormat{10, true, false}));
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(text.paragraphs[i].alignment, Alignment::Left);
        EXPECT_EQ(text.paragraphs[i].format(), kPlain);
        EXPECT_EQ(text.paragraphs[i].firstIndent, 0);
    }
    // One digit, six pixels, plus eight.
    EXPECT_EQ(text.paragraphs[1].hangingIndent, 14);
    EXPECT_EQ(text.paragraphs[3].hangingIndent, 0);
}

TEST(Render, HangingIndentFollowsTheRowNumberWidth)
{
    Catalogue c;
    c.setRowCount(12);
    const RichText text = renderExportView(c, fixedContext());
    // The title is paragraph 0, so row n is paragraph n. Row 10 has two digits: 2 * 6 + 8 = 20.
    EXPECT_EQ(text.paragraphs[9].hangingIndent, 14);  // row 9
    EXPECT_EQ(text.paragraphs[10].hangingIndent, 20); // row 10
    // An empty row keeps its separators: four blanks after the number and one after each of eight
    // cells, the folder and name counting as one.
    EXPECT_EQ(text.paragraphs[10].text(), "10" + QString(12, QLatin1Char(' ')));
}

TEST(Render, SaveLayoutHasNoTitleAndNoFileNames)
{
    const RichText text = renderSaveLayout(twoRowCatalogue(), fixedContext());
    // Here "  Song  " keeps its own blanks and a tab parts it from the singer, while the other
    // cells are trimmed as in the export view.
    EXPECT_EQ(texts(text),
              (QStringList{"1    C:\\Songs\\  Song  \tSinger  comment 1234 01.02.2003 12:00:00 ",
                           "2    C:\\Песни\\Калинка\tХор Made by  99 03.04.2005 01:02:03 ", ""}));
    EXPECT_EQ(text.paragraphs[0].hangingIndent, 14);
    EXPECT_EQ(text.paragraphs[0].format(), kPlain);
}

TEST(Render, ClosingLinesInARussianLocale)
{
    RenderContext context = fixedContext();
    context.options = {true, true, QStringLiteral("Made in Earth")};
    const Catalogue c = twoRowCatalogue();
    for (const RichText &text : {renderExportView(c, context), renderSaveLayout(c, context)}) {
        const QStringList lines = texts(text);
        ASSERT_GE(lines.size(), 3);
        // The month's short name comes from the locale, but dots part the time whatever the
        // locale. The chosen text starts with a blank.
        EXPECT_EQ(lines.mid(lines.size() - 3),
                  (QStringList{"", "23.дек.2004  14.05.09", " Made in Earth"}));
        EXPECT_EQ(text.paragraphs.back().format(), kPlain);
    }
    context.options = {false, true, QStringLiteral("Hello!")};
    // The title and two rows are skipped. The empty line before the closing lines stays when only
    // one of them is asked for.
    EXPECT_EQ(texts(renderExportView(c, context)).mid(3), (QStringList{"", " Hello!"}));
    context.options = {true, false, QStringLiteral("Hello!")};
    context.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    context.now = QDateTime(QDate(2026, 5, 1), QTime(3, 4, 5));
    EXPECT_EQ(texts(renderExportView(c, context)).mid(3),
              (QStringList{"", "01.May.2026  03.04.05"}));
}

TEST(Render, PrintLayout)
{
    RenderContext context = fixedContext();
    context.options = {true, true, QStringLiteral("Made in Earth")};
    const RichText text = renderPrintLayout(twoRowCatalogue(), context);
    // Unlike the other layouts, the number takes a dot and three blanks, the date is all digits,
    // and the chosen text has no blank before it.
    EXPECT_EQ(texts(text),
              (QStringList{"", "The list of files from 23.12.2004  14.05.09", "",
                           "1.   C:\\Songs\\a.kar Song Singer  comment 1234 01.02.2003 12:00:00 ",
                           "2.   C:\\Песни\\б.kar Калинка Хор Made by  99 03.04.2005 01:02:03 ", "",
                           "Made in Earth"}));
    const std::vector<CharFormat> formats = {
        {8, false, true},   {6, false, false},  {6, false, false}, {11, false, false},
        {11, false, false}, {11, false, false}, {8, false, true}};
    for (size_t i = 0; i < formats.size(); ++i)
        EXPECT_EQ(text.paragraphs[i].format(), formats[i]) << "paragraph " << i;
    for (size_t i = 0; i < 3; ++i) {
        const Paragraph &p = text.paragraphs[i];
        EXPECT_EQ(p.alignment, Alignment::Right);
        EXPECT_EQ(p.firstIndent, 20);
        EXPECT_EQ(p.hangingIndent, -2);
        EXPECT_EQ(p.rightIndent, 20);
    }
    // The rows are left-aligned with their own hanging indent; the heading's first-line and
    // right indents go on to the end.
    for (size_t i = 3; i < text.paragraphs.size(); ++i) {
        const Paragraph &p = text.paragraphs[i];
        EXPECT_EQ(p.alignment, Alignment::Left) << "paragraph " << i;
        EXPECT_EQ(p.firstIndent, 20) << "paragraph " << i;
        EXPECT_EQ(p.rightIndent, 20) << "paragraph " << i;
    }
    // One digit again, 6 + 8: the dot after the number is not measured, or this would be 20.
    EXPECT_EQ(text.paragraphs[3].hangingIndent, 14);
    EXPECT_EQ(text.paragraphs[4].hangingIndent, 14);

    context.options.addNext = false;
    EXPECT_EQ(renderPrintLayout(twoRowCatalogue(), context).paragraphs.size(), 6u);
}

TEST(Render, PixelHeightsBecomePoints)
{
    // A point is 1/72 inch, so points are pixels * 72 / dpi, rounded with halves going up: 14 at
    // 96 dpi is 10.5 and gives 11, 11 is 8.25 and gives 8.
    const struct {
        int pixels, dpi, points;
    } cases[] = {
        {13, 96, 10}, {11, 96, 8},  {8, 96, 6},    {14, 96, 11},
        {10, 96, 8},  {13, 120, 8}, {20, 144, 10},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pixelsToPoints(c.pixels, c.dpi), c.points) << c.pixels << " px at " << c.dpi;
}

TEST(Render, TrimmedRemovesBlanksAndControlsAtBothEnds)
{
    const struct {
        QString in, out;
    } cases[] = {
        {"  a b  ", "a b"}, {"\x01\tab\x1f\r\n", "ab"},         {"", ""},
        {" \t ", ""},       {"\u00a0x\u00a0", "\u00a0x\u00a0"}, // only codes up to the blank
    };
    for (const auto &c : cases)
        EXPECT_EQ(trimmed(c.in), c.out);
}

TEST(Render, FormatDialogLines)
{
    const QDateTime now(QDate(2004, 12, 23), QTime(4, 5, 9));
    // The same choices as for the closing lines, but with a numeric month, no empty line and no
    // leading blank.
    EXPECT_EQ(formatDialogLines({true, true, "Made in Earth"}, now),
              (QStringList{"23.12.2004  04.05.09", "Made in Earth"}));
    EXPECT_EQ(formatDialogLines({false, true, "x"}, now), QStringList{"x"});
    EXPECT_TRUE(formatDialogLines({false, false, "x"}, now).isEmpty());
}

TEST(Render, ActivationRules)
{
    // When shown, a mode other than Keep clears the text, acts and stays set. Keep spares the text
    // once and turns into ExportView, so the next activation clears. When not shown, the no-data
    // step is asked for and the mode waits unchanged.
    const struct {
        TextMode mode;
        bool shown;
        bool noData, clear;
        TextMode action, after;
    } cases[] = {
        {TextMode::ExportView, true, false, true, TextMode::ExportView, TextMode::ExportView},
        {TextMode::OpenFile, true, false, true, TextMode::OpenFile, TextMode::OpenFile},
        {TextMode::SaveLayout, true, false, true, TextMode::SaveLayout, TextMode::SaveLayout},
        {TextMode::Keep, true, false, false, TextMode::Keep, TextMode::ExportView},
        {TextMode::Keep, false, true, false, TextMode::Keep, TextMode::Keep},
        {TextMode::OpenFile, false, true, false, TextMode::Keep, TextMode::OpenFile},
    };
    for (const auto &c : cases) {
        TextMode mode = c.mode;
        const Activation step = activate(mode, c.shown);
        EXPECT_EQ(step.appendNoData, c.noData) << int(c.mode) << c.shown;
        EXPECT_EQ(step.clear, c.clear) << int(c.mode) << c.shown;
        EXPECT_EQ(step.action, c.action) << int(c.mode) << c.shown;
        EXPECT_EQ(mode, c.after) << int(c.mode) << c.shown;
    }
}

TEST(Render, ChosenTextItems)
{
    EXPECT_EQ(textFormatPhrases().size(), 9);
    // The default text must be one of the offered phrases, the fourth; reordering the list breaks
    // this.
    EXPECT_EQ(textFormatPhrases().indexOf(TextFormatOptions{}.chosenText), 3);
}
