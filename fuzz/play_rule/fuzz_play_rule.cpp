// The song types' content tests on the first bytes of arbitrary files: they never crash,
// and what follows the bytes they were given never changes a yes into a no.
#include "core/fileops/song_types.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace songrove::fileops;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     static_cast<qsizetype>(size));
    for (const SongType &type : songTypes()) {
        if (type.looksRight(bytes) && !type.looksRight(bytes + QByteArray(16, '\0')))
            std::abort();
    }
    return 0;
}
