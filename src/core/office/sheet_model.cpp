/*
 * Holds a worksheet in memory as rows of cells, with rows and columns counted from 1 and each row
 * only as long as needed. A cell stores its text, an index into a shared table of distinct
 * formats, and a number for each edge telling when it was set. Changes to cells grow the rows
 * through touch() and swap format indexes through intern(). Two neighbours share an edge, so
 * format() shows the line with the later number, and the order of border calls matters.
 */
#include "core/office/sheet_model.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace songrove {

namespace {

void combine(std::size_t &seed, std::size_t value)
{
    seed ^= value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2);
}

Edge opposite(Edge edge)
{
    switch (edge) {
    case Edge::Left:
        return Edge::Right;
    case Edge::Right:
        return Edge::Left;
    case Edge::Top:
        return Edge::Bottom;
    case Edge::Bottom:
        return Edge::Top;
    }
    return edge;
}

// The part of a range that lies on the sheet; none when nothing of it does.
std::optional<CellRange> onSheet(CellRange range)
{
    // Rows -2 to 3 become 1 to 3, while rows -5 to 0 become 1 to 0, which the test below turns
    // into none.
    range.top = std::max(range.top, 1);
    range.left = std::max(range.left, 1);
    range.bottom = std::min(range.bottom, kSheetMaxRows);
    range.right = std::min(range.right, kSheetMaxColumns);
    if (range.top > range.bottom || range.left > range.right)
        return std::nullopt;
    return range;
}

// A column is 0 (hidden) to 255 characters wide.
double possibleWidth(double width)
{
    // NaN and infinities take the standard width, as std::clamp would pass NaN through unchanged.
    // A width of 300 becomes 255 and -4 becomes 0.
    return std::isfinite(width) ? std::clamp(width, 0.0, kMaxColumnWidth) : kStandardColumnWidth;
}

bool isOnSheet(int row, int column)
{
    return row >= 1 && row <= kSheetMaxRows && column >= 1 && column <= kSheetMaxColumns;
}

} // namespace

CellRange CellRange::between(int row1, int column1, int row2, int column2)
{
    return {std::min(row1, row2), std::min(column1, column2), std::max(row1, row2),
            std::max(column1, column2)};
}

// Splits the name after its leading letters, so "C12" gives row 12 and column 3. Names such as
// "C", "12", "C0" and "$C$12" give none.
static std::optional<std::pair<int, int>> parseCellName(QStringView name)
{
    qsizetype i = 0;
    while (i < name.size() && name[i].isLetter())
        ++i;
    const int column = columnNumber(name.left(i));
    if (column == 0 || i == name.size())
        return std::nullopt;
    int row = 0;
    for (qsizetype j = i; j < name.size(); ++j) {
        const char16_t ch = name[j].unicode();
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        row = row * 10 + (ch - u'0');
        // Testing after each digit keeps the row from overflowing, however many digits follow.
        if (row > kSheetMaxRows)
            return std::nullopt;
    }
    if (row < 1)
        return std::nullopt;
    return std::pair{row, column};
}

std::optional<CellRange> CellRange::fromNames(QStringView first, QStringView second)
{
    const auto a = parseCellName(first);
    const auto b = parseCellName(second);
    if (!a || !b)
        return std::nullopt;
    return between(a->first, a->second, b->first, b->second);
}

// Reads letters of either case in base 26 with digits from 1 to 26: "AB" is 1 * 26 + 2 = 28. Empty
// text, other characters and columns past the sheet give 0.
int columnNumber(QStringView letters)
{
    if (letters.isEmpty())
        return 0;
    int column = 0;
    for (const QChar ch : letters) {
        const char16_t u = ch.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        column = column * 26 + (u - u'A' + 1);
        if (column > kSheetMaxColumns)
            return 0;
    }
    return column;
}

// The reverse of columnNumber(). There is no digit 0, so 1 is taken off first: 28 gives 27 % 26 =
// 1, "B", then 27 / 26 = 1, "A". Numbers below 1 give an empty name.
QString columnName(int column)
{
    QString name;
    while (column > 0) {
        const int digit = (column - 1) % 26;
        name.prepend(QChar(u'A' + digit));
        column = (column - 1) / 26;
    }
    return name;
}

std::optional<HorizontalAlignment> alignmentFromNumber(int value)
{
    switch (value) {
    case 1:
        return HorizontalAlignment::General;
    case -4131:
        return HorizontalAlignment::Left;
    case -4108:
        return HorizontalAlignment::Center;
    case -4152:
        return HorizontalAlignment::Right;
    default:
        return std::nullopt;
    }
}

std::optional<FillPattern> patternFromNumber(int value)
{
    switch (value) {
    case 1:
        return FillPattern::Solid;
    case -4142:
        return FillPattern::None;
    default:
        return std::nullopt;
    }
}

std::optional<LineStyle> lineStyleFromNumber(int value)
{
    switch (value) {
    case 1:
        return LineStyle::Continuous;
    case -4142:
        return LineStyle::None;
    default:
        return std::nullopt;
    }
}

std::optional<BorderWeight> weightFromNumber(int value)
{
    switch (value) {
    case 1:
        return BorderWeight::Hairline;
    case 2:
        return BorderWeight::Thin;
    case 3:
    case -4138:
        return BorderWeight::Medium;
    case 4:
        return BorderWeight::Thick;
    default:
        return std::nullopt;
    }
}

std::optional<Rgb> CellFill::color() const
{
    if (pattern == FillPattern::None)
        return std::nullopt;
    return paletteColor(colorIndex);
}

std::size_t hashFormat(const CellFormat &f)
{
    std::size_t seed = 0;
    combine(seed, static_cast<std::size_t>(f.fill.colorIndex));
    combine(seed, static_cast<std::size_t>(f.fill.pattern));
    combine(seed, static_cast<std::size_t>(f.fill.patternColorIndex));
    // The 1 added keeps black, 0x000000, apart from no colour at all, which enters as 0.
    combine(seed, f.fontColor ? *f.fontColor + 1 : 0);
    combine(seed,
            (f.bold ? 1u : 0u) | (f.italic ? 2u : 0u) | (static_cast<unsigned>(f.alignment) << 2));
    for (const BorderLine &line : f.edges) {
        combine(seed,
                static_cast<std::size_t>(line.style) | (static_cast<std::size_t>(line.weight) << 4)
                    | (static_cast<std::size_t>(line.color) << 8));
    }
    return seed;
}

Sheet::Sheet()
{
    intern(m_columnFormat);
}

// Gives the index of a format, adding it when new. The new index is the table's size before the
// push, which keeps m_formatIds and m_formats in step: after three formats, the fourth gets 3.
std::uint32_t Sheet::intern(const CellFormat &format)
{
    const auto [it, inserted] = m_formatIds.try_emplace(
        format, static_cast<std::uint32_t>(m_formats.size()));
    if (inserted)
        m_formats.push_back(format);
    return it->second;
}

// Returns the cell, growing the sheet to hold it; new cells are empty, with the column format and
// edge numbers of 0. An off-sheet position is clamped to the nearest cell, so callers check or
// clip first. The reference holds until the rows grow again.
Sheet::Cell &Sheet::touch(int row, int column)
{
    row = std::clamp(row, 1, kSheetMaxRows);
    column = std::clamp(column, 1, kSheetMaxColumns);
    if (static_cast<int>(m_rows.size()) < row)
        m_rows.resize(static_cast<std::size_t>(row));
    Row &cells = m_rows[static_cast<std::size_t>(row - 1)];
    if (static_cast<int>(cells.size()) < column) {
        const std::uint32_t plain = intern(m_columnFormat);
        cells.resize(static_cast<std::size_t>(column), Cell{QString(), plain, {}});
    }
    return cells[static_cast<std::size_t>(column - 1)];
}

const Sheet::Cell *Sheet::find(int row, int column) const
{
    if (row < 1 || row > static_cast<int>(m_rows.size()) || column < 1)
        return nullptr;
    const Row &cells = m_rows[static_cast<std::size_t>(row - 1)];
    if (column > static_cast<int>(cells.size()))
        return nullptr;
    return &cells[static_cast<std::size_t>(column - 1)];
}

// Clips the range to the sheet and creates its missing cells, because a format needs a cell to
// hold it. Texts and edge numbers stay.
template <typename Change>
void Sheet::changeFormats(const CellRange &wanted, Change change)
{
    const auto clipped = onSheet(wanted);
    if (!clipped)
        return;
    const CellRange &range = *clipped;
    // Every cell of a range takes the same change, and a range holds few distinct
    // formats: remember what each old format became.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> done;
    const auto apply = [&](Cell &cell) {
        for (const auto &[from, to] : done) {
            if (from == cell.format) {
                cell.format = to;
                return;
            }
        }
        // A copy, since intern() may add to m_formats and move its elements, and since other cells
        // may share the old format.
        CellFormat format = m_formats[cell.format];
        change(format);
        const std::uint32_t to = intern(format);
        done.emplace_back(cell.format, to);
        cell.format = to;
    };
    for (int r = range.top; r <= range.bottom; ++r) {
        touch(r, range.right); // grows the row once
        for (int c = range.left; c <= range.right; ++c)
            apply(m_rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]);
    }
}

// Writes the block from row 1, column 1 on, cutting off what exceeds the sheet. Formats stay, as
// do cells beyond the block.
void Sheet::setValues(const std::vector<std::vector<QString>> &block)
{
    const std::size_t rows = std::min(block.size(), static_cast<std::size_t>(kSheetMaxRows));
    if (m_rows.size() < rows)
        m_rows.resize(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        const auto &values = block[r];
        const std::size_t columns = std::min(values.size(),
                                             static_cast<std::size_t>(kSheetMaxColumns));
        // An empty row must not reach touch(), which would clamp column 0 to 1 and store a cell
        // that lastColumn() then counts.
        if (columns == 0)
            continue;
        touch(static_cast<int>(r + 1), static_cast<int>(columns));
        Row &cells = m_rows[r];
        for (std::size_t c = 0; c < columns; ++c)
            cells[c].value = values[c];
    }
}

void Sheet::setValue(int row, int column, const QString &text)
{
    if (isOnSheet(row, column))
        touch(row, column).value = text;
}

QString Sheet::value(int row, int column) const
{
    const Cell *cell = find(row, column);
    return cell ? cell->value : QString();
}

// A palette index makes an unfilled cell solid but keeps an existing pattern. The automatic index
// is stored without touching the pattern.
void Sheet::setInteriorColorIndex(const CellRange &range, int index)
{
    changeFormats(range, [index](CellFormat &f) {
        f.fill.colorIndex = index;
        // Giving a cell a colour fills it; taking the colour away removes the fill.
        if (paletteColor(index) && f.fill.pattern == FillPattern::None)
            f.fill.pattern = FillPattern::Solid;
        else if (index == kColorIndexNone)
            f.fill.pattern = FillPattern::None;
    });
}

void Sheet::setInteriorPattern(const CellRange &range, FillPattern pattern)
{
    changeFormats(range, [pattern](CellFormat &f) { f.fill.pattern = pattern; });
}

void Sheet::setInteriorPatternColorIndex(const CellRange &range, int index)
{
    changeFormats(range, [index](CellFormat &f) { f.fill.patternColorIndex = index; });
}

void Sheet::setFontColor(const CellRange &range, Rgb color)
{
    changeFormats(range, [color](CellFormat &f) { f.fontColor = color; });
}

void Sheet::setFontBold(const CellRange &range, bool on)
{
    changeFormats(range, [on](CellFormat &f) { f.bold = on; });
}

void Sheet::setFontItalic(const CellRange &range, bool on)
{
    changeFormats(range, [on](CellFormat &f) { f.italic = on; });
}

void Sheet::setHorizontalAlignment(const CellRange &range, HorizontalAlignment alignment)
{
    changeFormats(range, [alignment](CellFormat &f) { f.alignment = alignment; });
}

// Changes stored cells and the format of those created later. Each table entry is translated once,
// then the cells swap indexes; formats that differed only in alignment end up sharing one.
void Sheet::setColumnsHorizontalAlignment(HorizontalAlignment alignment)
{
    m_columnFormat.alignment = alignment;
    // The size is fixed here: intern() appends to m_formats during the loop, and no cell uses
    // those new entries yet.
    std::vector<std::uint32_t> changed(m_formats.size());
    for (std::size_t i = 0; i < changed.size(); ++i) {
        CellFormat format = m_formats[i];
        format.alignment = alignment;
        changed[i] = intern(format);
    }
    for (Row &cells : m_rows) {
        for (Cell &cell : cells)
            cell.format = changed[cell.format];
    }
    intern(m_columnFormat);
}

void Sheet::setColumnWidth(const CellRange &range, double width)
{
    const auto clipped = onSheet(range);
    if (!clipped)
        return;
    for (int c = clipped->left; c <= clipped->right; ++c)
        m_widths[c] = possibleWidth(width);
}

// Drops the widths set for single columns, so it has to come before the setColumnWidth() calls
// that should last.
void Sheet::setColumnsWidth(double width)
{
    m_defaultWidth = possibleWidth(width);
    m_widths.clear();
}

double Sheet::columnWidth(int column) const
{
    const auto it = m_widths.find(column);
    return it == m_widths.end() ? m_defaultWidth : it->second;
}

// Sets the line on this cell's side only and stamps it with the order; the neighbour is left
// alone, and format() brings the two together.
void Sheet::setOwnEdge(int row, int column, Edge edge, const BorderLine &line, std::uint32_t order)
{
    Cell &cell = touch(row, column);
    CellFormat format = m_formats[cell.format];
    format.edge(edge) = line;
    cell.format = intern(format);
    cell.edgeOrder[static_cast<int>(edge)] = order;
}

void Sheet::setEdges(const CellRange &wanted, std::initializer_list<Edge> edges,
                     const BorderLine &line)
{
    const auto clipped = onSheet(wanted);
    if (!clipped)
        return;
    const CellRange &range = *clipped;
    // One number for the whole call, higher than those of earlier calls, so its lines win over
    // older ones of the neighbours and over 0, an edge never set.
    const std::uint32_t order = ++m_edgeClock;
    for (const Edge edge : edges) {
        switch (edge) {
        case Edge::Top:
        case Edge::Bottom:
            for (int c = range.left; c <= range.right; ++c)
                setOwnEdge(edge == Edge::Top ? range.top : range.bottom, c, edge, line, order);
            break;
        case Edge::Left:
        case Edge::Right:
            for (int r = range.top; r <= range.bottom; ++r)
                setOwnEdge(r, edge == Edge::Left ? range.left : range.right, edge, line, order);
            break;
        }
    }
}

void Sheet::borderAround(const CellRange &range, LineStyle style, BorderWeight weight,
                         int colorIndex, std::optional<Rgb> color)
{
    // A given colour wins over the index; an index with no palette colour falls back to 0, black.
    const BorderLine line{style, weight, color ? *color : paletteColor(colorIndex).value_or(0)};
    setEdges(range, {Edge::Top, Edge::Bottom, Edge::Left, Edge::Right}, line);
}

void Sheet::setRangeEdge(const CellRange &range, Edge edge, LineStyle style, BorderWeight weight,
                         int colorIndex, std::optional<Rgb> color)
{
    const BorderLine line{style, weight, color ? *color : paletteColor(colorIndex).value_or(0)};
    setEdges(range, {edge}, line);
}

// Removes one column's cells in the rows of the range and moves those to the right one place left,
// formats and edge numbers included. Column widths stay. A wider range is refused unchanged.
bool Sheet::deleteShiftLeft(const CellRange &range)
{
    if (range.left != range.right)
        return false;
    if (!isOnSheet(range.top, range.left))
        return true; // nothing of it on the sheet
    const int last = std::min(range.bottom, static_cast<int>(m_rows.size()));
    for (int r = range.top; r <= last; ++r) {
        Row &cells = m_rows[static_cast<std::size_t>(r - 1)];
        if (static_cast<int>(cells.size()) >= range.left)
            cells.erase(cells.begin() + (range.left - 1));
    }
    return true;
}

// The number of stored cells in the row, so a cell that is empty but formatted counts; 0 for a row
// not stored.
int Sheet::lastColumn(int row) const
{
    if (row < 1 || row > static_cast<int>(m_rows.size()))
        return 0;
    return static_cast<int>(m_rows[static_cast<std::size_t>(row - 1)].size());
}

// The format as it shows, each shared edge taken from the cell where it was set last. If B2's
// right edge has number 3 and C2's left edge 5, both cells report C2's line. A later line of style
// None likewise hides an older one.
CellFormat Sheet::format(int row, int column) const
{
    const Cell *cell = find(row, column);
    CellFormat format = cell ? m_formats[cell->format] : m_columnFormat;
    for (int e = 0; e < 4; ++e) {
        const Edge edge = static_cast<Edge>(e);
        int nr = row, nc = column;
        switch (edge) {
        case Edge::Left:
            --nc;
            break;
        case Edge::Right:
            ++nc;
            break;
        case Edge::Top:
            --nr;
            break;
        case Edge::Bottom:
            ++nr;
            break;
        }
        const Cell *neighbour = find(nr, nc);
        if (!neighbour)
            continue;
        const int other = static_cast<int>(opposite(edge));
        // A cell not stored counts as 0, so a neighbour's line shows on it. Equal numbers keep the
        // own line.
        const std::uint32_t own = cell ? cell->edgeOrder[static_cast<std::size_t>(e)] : 0;
        if (neighbour->edgeOrder[static_cast<std::size_t>(other)] > own)
            format.edge(edge) = m_formats[neighbour->format].edges[static_cast<std::size_t>(other)];
    }
    return format;
}

} // namespace songrove
