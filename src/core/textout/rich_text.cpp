/*
 * Holds the operations of a small text model, paragraphs made of formatted runs, and carries it
 * into a QTextDocument and back. The model measures in points and the document's margins are in
 * pixels, so the dpi passed in must be the same in both directions for indents to survive. Filling
 * and appending share insertParagraphs(), which writes at a cursor and reuses formats through
 * FormatCache. Reading back undoes the indent arithmetic of blockFormat() and merges neighbouring
 * fragments of equal format.
 */
#include "core/textout/rich_text.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace songrove::textout {

QString Paragraph::text() const
{
    // The common case of one run returns the shared string without building a new one.
    if (runs.size() == 1)
        return runs.front().text;
    QString all;
    for (const Run &run : runs)
        all += run.text;
    return all;
}

CharFormat Paragraph::format() const
{
    // The first run speaks for the whole paragraph; insertParagraphs() uses this as the character
    // format of the block.
    return runs.empty() ? CharFormat{} : runs.front().format;
}

QString RichText::plainText() const
{
    QString all;
    bool first = true;
    for (const Paragraph &paragraph : paragraphs) {
        // The line break stands between paragraphs, not after the last: "a" and "b" give "a\nb",
        // and an empty paragraph in between gives an empty line.
        if (!first)
            all += QLatin1Char('\n');
        first = false;
        for (const Run &run : paragraph.runs)
            all += run.text;
    }
    return all;
}

// The run is stored even when the text is empty, so that an empty line keeps its font size. The
// returned reference holds until the next add(), which may move the paragraphs.
Paragraph &RichText::add(const QString &text, CharFormat format)
{
    Paragraph &paragraph = paragraphs.emplace_back();
    paragraph.runs.push_back(Run{text, format});
    return paragraph;
}

int pixelsToPoints(int pixels, int dpi)
{
    // Without a usable resolution the number passes through unchanged, which also avoids a
    // division by zero.
    if (dpi <= 0)
        return pixels;
    // Rounds to the nearest whole point with halves going up: 10 pixels at 96 dpi are 7.5 and give
    // 8.
    return static_cast<int>(std::floor(pixels * 72.0 / dpi + 0.5));
}

namespace {

QTextBlockFormat blockFormat(const Paragraph &paragraph, double dpi)
{
    QTextBlockFormat format;
    switch (paragraph.alignment) {
    case Alignment::Left:
        format.setAlignment(Qt::AlignLeft);
        break;
    case Alignment::Center:
        format.setAlignment(Qt::AlignHCenter);
        break;
    case Alignment::Right:
        format.setAlignment(Qt::AlignRight);
        break;
    case Alignment::Justify:
        format.setAlignment(Qt::AlignJustify);
        break;
    }
    // Continuation lines start at first + hanging; the first line is pulled back by the
    // hanging indent.
    format.setLeftMargin(pointsToPixels(paragraph.firstIndent + paragraph.hangingIndent, dpi));
    format.setTextIndent(-pointsToPixels(paragraph.hangingIndent, dpi));
    format.setRightMargin(pointsToPixels(paragraph.rightIndent, dpi));
    return format;
}

QTextCharFormat charFormat(const CharFormat &format)
{
    QTextCharFormat result;
    result.setFontPointSize(format.size);
    result.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    result.setFontUnderline(format.underline);
    return result;
}

// Points rounded to a twentieth (the unit of the files), so that pixels read back give the
// points that were written.
double toTwentieths(double points)
{
    // Adding 0.0 turns a negative zero, which fromDocument() gets by negating a zero text indent,
    // into a plain zero. A value of 20.013 becomes 400 twentieths, so 20.
    return std::round(points * 20.0) / 20.0 + 0.0;
}

CharFormat fromCharFormat(const QTextCharFormat &format, double defaultSize)
{
    CharFormat result;
    const double size = format.fontPointSize();
    // Qt gives a point size of 0 when the format sets none, hence the default.
    result.size = size > 0 ? size : defaultSize;
    // Semi-bold and heavier weights count as bold, so a document's finer weights become plain Bold
    // when written again.
    result.bold = format.fontWeight() >= QFont::DemiBold;
    result.underline = format.fontUnderline();
    return result;
}

// The formats of consecutive paragraphs, reused while they repeat: a format object that
// the document has seen before keeps its hash, so rows that share their formats are
// inserted without building and hashing them again.
class FormatCache
{
public:
    explicit FormatCache(double dpi) : m_dpi(dpi) {}

    const QTextBlockFormat &block(const Paragraph &paragraph)
    {
        // The flag is needed for the first call, when the stored values may equal the paragraph's
        // although no format has been built. Only the latest format is kept, so consecutive rows
        // gain from it as long as their numbers are equally wide.
        if (!m_hasBlock || paragraph.alignment != m_alignment
            || paragraph.firstIndent != m_firstIndent || paragraph.hangingIndent != m_hangingIndent
            || paragraph.rightIndent != m_rightIndent) {
            m_block = blockFormat(paragraph, m_dpi);
            m_alignment = paragraph.alignment;
            m_firstIndent = paragraph.firstIndent;
            m_hangingIndent = paragraph.hangingIndent;
            m_rightIndent = paragraph.rightIndent;
            m_hasBlock = true;
        }
        return m_block;
    }

    const QTextCharFormat &chars(const CharFormat &format)
    {
        // Tracked apart from the block format, so a new indent does not rebuild the character
        // format. The next call with another format overwrites what the returned reference shows,
        // so use it at once.
        if (!m_hasChars || !(format == m_charsOf)) {
            m_chars = charFormat(format);
            m_charsOf = format;
            m_hasChars = true;
        }
        return m_chars;
    }

private:
    double m_dpi;
    bool m_hasBlock = false;
    Alignment m_alignment = Alignment::Left;
    double m_firstIndent = 0, m_hangingIndent = 0, m_rightIndent = 0;
    QTextBlockFormat m_block;
    bool m_hasChars = false;
    CharFormat m_charsOf;
    QTextCharFormat m_chars;
};

// Writes the paragraphs at the cursor; the cursor's block is the first one's.
void insertParagraphs(QTextCursor &cursor, const RichText &text, double dpi)
{
    FormatCache formats(dpi);
    bool first = true;
    for (const Paragraph &paragraph : text.paragraphs) {
        const QTextBlockFormat &block = formats.block(paragraph);
        // The first paragraph takes over the block the cursor stands in; inserting a block for it
        // would leave an empty line in front.
        if (first) {
            cursor.setBlockFormat(block);
            // The block's own character format carries the size of a paragraph without text, since
            // its empty run is not inserted below.
            cursor.setBlockCharFormat(formats.chars(paragraph.format()));
            first = false;
        } else {
            cursor.insertBlock(block, formats.chars(paragraph.format()));
        }
        for (const Run &run : paragraph.runs) {
            if (!run.text.isEmpty())
                cursor.insertText(run.text, formats.chars(run.format));
        }
    }
}

} // namespace

void fillDocument(QTextDocument &document, const RichText &text, double dpi)
{
    const bool undo = document.isUndoRedoEnabled();
    // Keeps Qt from recording the whole filling as undo steps. Switching it off also empties the
    // undo stack, so earlier edits can't be undone afterwards; the former setting returns at the
    // end.
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    // One edit block around all insertions lets the document report a single change at the end
    // instead of one per paragraph.
    cursor.beginEditBlock();
    insertParagraphs(cursor, text, dpi);
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

void appendToDocument(QTextDocument &document, const RichText &text, double dpi)
{
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    // Opens a new block when the last one holds text, so the first paragraph does not overwrite
    // its format or join its line. An empty last block is reused, and an empty text adds no line.
    if (!cursor.block().text().isEmpty() && !text.paragraphs.empty())
        cursor.insertBlock();
    insertParagraphs(cursor, text, dpi);
    cursor.endEditBlock();
}

RichText fromDocument(const QTextDocument &document, double dpi, double defaultSize)
{
    RichText result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        Paragraph &paragraph = result.paragraphs.emplace_back();
        const QTextBlockFormat format = block.blockFormat();
        // The mask drops the vertical flags. A block that matches none of the tests below keeps
        // the paragraph's default alignment.
        const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignHCenter)
            paragraph.alignment = Alignment::Center;
        else if (align & Qt::AlignJustify)
            paragraph.alignment = Alignment::Justify;
        else if (align & Qt::AlignRight)
            paragraph.alignment = Alignment::Right;
        // The hanging indent must come first, as the first indent is the left margin less this
        // value: a margin of 50 points and a text indent of -30 give 30 here and 20 for the first
        // indent.
        paragraph.hangingIndent = toTwentieths(-pixelsToPointsF(format.textIndent(), dpi));
        paragraph.firstIndent = toTwentieths(pixelsToPointsF(format.leftMargin(), dpi))
            - paragraph.hangingIndent;
        paragraph.rightIndent = toTwentieths(pixelsToPointsF(format.rightMargin(), dpi));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QString piece = fragment.text();
            // Qt puts this character in the text for an embedded object such as an image; a
            // fragment of nothing else is skipped.
            piece.remove(QChar::ObjectReplacementCharacter);
            if (piece.isEmpty())
                continue;
            const CharFormat chars = fromCharFormat(fragment.charFormat(), defaultSize);
            // Fragments that differ in properties CharFormat does not hold, such as colour, end up
            // in one run.
            if (!paragraph.runs.empty() && paragraph.runs.back().format == chars)
                paragraph.runs.back().text += piece;
            else
                paragraph.runs.push_back(Run{piece, chars});
        }
        // A block without text still gets one empty run, with the format insertParagraphs() stored
        // on the block, so an empty line keeps its size when read back.
        if (paragraph.runs.empty())
            paragraph.runs.push_back(
                Run{QString(), fromCharFormat(block.charFormat(), defaultSize)});
    }
    return result;
}

} // namespace songrove::textout
