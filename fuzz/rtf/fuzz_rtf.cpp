// The text window's file reader: RTF documents and plain text of any bytes. Whatever an
// RTF document held, writing what was read and reading it again gives the same model.
#include "core/textout/rtf.h"

#include <cstdint>
#include <cstdlib>

using namespace songrove::textout;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (looksLikeRtf(bytes) || (size > 0 && data[0] == '{')) {
        const RichText text = readRtf(bytes, 10);
        if (text.paragraphs.empty())
            std::abort();
        const RichText again = readRtf(writeRtf(text, QStringLiteral("MS Sans Serif")), 10);
        if (!(again == text))
            std::abort();
    } else {
        const RichText text = plainTextToRich(decodePlainText(bytes), CharFormat{});
        if (text.paragraphs.empty())
            std::abort();
    }
    return 0;
}
