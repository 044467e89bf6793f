// The desktop-entry test of the play rule on the first bytes of arbitrary files: it never
// crashes, and what follows the first group header never changes its answer.
#include "core/fileops/play_rule.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using songrove::fileops::looksLikeDesktopEntry;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     static_cast<qsizetype>(size));
    const bool launcher = looksLikeDesktopEntry(bytes);
    if (launcher && !looksLikeDesktopEntry(bytes + "\nExec=x\n"))
        std::abort();
    return 0;
}
