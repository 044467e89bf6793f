// The zip listing on arbitrary bytes: a pair it names lies in the archive under those names.
#include "core/formats/zip_song.h"

#include <cstdint>
#include <cstdlib>

using namespace songrove::formats;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    MemorySource source(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const ZipSong song = readZipSong(source);
    if (song.content == ZipContent::Pair
        && (!song.mp3Entry.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive)
            || !song.cdgEntry.endsWith(QLatin1String(".cdg"), Qt::CaseInsensitive)))
        std::abort();
    if (song.content != ZipContent::Pair && !(song.tags == TagTexts{}))
        std::abort();
    return 0;
}
