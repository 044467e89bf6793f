// The UltraStar header reader on arbitrary bytes, as a whole file and as the start of one.
#include "core/formats/ultrastar_header.h"

#include <cstdint>
#include <cstdlib>

using namespace songrove::formats;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView head(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto whole = readUltraStarHeader(head, true);
    const auto start = readUltraStarHeader(head, false);
    // What a cut last line cannot hold the whole file holds too.
    if (start && !whole)
        std::abort();
    for (const auto &header : {whole, start}) {
        if (header
            && (header->title.contains(QLatin1Char('\n'))
                || header->artist.contains(QLatin1Char('\n'))))
            std::abort();
    }
    return 0;
}
