#pragma once

#include "core/catalogue/catalogue.h"
#include "core/scan/stamp_texts.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace songrove {

class RowWriter;

// The most bytes read from the start of a karaoke file.
inline constexpr qsizetype kBlockSize = 8192;
// Most "@T" and "@I" marker positions recorded per file, of each kind.
inline constexpr int kMaxMarkers = 1000;

// The two signature texts that the extraction recognises (Windows-1251 texts).
struct ExtractionOptions {
    QString karMakerSignature = QStringLiteral("Created with KarMaker: kmaker@kar.example.net");
    QString makedBySignature = QStringLiteral("maked by kar@example.net");
};

// The four descriptive texts of a karaoke file, as Windows-1251 bytes.
struct DescriptiveTexts {
    QByteArray song;
    QByteArray group;
    QByteArray madeBy;
    QByteArray comments;
};

// The same texts as pieces of the block they were cut from (valid while the block is).
struct DescriptiveViews {
    QByteArrayView song;
    QByteArrayView group;
    QByteArrayView madeBy;
    QByteArrayView comments;
};

// Turns the first block of a karaoke file into its descriptive texts by the byte-level
// rules: the eight segments after the first FF 03, the signatures, Soft Karaoke mode,
// the "@T"/"@I" marker fallback and the text clean-up. Reads nothing outside the block.
class KaraokeTextExtractor
{
public:
    explicit KaraokeTextExtractor(const ExtractionOptions &options = {});

    // block: the bytes read from offset 0 (at most kBlockSize are looked at).
    DescriptiveTexts extract(QByteArrayView block) const;
    // The same without copying: every text is a piece of block.
    DescriptiveViews extractViews(QByteArrayView block) const;

private:
    QByteArray m_karMaker;
    QByteArray m_makedBy;
};

// The clean-up that cuts a text at its first character outside both character sets
// (with the tail rule for mainly Latin texts). Exposed for tests.
QByteArray cleanUpText(QByteArray text);

// What the directory entry of one file tells.
struct FileFacts {
    QString name;            // the file name as found in the folder
    QString location;        // the folder path followed by the native separator "/"
    qint64 size = 0;         // bytes
    qint64 modifiedSecs = 0; // last modification, seconds since the epoch
};

// The location cell of a folder path given without a trailing separator.
inline QString locationOf(const QString &folder)
{
    return folder + QLatin1Char('/');
}

// The catalogue row (columns 1 to 9) of one karaoke file: the descriptive texts decoded
// from Windows-1251, the name, location, size in decimal digits, date and time.
StoredRow makeRow(const DescriptiveViews &texts, const FileFacts &file, StampTexts &stamps);

// The row of a scanned file but for its location (column 2), written into the writer's last
// row: the name from its bytes, the texts, size, date and time. A date that repeats the
// row before it is shared with it.
void fillScannedRow(RowWriter &row, QByteArrayView name, const DescriptiveViews &texts, qint64 size,
                    qint64 modifiedSecs, StampTexts &stamps);

// Both steps at once: the row of a file whose first bytes are block.
StoredRow extractRow(QByteArrayView block, const FileFacts &file,
                     const KaraokeTextExtractor &extractor, StampTexts &stamps);

} // namespace songrove
