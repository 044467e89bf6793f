/*
 * Turns the rows of a catalogue into running text in three layouts: for the window, for saving and
 * for printing. Each layout picks its character formats and hands a line builder to addRows, which
 * makes one paragraph per row and reports progress; the line builders share rowLine. Clock,
 * options, resolution and text measuring come in through the context, so rendering reads no global
 * state. The small functions at the end decide which lines the format dialog appends and what an
 * activation of the text window does.
 */
#include "core/textout/render.h"

#include "core/catalogue/catalogue.h"
#include "core/text/date_texts.h"
#include "core/textout/messages.h"

namespace songrove::textout {

QString trimmed(const QString &cell)
{
    // Both ends are found before anything is copied, so a cell with nothing to cut comes back as
    // the same shared string. For " Ab " begin is 1 and end is 3, which gives "Ab".
    qsizetype begin = 0;
    qsizetype end = cell.size();
    while (begin < end && cell.at(begin).unicode() <= 0x20)
        ++begin;
    // Stopping at begin keeps a cell of nothing but blanks from running past its start; the result
    // is then empty.
    while (end > begin && cell.at(end - 1).unicode() <= 0x20)
        --end;
    if (begin == 0 && end == cell.size())
        return cell;
    return cell.mid(begin, end - begin);
}

namespace {

const QString kFourBlanks = QStringLiteral("    ");

// Appends the cell without its leading and trailing blanks and control characters.
void appendTrimmed(QString &line, CellText cell)
{
    // The same rule as trimmed(), but on the arena's text and appended straight to the line, so no
    // temporary string is made per cell.
    qsizetype begin = 0;
    qsizetype end = cell.size();
    while (begin < end && cell.at(begin) <= 0x20)
        ++begin;
    while (end > begin && cell.at(end - 1) <= 0x20)
        --end;
    cell.mid(begin, end - begin).appendTo(line);
}

// Appends the trimmed cells of columns first to 9 of the row, each followed by one blank.
void appendTrimmedCells(QString &line, const Catalogue &catalogue, int row, int first)
{
    // The blank follows the last cell too, and an empty cell still leaves its blank, so these
    // lines end in a blank.
    for (int c = first; c <= col(Column::Time); ++c) {
        appendTrimmed(line, catalogue.cellText(c, row));
        line += QLatin1Char(' ');
    }
}

qsizetype lineLength(const Catalogue &catalogue, int row)
{
    // An estimate for reserve() alone; a wrong value would cost time, not text. The 16 covers a
    // row number of up to ten digits, the four characters after it and the separator.
    qsizetype length = 16;
    for (int c = 0; c < kColumnCount; ++c)
        length += catalogue.cellText(c, row).size() + 1;
    return length;
}

// The indent that puts wrapped continuation lines to the right of the row number.
double hangingIndentOf(int row, const RenderContext &context)
{
    // Measured for each row because the indent grows with the digits: a number 14 wide gives 22.
    return context.measure(QString::number(row)) + 8;
}

void addClosingLines(RichText &text, const RenderContext &context, CharFormat format)
{
    // The date line comes first, and the chosen text gets a leading blank here, unlike in
    // formatDialogLines() and the print layout.
    if (context.options.addDateTime)
        text.add(dateTimeWithMonthName(context.now, context.locale), format);
    if (context.options.addNext)
        text.add(QLatin1Char(' ') + context.options.chosenText, format);
}

template <typename LineOf>
void addRows(RichText &text, const Catalogue &catalogue, const RenderContext &context,
             CharFormat format, LineOf lineOf)
{
    const int n = catalogue.rowCount();
    // The 4 leaves room for the empty line and the closing lines that the callers add after the
    // rows.
    text.paragraphs.reserve(text.paragraphs.size() + static_cast<size_t>(n) + 4);
    for (int r = 1; r <= n; ++r) {
        // The reference must be used before the next add(), which may move the paragraphs.
        Paragraph &paragraph = text.add(lineOf(catalogue, r), format);
        paragraph.hangingIndent = hangingIndentOf(r, context);
        // Reported once the row is in place, so the last call says n of n; a catalogue without
        // rows makes no call.
        advance(context.progress, r, n);
    }
}

} // namespace

QString dateTimeWithMonthName(const QDateTime &when, const QLocale &locale)
{
    return datetexts::withMonthName(when.date(), locale) + QStringLiteral("  ")
        + datetexts::time(when.time());
}

QString dateTimeNumeric(const QDateTime &when)
{
    return datetexts::withDigits(when.date()) + QStringLiteral("  ") + datetexts::time(when.time());
}

namespace {

// The row number and what follows it, the location, one cell, a separator, then the
// trimmed cells from `from` on.
QString rowLine(const Catalogue &catalogue, int row, QStringView afterNumber, Column second,
                QChar between, Column from)
{
    // Location and second cell go in untrimmed with nothing between them, so that they read as one
    // piece; the cells from `from` on are trimmed. Row 7 with location "D:\K\" and second cell
    // "a.kar" starts with "7", afterNumber and "D:\K\a.kar".
    QString line;
    line.reserve(lineLength(catalogue, row));
    line += QString::number(row);
    line += afterNumber;
    catalogue.cellText(Column::Location, row).appendTo(line);
    catalogue.cellText(second, row).appendTo(line);
    line += between;
    appendTrimmedCells(line, catalogue, row, col(from));
    return line;
}

} // namespace

QString exportLine(const Catalogue &catalogue, int row)
{
    return rowLine(catalogue, row, kFourBlanks, Column::Name, QLatin1Char(' '), Column::SongName);
}

QString saveLine(const Catalogue &catalogue, int row)
{
    // The song name takes the place the file name has in the other two lines, and a tab sets it
    // off from the cells that follow.
    return rowLine(catalogue, row, kFourBlanks, Column::SongName, QLatin1Char('\t'),
                   Column::Singer);
}

QString printLine(const Catalogue &catalogue, int row)
{
    return rowLine(catalogue, row, u".   ", Column::Name, QLatin1Char(' '), Column::SongName);
}

RichText renderExportView(const Catalogue &catalogue, const RenderContext &context)
{
    // With the default 13 pixels at 96 dpi this is 9.75, rounded to 10 points.
    const CharFormat plain{double(pixelsToPoints(context.basePixels, context.dpi)), false, false};
    RichText text;
    CharFormat title = plain;
    title.bold = true;
    text.add(kExportTitle, title).alignment = Alignment::Center;
    addRows(text, catalogue, context, plain, exportLine);
    text.add(QString(), plain);
    addClosingLines(text, context, plain);
    return text;
}

RenderContext renderContextFor(const TextFormatOptions &options, MeasureWidth measure,
                               const QDateTime &now, const QLocale &locale)
{
    // Resolution, font height and progress keep their defaults; a caller that needs others sets
    // them on the result.
    RenderContext context;
    context.options = options;
    context.measure = std::move(measure);
    context.now = now;
    context.locale = locale;
    return context;
}

QString exportViewText(const Catalogue &catalogue, const RenderContext &context)
{
    // Asked before rendering, since renderExportView() would still produce the title and closing
    // lines for a table without rows.
    if (showsNoData(catalogue.rowCount() > 0))
        return kNoData;
    return renderExportView(catalogue, context).plainText();
}

RichText renderSaveLayout(const Catalogue &catalogue, const RenderContext &context)
{
    const CharFormat plain{double(pixelsToPoints(context.basePixels, context.dpi)), false, false};
    RichText text;
    addRows(text, catalogue, context, plain, saveLine);
    text.add(QString(), plain);
    addClosingLines(text, context, plain);
    return text;
}

RichText renderPrintLayout(const Catalogue &catalogue, const RenderContext &context)
{
    // s is the area's size in points; s + k is read as a height in pixels.
    const int s = pixelsToPoints(context.basePixels, context.dpi);
    // For s = 10 at 96 dpi, height(4) turns 14 pixels into 10.5 and so 11 points, while height(-2)
    // turns 8 pixels into 6 points.
    const auto height = [&](int k) { return double(pixelsToPoints(s + k, context.dpi)); };
    // The heading's first-line and right indents stay for the paragraphs after it; the rows
    // change only the alignment and their own hanging indent.
    constexpr double kFirstIndent = 20;
    constexpr double kRightIndent = 20;
    const auto heading = [](Paragraph &paragraph) {
        paragraph.alignment = Alignment::Right;
        paragraph.firstIndent = kFirstIndent;
        // A negative hanging indent puts continuation lines to the left of the first one: they
        // start at 18 points, the first line at 20.
        paragraph.hangingIndent = -2;
        paragraph.rightIndent = kRightIndent;
    };

    RichText text;
    heading(text.add(QString(), CharFormat{height(1), false, true}));
    heading(text.add(kPrintHeading + dateTimeNumeric(context.now),
                     CharFormat{height(-2), false, false}));
    heading(text.add(QString(), CharFormat{height(-2), false, false}));
    const CharFormat rows{height(4), false, false};
    addRows(text, catalogue, context, rows, printLine);
    text.add(QString(), rows);
    // No date line here even when addDateTime is on, as the heading already carries the date.
    if (context.options.addNext)
        text.add(context.options.chosenText, CharFormat{height(0), false, true});
    // Starts after the three heading paragraphs and must run after the last add(), so that the
    // empty line and the chosen text get the indents too. The hanging indents set by addRows()
    // stay untouched.
    for (size_t i = 3; i < text.paragraphs.size(); ++i) {
        text.paragraphs[i].firstIndent = kFirstIndent;
        text.paragraphs[i].rightIndent = kRightIndent;
    }
    return text;
}

QStringList formatDialogLines(const TextFormatOptions &options, const QDateTime &now)
{
    // Stays empty when both options are off.
    QStringList lines;
    if (options.addDateTime)
        lines << dateTimeNumeric(now);
    if (options.addNext)
        lines << options.chosenText;
    return lines;
}

Activation activate(TextMode &mode, bool tableShown)
{
    Activation step;
    // Returns before mode is touched, so a Keep is not used up by an activation that finds no
    // rows.
    if (showsNoData(tableShown)) {
        step.appendNoData = true;
        return step;
    }
    step.clear = mode != TextMode::Keep;
    // The step takes the mode before it changes: on Keep the caller is told to keep the content,
    // and the next activation renders the catalogue.
    step.action = mode;
    if (mode == TextMode::Keep)
        mode = TextMode::ExportView;
    return step;
}

} // namespace songrove::textout
