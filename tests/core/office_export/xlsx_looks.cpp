/*
 * Reduces a cell to the same CellLooks whether it comes from a Sheet in memory or from a written
 * xlsx file, so that tests can compare the two. looksOf reads the sheet. XlsxLooks::load parses
 * the zip parts once into a style table, the stored cells and the column entries, and cell and
 * columnWidth answer from these tables. load must therefore succeed first. Both paths bring
 * missing values to one form, such as black for an absent font colour and a default BorderLine for
 * an unset edge.
 */
#include "xlsx_looks.h"

#include "office_test_support.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <ostream>

namespace songrove::testing {

namespace {

// An unset line may still carry a weight or a colour; resetting it makes two unset lines compare
// equal.
BorderLine unsetIfNone(const BorderLine &line)
{
    return line.isSet() ? line : BorderLine{};
}

// A colour element (fgColor, color): an ARGB value, or an index into the legacy colour
// table (8 to 63 are the 56-colour palette); theme and automatic colours give none.
std::optional<Rgb> colourOf(const QXmlStreamAttributes &attrs)
{
    if (attrs.hasAttribute(QLatin1String("rgb"))) {
        bool ok = false;
        const uint argb = attrs.value(QLatin1String("rgb")).toUInt(&ok, 16);
        // Drops the alpha byte, so "FFCCCCFF" gives 0xCCCCFF. A value that is not hexadecimal
        // falls through to the index.
        if (ok)
            return Rgb(argb & 0xFFFFFF);
    }
    if (attrs.hasAttribute(QLatin1String("indexed"))) {
        const int index = attrs.value(QLatin1String("indexed")).toInt();
        // The first eight entries repeat the start of the palette: 5 maps to palette index 6 and
        // so does 13 (13 - 7), both yellow.
        if (index >= 0 && index < 8)
            return paletteColor(index + 1);
        if (index >= 8 && index < 64)
            return paletteColor(index - 7);
    }
    return std::nullopt;
}

// A flag element without "val", such as <b/>, means on, so an empty value counts as true; "0" and
// "false" turn it off.
bool flagOn(const QXmlStreamAttributes &attrs)
{
    const auto v = attrs.value(QLatin1String("val"));
    return v.isEmpty() || v == u"1" || v == u"true";
}

// Knows only the four continuous styles. Others, such as dashed ones, give none, and load then
// leaves that edge unset.
std::optional<BorderWeight> weightOfStyle(QStringView style)
{
    if (style == u"hair")
        return BorderWeight::Hairline;
    if (style == u"thin")
        return BorderWeight::Thin;
    if (style == u"medium")
        return BorderWeight::Medium;
    if (style == u"thick")
        return BorderWeight::Thick;
    return std::nullopt;
}

// A missing attribute arrives here as an empty text and means General, as does a value not listed.
HorizontalAlignment alignmentOf(QStringView horizontal)
{
    if (horizontal == u"left")
        return HorizontalAlignment::Left;
    if (horizontal == u"center")
        return HorizontalAlignment::Center;
    if (horizontal == u"right")
        return HorizontalAlignment::Right;
    return HorizontalAlignment::General;
}

// "_xHHHH_" stands for the character HHHH in spreadsheet texts.
QString unescape(const QString &text)
{
    static const QRegularExpression kEscape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype at = 0;
    // Matches do not overlap, which is what undoes a protected escape: in "_x005F_x0041_" the
    // first seven characters become "_", the remaining "x0041_" has lost its leading underscore
    // and stays, and the result is the literal "_x0041_".
    for (auto it = kEscape.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(text).mid(at, m.capturedStart() - at);
        out += QChar(static_cast<char16_t>(m.captured(1).toUInt(nullptr, 16)));
        at = m.capturedEnd();
    }
    // The rest after the last match, or the whole text if there was none.
    out += QStringView(text).mid(at);
    return out;
}

// The text of an <si> or <is> element: its <t> elements, phonetic runs left out.
QString richText(QXmlStreamReader &xml)
{
    // The reader must stand on the start of the element; on return it stands on its end, so the
    // caller's loop can go on with the next sibling.
    QString text;
    // Kept as a copy, since the reader's name changes with each step.
    const QString end = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == end)
            break;
        // Phonetic runs hold <t> elements of their own, which would otherwise be added to the
        // visible text.
        if (xml.isStartElement() && xml.name() == u"rPh")
            xml.skipCurrentElement();
        else if (xml.isStartElement() && xml.name() == u"t")
            text += xml.readElementText();
    }
    return unescape(text);
}

// One entry of the file's font list. The colour stays empty when the file gives none that can be
// resolved, such as a theme colour.
struct Font {
    std::optional<Rgb> color;
    bool bold = false;
    bool italic = false;
};

} // namespace

// The counterpart of XlsxLooks::cell for a sheet in memory; a new property has to be filled in
// both, or the comparison fails or passes without meaning.
CellLooks looksOf(const Sheet &sheet, int row, int column)
{
    const CellFormat format = sheet.format(row, column);
    CellLooks looks;
    looks.value = sheet.value(row, column);
    looks.fill = format.fill.color();
    // No colour counts as black here and in XlsxLooks::cell, so an automatic font equals an
    // explicitly black one.
    looks.fontColor = format.fontColor.value_or(0);
    looks.bold = format.bold;
    looks.italic = format.italic;
    looks.alignment = format.alignment;
    for (int e = 0; e < 4; ++e)
        looks.edges[static_cast<std::size_t>(e)] = unsetIfNone(
            format.edges[static_cast<std::size_t>(e)]);
    return looks;
}

// GoogleTest prints values through this operator when a comparison fails; without it the message
// would show raw bytes.
std::ostream &operator<<(std::ostream &os, const CellLooks &l)
{
    const auto colour = [&](const std::optional<Rgb> &c) {
        if (c)
            os << std::hex << *c << std::dec;
        else
            os << "none";
    };
    os << '"' << l.value.toStdString() << "\" fill ";
    colour(l.fill);
    os << " font ";
    colour(l.fontColor);
    os << (l.bold ? " bold" : "") << (l.italic ? " italic" : "") << " align "
       << static_cast<int>(l.alignment) << " edges";
    for (const BorderLine &line : l.edges) {
        os << ' ' << static_cast<int>(line.style) << '/' << static_cast<int>(line.weight) << '/'
           << std::hex << line.color << std::dec;
    }
    return os;
}

// Returns false with a text in *error when a needed part is missing or a cell reference cannot be
// parsed; error must not be null. Styles and shared strings are read before the sheet, because its
// cells refer to the shared strings by position.
bool XlsxLooks::load(const QString &path, QString *error)
{
    const auto part = [&](const char *name) -> std::optional<QByteArray> {
        auto bytes = zipEntry(path, name);
        if (!bytes)
            *error = QStringLiteral("no part %1 in %2").arg(QLatin1String(name), path);
        return bytes;
    };
    // All three parts are fetched before the check, so if several are missing, the error names the
    // last one.
    const auto workbook = part("xl/workbook.xml");
    const auto styles = part("xl/styles.xml");
    const auto sheet = part("xl/worksheets/sheet1.xml");
    if (!workbook || !styles || !sheet)
        return false;
    // This part is optional: a workbook that keeps its texts inline has no need of it. It is
    // fetched without the helper so that its absence leaves no error text.
    const auto strings = zipEntry(path, "xl/sharedStrings.xml");

    for (QXmlStreamReader xml(*workbook); !xml.atEnd();) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet") {
            m_sheetName = xml.attributes().value(QLatin1String("name")).toString();
            // Only the first sheet's name is taken, to go with the first worksheet part.
            break;
        }
    }

    std::vector<Font> fonts;
    std::vector<std::optional<Rgb>> fills;
    std::vector<std::array<BorderLine, 4>> borders;
    m_styles.clear();
    // The list that was opened last. The same element names occur in several lists, for instance
    // <font> inside <dxfs> and <xf> inside <cellStyleXfs>; counting those as well would shift the
    // positions that the cell formats refer to.
    QString section;
    for (QXmlStreamReader xml(*styles); !xml.atEnd();) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        const auto attrs = xml.attributes();
        // The lists that are not read appear here too, since they have to end the section before
        // them.
        if (name == u"fonts" || name == u"fills" || name == u"borders" || name == u"cellXfs"
            || name == u"cellStyleXfs" || name == u"dxfs" || name == u"cellStyles") {
            section = name.toString();
        } else if (section == u"fonts" && name == u"font") {
            // Each element adds an entry even if it turns out empty, because formats refer to
            // fonts, fills and borders by position.
            fonts.emplace_back();
        } else if (section == u"fonts" && !fonts.empty()) {
            if (name == u"b")
                fonts.back().bold = flagOn(attrs);
            else if (name == u"i")
                fonts.back().italic = flagOn(attrs);
            else if (name == u"color")
                fonts.back().color = colourOf(attrs);
        } else if (section == u"fills" && name == u"fill") {
            fills.emplace_back();
        } else if (section == u"fills" && name == u"patternFill" && !fills.empty()) {
            // Fills that are not solid keep their place in the list but no colour. The usual first
            // two entries, "none" and "gray125", are of this kind.
            if (attrs.value(QLatin1String("patternType")) != u"solid")
                continue;
            // Reads up to the closing tag, which the reader also reports for a self-closing
            // element, so the loop ends there as well.
            while (!xml.atEnd()
                   && !(xml.readNext() == QXmlStreamReader::EndElement
                        && xml.name() == u"patternFill")) {
                if (xml.isStartElement() && xml.name() == u"fgColor")
                    fills.back() = colourOf(xml.attributes());
            }
        } else if (section == u"borders" && name == u"border") {
            borders.emplace_back();
        } else if (section == u"borders" && !borders.empty()
                   && (name == u"left" || name == u"right" || name == u"top"
                       || name == u"bottom")) {
            // The edge is worked out before the loop below moves the reader on, because the name
            // is only a view of its current token.
            const Edge edge = name == u"left" ? Edge::Left
                : name == u"right"            ? Edge::Right
                : name == u"top"              ? Edge::Top
                                              : Edge::Bottom;
            const auto weight = weightOfStyle(attrs.value(QLatin1String("style")));
            BorderLine line;
            // A copy for the same reason: the loop needs the name after the reader has moved.
            const QString side = name.toString();
            while (!xml.atEnd()
                   && !(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == side)) {
                if (xml.isStartElement() && xml.name() == u"color")
                    line.color = colourOf(xml.attributes()).value_or(0);
            }
            // A side without a known style stays unset, even if it names a colour.
            if (weight) {
                line.style = LineStyle::Continuous;
                line.weight = *weight;
                borders.back()[static_cast<std::size_t>(edge)] = line;
            }
        } else if (section == u"cellXfs" && name == u"xf") {
            Style style;
            // A missing attribute reads as 0 and so selects the first entry of its list.
            const auto index = [&](const char *attr) {
                return attrs.value(QLatin1String(attr)).toInt();
            };
            const std::size_t font = static_cast<std::size_t>(index("fontId"));
            const std::size_t fill = static_cast<std::size_t>(index("fillId"));
            const std::size_t border = static_cast<std::size_t>(index("borderId"));
            // An index beyond the list leaves the defaults in place; a negative one becomes a huge
            // number in the cast and is caught by the same test.
            if (font < fonts.size()) {
                style.fontColor = fonts[font].color;
                style.bold = fonts[font].bold;
                style.italic = fonts[font].italic;
            }
            if (fill < fills.size())
                style.fill = fills[fill];
            if (border < borders.size())
                style.edges = borders[border];
            // The alignment is a child element, so the format is complete only at its closing tag.
            while (!xml.atEnd()
                   && !(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == u"xf")) {
                if (xml.isStartElement() && xml.name() == u"alignment")
                    style.alignment = alignmentOf(
                        xml.attributes().value(QLatin1String("horizontal")));
            }
            m_styles.push_back(style);
        }
    }
    // Keeps at least one style in the table, because styleOf falls back to the first one.
    if (m_styles.empty())
        m_styles.emplace_back();

    std::vector<QString> shared;
    if (strings) {
        for (QXmlStreamReader xml(*strings); !xml.atEnd();) {
            // The order in the file gives the index that cells of type "s" store.
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
                shared.push_back(richText(xml));
        }
    }

    // A second load must not mix the cells and columns of two files.
    m_cells.clear();
    m_columns.clear();
    int row = 0;
    for (QXmlStreamReader xml(*sheet); !xml.atEnd();) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto attrs = xml.attributes();
        if (xml.name() == u"sheetFormatPr"
            && attrs.hasAttribute(QLatin1String("defaultColWidth"))) {
            m_defaultWidth = attrs.value(QLatin1String("defaultColWidth")).toDouble();
        } else if (xml.name() == u"col") {
            Column column;
            column.min = attrs.value(QLatin1String("min")).toInt();
            column.max = attrs.value(QLatin1String("max")).toInt();
            // A column entry may carry only a style; the flag tells that from a width of 0.
            column.hasWidth = attrs.hasAttribute(QLatin1String("width"));
            column.width = attrs.value(QLatin1String("width")).toDouble();
            column.style = attrs.value(QLatin1String("style")).toInt();
            m_columns.push_back(column);
        } else if (xml.name() == u"row") {
            row = attrs.hasAttribute(QLatin1String("r")) ? attrs.value(QLatin1String("r")).toInt()
                                                         : row + 1;
        } else if (xml.name() == u"c") {
            // One name passed as both corners gives a range of a single cell, so top and left are
            // its row and column.
            const auto parsed = CellRange::fromNames(attrs.value(QLatin1String("r")),
                                                     attrs.value(QLatin1String("r")));
            if (!parsed) {
                *error =
                    QStringLiteral("bad cell reference %1").arg(attrs.value(QLatin1String("r")));
                return false;
            }
            FileCell cell;
            cell.style = attrs.value(QLatin1String("s")).toInt();
            const QString type = attrs.value(QLatin1String("t")).toString();
            // Each read inside stops at the end of <v> or <is>, so the loop goes on to the end of
            // the cell. A cell with neither keeps an empty value but still brings its style.
            while (!xml.atEnd()
                   && !(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == u"c")) {
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == u"v") {
                    const QString v = xml.readElementText();
                    // For type "s" the number is a position in the shared list: "3" is its fourth
                    // text. Type "str" is the text result of a formula and may hold escapes; other
                    // values are kept as written.
                    if (type == u"s")
                        cell.value = shared.at(static_cast<std::size_t>(v.toInt()));
                    else
                        cell.value = type == u"str" ? unescape(v) : v;
                } else if (xml.name() == u"is") {
                    cell.value = richText(xml);
                }
            }
            m_cells[{parsed->top, parsed->left}] = cell;
        }
    }
    return true;
}

// A stored cell's own style counts, even if the cell is empty; otherwise that of the column entry,
// the last one if several cover the column; otherwise style 0. An index outside the table also
// gives the first style.
const XlsxLooks::Style &XlsxLooks::styleOf(int row, int column) const
{
    std::size_t style = 0;
    const auto it = m_cells.find({row, column});
    if (it != m_cells.end()) {
        style = static_cast<std::size_t>(it->second.style);
    } else {
        for (const Column &c : m_columns) {
            if (column >= c.min && column <= c.max)
                style = static_cast<std::size_t>(c.style);
        }
    }
    return style < m_styles.size() ? m_styles[style] : m_styles.front();
}

// Cells missing from the file have an empty value and the look of their column.
CellLooks XlsxLooks::cell(int row, int column) const
{
    const Style &style = styleOf(row, column);
    CellLooks looks;
    const auto it = m_cells.find({row, column});
    if (it != m_cells.end())
        looks.value = it->second.value;
    looks.fill = style.fill;
    looks.fontColor = style.fontColor.value_or(0);
    looks.bold = style.bold;
    looks.italic = style.italic;
    looks.alignment = style.alignment;
    looks.edges = style.edges;
    // A line between two cells may be stored with either one. If A2 has a right side and B2 no
    // left side, B2 gets the line of A2, just as Sheet reports a shared line from both sides.
    const std::pair<Edge, std::pair<int, int>> neighbours[] = {{Edge::Left, {row, column - 1}},
                                                               {Edge::Top, {row - 1, column}},
                                                               {Edge::Right, {row, column + 1}},
                                                               {Edge::Bottom, {row + 1, column}}};
    for (const auto &[edge, at] : neighbours) {
        BorderLine &line = looks.edges[static_cast<std::size_t>(edge)];
        // The cell's own line has priority, and row 1 and column 1 have no neighbour above or to
        // the left.
        if (line.isSet() || at.first < 1 || at.second < 1)
            continue;
        const Edge facing = edge == Edge::Left ? Edge::Right
            : edge == Edge::Right              ? Edge::Left
            : edge == Edge::Top                ? Edge::Bottom
                                               : Edge::Top;
        // Looked up through styleOf, so a neighbour without a stored cell still contributes the
        // border of its column style.
        line = styleOf(at.first, at.second).edges[static_cast<std::size_t>(facing)];
    }
    return looks;
}

// Takes the first entry that covers the column and has a width, and otherwise the sheet's default
// as stored, with no padding taken off.
double XlsxLooks::columnWidth(int column) const
{
    // A stored width holds the character cells plus five pixels of padding at the
    // standard font's seven pixels per character.
    constexpr double kPadding = 5.0 / 7.0;
    for (const Column &c : m_columns) {
        // A stored 9.7109375 gives about 8.997 rather than 9, so compare widths with a tolerance.
        // A width smaller than the padding gives 0, not a negative number.
        if (column >= c.min && column <= c.max && c.hasWidth)
            return c.width > kPadding ? c.width - kPadding : 0;
    }
    return m_defaultWidth;
}

} // namespace songrove::testing
