#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <functional>
#include <optional>

// A fast reader of the cells of an .xlsx worksheet part, for the plain UTF-8 shape that
// spreadsheet programs write. It takes no chances: whatever it does not know exactly
// (comments, other encodings, prefixed names, unknown entities, elements it does not
// expect) makes it give up, and the caller reads the part with the full XML reader.
namespace songrove {

// One <c> element as it stands: its attributes r, t and s, and its content.
struct ScannedCell {
    QByteArrayView ref;
    QByteArrayView type;
    QByteArrayView style;
    bool haveV = false;
    QString v;                         // the text of <v>
    std::optional<QString> inlineText; // the text of <is>
};

struct SheetScanHandler {
    // A <row> element begins; `r` is its r attribute (empty when it has none).
    std::function<bool(QByteArrayView r)> row;
    std::function<bool(ScannedCell &cell)> cell;
};

inline constexpr qsizetype kSheetScanChunk = qsizetype(256) << 10;

enum class SheetScan {
    Complete,    // every cell up to </sheetData> was handed over
    Stopped,     // a handler returned false
    Unsupported, // the part needs the full XML reader; what was handed over is void
};

// Reads the part from its device a chunk at a time; the handler gets each row once the
// row has been read whole. The texts of inline strings come decoded (see
// decodeXlsxEscapes). Any failure of the device makes the part Unsupported: the full
// reader reads it again and reports what is wrong.
SheetScan scanSheetCells(QIODevice &part, const SheetScanHandler &handler,
                         qsizetype chunkBytes = kSheetScanChunk);
SheetScan scanSheetCells(const QByteArray &xml, const SheetScanHandler &handler,
                         qsizetype chunkBytes = kSheetScanChunk);

// Texts of the format write a character that XML cannot carry as "_xHHHH_", and an
// underscore that would begin such a sequence as "_x005F_". Decoded left to right, so
// that what an escaped underscore introduces stays as it stands.
QString decodeXlsxEscapes(QString text);

// UTF-8 bytes of the part as text, a byte-order mark at their start kept as U+FEFF, as the
// XML reader keeps it (QString::fromUtf8 drops it there).
QString sheetText(QByteArrayView bytes);

} // namespace songrove
