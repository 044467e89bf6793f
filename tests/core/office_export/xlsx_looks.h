#pragma once

#include "core/office/sheet_model.h"

#include <QString>

#include <map>
#include <optional>
#include <utility>

// Reads back what a spreadsheet shows of an .xlsx worksheet, independently of the writer:
// each cell's text, fill colour, font colour, bold, italic, alignment and the four lines
// around it, and the column widths in characters.
namespace songrove::testing {

struct CellLooks {
    QString value;
    std::optional<Rgb> fill;
    Rgb fontColor = 0; // automatic shows black
    bool bold = false;
    bool italic = false;
    HorizontalAlignment alignment = HorizontalAlignment::General;
    std::array<BorderLine, 4> edges{}; // by Edge; unset lines are BorderLine{}

    bool operator==(const CellLooks &) const = default;
};

// How the sheet model says a cell looks, in the same terms.
CellLooks looksOf(const Sheet &sheet, int row, int column);

std::ostream &operator<<(std::ostream &os, const CellLooks &looks);

class XlsxLooks
{
public:
    // False with `error` set when the workbook's first worksheet cannot be read.
    bool load(const QString &path, QString *error);

    // A cell as shown: its own format, or its column's when the file has no such cell;
    // a line the cell leaves unset is the line its neighbour draws on that side.
    CellLooks cell(int row, int column) const;
    // The width of a column in characters of the standard font, as the user sees it
    // (the file stores it with the cell padding added).
    double columnWidth(int column) const;
    QString sheetName() const { return m_sheetName; }

private:
    struct Style {
        std::optional<Rgb> fill;
        std::optional<Rgb> fontColor;
        bool bold = false;
        bool italic = false;
        HorizontalAlignment alignment = HorizontalAlignment::General;
        std::array<BorderLine, 4> edges{};
    };
    struct FileCell {
        QString value;
        int style = 0;
    };
    struct Column {
        int min = 0;
        int max = 0;
        double width = 0;
        bool hasWidth = false;
        int style = 0;
    };
    const Style &styleOf(int row, int column) const;

    QString m_sheetName;
    std::vector<Style> m_styles;
    std::map<std::pair<int, int>, FileCell> m_cells;
    std::vector<Column> m_columns;
    double m_defaultWidth = 8.43;
};

} // namespace songrove::testing
