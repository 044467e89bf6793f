// A pattern and a name from arbitrary bytes (the pattern up to the first zero byte, the
// name after it): every field a match gives is a piece of the name, without its blanks.
#include "core/formats/name_pattern.h"

#include <cstdint>
#include <cstdlib>

using namespace songrove::formats;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype zero = bytes.indexOf('\0');
    const QString pattern = QString::fromUtf8(zero < 0 ? bytes : bytes.first(zero));
    const QString name = QString::fromUtf8(zero < 0 ? QByteArrayView() : bytes.sliced(zero + 1));
    const NamePattern compiled(pattern);
    if (const std::optional<NameParts> parts = compiled.match(name)) {
        for (const QString *field : {&parts->song, &parts->singer, &parts->id}) {
            if (!name.contains(*field) || *field != field->trimmed())
                std::abort();
        }
        if (parts->song.isEmpty() && parts->singer.isEmpty() && parts->id.isEmpty())
            std::abort();
    }
    const NameParts fallback = compiled.partsOf(name);
    if (!name.contains(fallback.song))
        std::abort();
    return 0;
}
