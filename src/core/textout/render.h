#pragma once

#include "core/settings/settings.h"
#include "core/text/work_progress.h"
#include "core/textout/rich_text.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <functional>

namespace songrove {
class Catalogue;
}

// The catalogue as running text: the export view, the save layout and the print layout,
// with their closing lines.
namespace songrove::textout {

// Pixel width of a text in the font the hanging indents are measured in.
using MeasureWidth = std::function<int(const QString &)>;

// Everything a rendering needs besides the catalogue.
struct RenderContext {
    TextFormatOptions options;
    // Width of a row number in the window's font (11 px MS Sans Serif). Required.
    MeasureWidth measure;
    QLocale locale = QLocale::system(); // month names of the date line
    QDateTime now;                      // the clock, read once by the caller
    int dpi = 96;                       // screen resolution, for pixel heights
    int basePixels = 13;                // the text areas' font height in pixels
    WorkProgress progress;              // counts the rows rendered; may be empty
};

// The context of a rendering from the text format options (the settings' or the format
// dialog's), the width of a row number and the clock.
RenderContext renderContextFor(const TextFormatOptions &options, MeasureWidth measure,
                               const QDateTime &now, const QLocale &locale = QLocale::system());

// A table without data rows gives no rendering: the text output shows kNoData instead.
inline bool showsNoData(bool tableHasRows)
{
    return !tableHasRows;
}

// The export view as the text window shows it, as plain text: the rendering of the
// catalogue, or kNoData alone for a table without data rows.
QString exportViewText(const Catalogue &catalogue, const RenderContext &context);

// Leading and trailing blanks and control characters (every code up to U+0020) removed.
QString trimmed(const QString &cell);

// "dd.mmm.yyyy  hh.mm.ss" with the locale's abbreviated month name (its trailing full
// stop dropped, so that the name sits between the two full stops of the pattern).
QString dateTimeWithMonthName(const QDateTime &when, const QLocale &locale);
// "dd.mm.yyyy  hh.mm.ss".
QString dateTimeNumeric(const QDateTime &when);

// The lines of one data row (1 to n).
QString exportLine(const Catalogue &catalogue, int row);
QString saveLine(const Catalogue &catalogue, int row);
QString printLine(const Catalogue &catalogue, int row);

// Title, rows, empty line and closing lines (text window mode 1).
RichText renderExportView(const Catalogue &catalogue, const RenderContext &context);
// Rows (no title, no file names), empty line and closing lines (mode 3).
RichText renderSaveLayout(const Catalogue &catalogue, const RenderContext &context);
// Heading with the date, rows in the larger size, and the chosen text (printing).
RichText renderPrintLayout(const Catalogue &catalogue, const RenderContext &context);

// What "OK" of the format dialog appends in mode 1: the numeric date line when
// "Add &date and time" is on, then the chosen text when "Add &next" is on.
QStringList formatDialogLines(const TextFormatOptions &options, const QDateTime &now);

// The text window's mode, read at each activation.
enum class TextMode : int {
    ExportView = 1, // render the catalogue
    OpenFile = 2,   // open a text file into the window
    SaveLayout = 3, // render the save layout and save it
    Keep = 4,       // keep the content once
};

// What one activation of the text window does.
struct Activation {
    bool appendNoData = false; // append kNoData and do nothing else
    bool clear = false;        // empty the visible area first
    TextMode action = TextMode::Keep;
};
// The activation rules; a Keep mode is consumed and becomes ExportView.
Activation activate(TextMode &mode, bool tableShown);

} // namespace songrove::textout
