#pragma once

#include <QString>

#include <vector>

class QFont;
class QTextDocument;

// The text window's content as a small paragraph model: what the renderers produce, what
// the rich-text files hold and what the text window shows. Indents and sizes are points.
namespace songrove::textout {

enum class Alignment { Left, Center, Right, Justify };

struct CharFormat {
    double size = 10; // points
    bool bold = false;
    bool underline = false;
    friend bool operator==(const CharFormat &, const CharFormat &) = default;
};

struct Run {
    QString text;
    CharFormat format;
    friend bool operator==(const Run &, const Run &) = default;
};

struct Paragraph {
    Alignment alignment = Alignment::Left;
    double firstIndent = 0;   // first line, from the left margin
    double hangingIndent = 0; // wrapped continuation lines, relative to the first line
    double rightIndent = 0;   // from the right margin
    std::vector<Run> runs;    // an empty paragraph may hold one run with empty text

    // The paragraph's text, all runs joined.
    QString text() const;
    // The format of its first run (or the default format when it has none).
    CharFormat format() const;
    friend bool operator==(const Paragraph &, const Paragraph &) = default;
};

struct RichText {
    std::vector<Paragraph> paragraphs;

    // All paragraph texts joined with '\n'.
    QString plainText() const;
    // Appends one paragraph of a single run.
    Paragraph &add(const QString &text, CharFormat format = {});
    friend bool operator==(const RichText &, const RichText &) = default;
};

// Points to pixels and back at a resolution in dots per inch.
inline double pointsToPixels(double points, double dpi)
{
    return points * dpi / 72.0;
}
inline double pixelsToPointsF(double pixels, double dpi)
{
    return pixels * 72.0 / dpi;
}
// A character height in pixels as whole points, rounded half up (13 px at 96 dpi: 10 pt).
int pixelsToPoints(int pixels, int dpi);

// Fills a text document with the model (replacing what it held). The document's default
// font is the base (family, and the size of runs without another one); indents become
// block margins in the document's pixels at `dpi`.
void fillDocument(QTextDocument &document, const RichText &text, double dpi);
// Appends the model's paragraphs after the document's last block (the first one into the
// last block when that block is empty, so an empty document gains no leading blank line).
void appendToDocument(QTextDocument &document, const RichText &text, double dpi);
// Reads a text document back into the model; runs without an explicit size take
// `defaultSize` points.
RichText fromDocument(const QTextDocument &document, double dpi, double defaultSize);

} // namespace songrove::textout
