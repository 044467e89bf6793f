#pragma once

#include "core/office/palette.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

// A worksheet in memory that carries out range operations with the semantics of the
// spreadsheet's object model: the export builds the sheet with these calls, the .xlsx
// writer writes what they left. Rows and columns count from 1, as in A1 notation.
namespace songrove {

inline constexpr int kSheetMaxRows = 1048576;
inline constexpr int kSheetMaxColumns = 16384;
inline constexpr double kStandardColumnWidth = 8.43; // characters of the standard font
inline constexpr double kMaxColumnWidth = 255;

// A rectangle of cells, corners included. Always normalised (top <= bottom, left <= right).
struct CellRange {
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;

    static CellRange cell(int row, int column) { return {row, column, row, column}; }
    // The rectangle between two corner cells, in any order.
    static CellRange between(int row1, int column1, int row2, int column2);
    // From two cell names in A1 notation ("A1", "J1"); none when a name is not one.
    static std::optional<CellRange> fromNames(QStringView first, QStringView second);

    bool contains(int row, int column) const
    {
        return row >= top && row <= bottom && column >= left && column <= right;
    }
    bool operator==(const CellRange &) const = default;
};

// The column number of a column name ("A" 1, "J" 10, "AA" 27); 0 when it is not one.
int columnNumber(QStringView letters);
// The column name of a column number (1 "A").
QString columnName(int column);

enum class HorizontalAlignment : std::uint8_t { General, Left, Center, Right };

enum class FillPattern : std::uint8_t { None, Solid };

// Line styles and weights of cell borders. Weight 3 of the object model has no name of
// its own; it lies between thin (2) and thick (4) and is drawn as Medium.
enum class LineStyle : std::uint8_t { None, Continuous };
enum class BorderWeight : std::uint8_t { Hairline, Thin, Medium, Thick };

// The object model's numbers for these (alignment -4131 left, -4108 centre, -4152 right,
// 1 general; pattern 1 solid, -4142 none; line style 1 continuous, -4142 none; weight 1
// hairline, 2 thin, 3 and -4138 medium, 4 thick). None for a number without a meaning here.
std::optional<HorizontalAlignment> alignmentFromNumber(int value);
std::optional<FillPattern> patternFromNumber(int value);
std::optional<LineStyle> lineStyleFromNumber(int value);
std::optional<BorderWeight> weightFromNumber(int value);

struct BorderLine {
    LineStyle style = LineStyle::None;
    BorderWeight weight = BorderWeight::Thin;
    Rgb color = 0;

    bool isSet() const { return style != LineStyle::None; }
    bool operator==(const BorderLine &) const = default;
};

enum class Edge : std::uint8_t { Left = 0, Top = 1, Right = 2, Bottom = 3 };

struct CellFill {
    int colorIndex = kColorIndexNone;             // Interior.ColorIndex
    FillPattern pattern = FillPattern::None;      // Interior.Pattern
    int patternColorIndex = kColorIndexAutomatic; // Interior.PatternColorIndex

    // The colour the cell is filled with, or none when it shows no fill.
    std::optional<Rgb> color() const;
    bool operator==(const CellFill &) const = default;
};

// Everything that decides how one cell looks.
struct CellFormat {
    CellFill fill;
    std::optional<Rgb> fontColor; // none: automatic
    bool bold = false;
    bool italic = false;
    HorizontalAlignment alignment = HorizontalAlignment::General;
    std::array<BorderLine, 4> edges{}; // by Edge

    const BorderLine &edge(Edge e) const { return edges[static_cast<int>(e)]; }
    BorderLine &edge(Edge e) { return edges[static_cast<int>(e)]; }
    bool operator==(const CellFormat &) const = default;
};

std::size_t hashFormat(const CellFormat &format);

// The sheet has 1048576 rows and 16384 columns: an operation on a range that reaches
// beyond them acts on the part on the sheet, and a cell outside is not written.
class Sheet
{
public:
    Sheet();

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    // Range.Value := a two-dimensional block of texts; element [r][c] lands in row r + 1,
    // column c + 1. Every row of the block should have the same length.
    void setValues(const std::vector<std::vector<QString>> &block);
    // Cells.Item(row, column) := text.
    void setValue(int row, int column, const QString &text);
    QString value(int row, int column) const;

    // Interior.
    void setInteriorColorIndex(const CellRange &range, int index);
    void setInteriorPattern(const CellRange &range, FillPattern pattern);
    void setInteriorPatternColorIndex(const CellRange &range, int index);
    // Font.
    void setFontColor(const CellRange &range, Rgb color);
    void setFontBold(const CellRange &range, bool on);
    void setFontItalic(const CellRange &range, bool on);
    // HorizontalAlignment of a range, and of every column of the sheet (all cells).
    void setHorizontalAlignment(const CellRange &range, HorizontalAlignment alignment);
    void setColumnsHorizontalAlignment(HorizontalAlignment alignment);
    // ColumnWidth of the columns a range spans, and of every column of the sheet. A width
    // beyond 255 characters, which a spreadsheet refuses, is taken as 255; below 0 as 0.
    void setColumnWidth(const CellRange &range, double width);
    void setColumnsWidth(double width);

    // BorderAround: the outer edges of the range only, in one line style, weight and
    // colour. Of a colour index and a colour value given together, the colour value wins
    // (it is the later, more exact of the two); with none given the line is black.
    void borderAround(const CellRange &range, LineStyle style, BorderWeight weight, int colorIndex,
                      std::optional<Rgb> color);

    // Borders(edge) of a range: the line along one outer side of the range only.
    void setRangeEdge(const CellRange &range, Edge edge, LineStyle style, BorderWeight weight,
                      int colorIndex, std::optional<Rgb> color);

    // Delete with shift left on a range one column wide: in each of its rows the cells to
    // the right move one column left, values and formats with them. Column widths stay
    // with the columns. Returns false (and changes nothing) for a wider range.
    bool deleteShiftLeft(const CellRange &range);

    // Reading back.
    // The last row that holds a cell (value or format of its own); 0 when none does.
    int lastRow() const { return static_cast<int>(m_rows.size()); }
    // The last column of a row that holds a cell; 0 when none does.
    int lastColumn(int row) const;
    // The cell's format. An edge shows the line between this cell and its neighbour on
    // that side: of the two cells' own settings of that line, the later one.
    CellFormat format(int row, int column) const;
    // The format of every cell that holds nothing of its own.
    const CellFormat &columnFormat() const { return m_columnFormat; }
    double columnWidth(int column) const;
    // The width every column has unless one was set for it, and those that were.
    double defaultColumnWidth() const { return m_defaultWidth; }
    const std::map<int, double> &columnWidths() const { return m_widths; }

private:
    struct Cell {
        QString value;
        std::uint32_t format = 0;                 // index into m_formats
        std::array<std::uint32_t, 4> edgeOrder{}; // when each own edge was set; 0 never
    };
    using Row = std::vector<Cell>;

    Cell &touch(int row, int column);
    const Cell *find(int row, int column) const;
    std::uint32_t intern(const CellFormat &format);
    template <typename Change>
    void changeFormats(const CellRange &range, Change change);
    void setEdges(const CellRange &range, std::initializer_list<Edge> edges,
                  const BorderLine &line);
    void setOwnEdge(int row, int column, Edge edge, const BorderLine &line, std::uint32_t order);

    QString m_name;
    std::vector<Row> m_rows;
    struct FormatHash {
        std::size_t operator()(const CellFormat &format) const { return hashFormat(format); }
    };
    std::vector<CellFormat> m_formats; // every distinct format a cell holds
    std::unordered_map<CellFormat, std::uint32_t, FormatHash> m_formatIds;
    CellFormat m_columnFormat;
    double m_defaultWidth = kStandardColumnWidth;
    std::map<int, double> m_widths;
    std::uint32_t m_edgeClock = 0;
};

} // namespace songrove
