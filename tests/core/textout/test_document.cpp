/*
 * Checks the way of the rich text model into a QTextDocument and back. A sample with mixed runs,
 * alignments and indents is filled in at two resolutions, read back and compared whole. Filling
 * and appending are then told apart: the first replaces what the document holds, the second goes
 * after it.
 */
#include "core/textout/rich_text.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace songrove::textout;

namespace {

RichText sample()
{
    RichText text;
    text.add(QStringLiteral("Karaoke files"), {10, true, false}).alignment = Alignment::Center;
    Paragraph &row = text.add(QStringLiteral("12    C:\\a.kar x"), {10, false, false});
    row.hangingIndent = 20;
    row.runs.push_back(Run{QStringLiteral(" tail"), {11, false, true}});
    Paragraph &heading = text.add(QString(), {8, false, true});
    heading.alignment = Alignment::Right;
    heading.firstIndent = 20;
    // A negative hanging indent reverses the shape: the first line starts at 20 pt, the others at
    // 20 - 2 = 18.
    heading.hangingIndent = -2;
    heading.rightIndent = 20;
    text.add(QStringLiteral("last"), {6, false, false});
    return text;
}

} // namespace

TEST(Document, FillsAndReadsBackTheModel)
{
    for (const double dpi : {96.0, 120.0}) {
        QTextDocument document;
        fillDocument(document, sample(), dpi);
        EXPECT_EQ(document.blockCount(), 4);
        EXPECT_EQ(fromDocument(document, dpi, 10), sample()) << dpi;
        // Points become the document's pixels: the hanging row starts at 20 pt.
        const QTextBlockFormat row = document.findBlockByNumber(1).blockFormat();
        // At 96 dpi 20 pt are 26.67 pixels, at 120 dpi 33.33; the equal negative text indent takes
        // the first line back to the edge.
        EXPECT_DOUBLE_EQ(row.leftMargin(), 20 * dpi / 72);
        EXPECT_DOUBLE_EQ(row.textIndent(), -20 * dpi / 72);
    }
}

TEST(Document, FillReplacesAndAppendAdds)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("old"));
    fillDocument(document, sample(), 96);
    EXPECT_FALSE(document.toPlainText().contains(QStringLiteral("old")));
    EXPECT_FALSE(document.isUndoAvailable());

    RichText more;
    more.add(QStringLiteral("added"), {10, false, false});
    appendToDocument(document, more, 96);
    EXPECT_EQ(document.blockCount(), 5);
    EXPECT_EQ(document.lastBlock().text(), QStringLiteral("added"));

    QTextDocument empty;
    appendToDocument(empty, more, 96);
    EXPECT_EQ(empty.toPlainText(), QStringLiteral("added")); // no blank line before it
}
