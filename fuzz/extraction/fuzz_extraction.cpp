// Arbitrary bytes as the first block of a karaoke file.
#include "core/scan/extraction.h"

#include "core/catalogue/row_writer.h"

#include <QTimeZone>

#include <cstddef>
#include <cstdint>

using namespace songrove;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const KaraokeTextExtractor extractor;
    static StampTexts stamps(QLocale::c(), QTimeZone::utc());

    const QByteArrayView block(reinterpret_cast<const char *>(data), qsizetype(size));
    const DescriptiveViews texts = extractor.extractViews(block);
    // Every text is a piece of the part of the block that is looked at.
    const QByteArrayView looked = block.first(std::min<qsizetype>(block.size(), kBlockSize));
    for (const QByteArrayView *text : {&texts.song, &texts.group, &texts.madeBy, &texts.comments}) {
        if (!text->isEmpty()
            && (text->data() < looked.data()
                || text->data() + text->size() > looked.data() + looked.size()))
            __builtin_trap();
    }

    FileFacts file;
    file.name = QStringLiteral("fuzz.kar");
    file.location = locationOf(QStringLiteral("/fuzz"));
    file.size = qint64(size);
    file.modifiedSecs = size > 8
        ? qint64(data[0]) << 24 | qint64(data[1]) << 16 | qint64(data[2]) << 8
        : 0;
    // The row a scan writes into the store is the row made of the same texts.
    const StoredRow row = makeRow(texts, file, stamps);
    Catalogue catalogue;
    {
        RowWriter rows = RowWriter::appendingToStore(catalogue);
        rows.addRow();
        rows.setRepeated(Column::Location, file.location);
        fillScannedRow(rows, "fuzz.kar", texts, file.size, file.modifiedSecs, stamps);
    }
    if (catalogue.storedRow(1) != row)
        __builtin_trap();
    cleanUpText(block.toByteArray());
    return 0;
}
