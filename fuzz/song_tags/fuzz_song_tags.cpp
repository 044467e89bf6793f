// The tags of arbitrary bytes as MPEG audio and as MP4, whole and as a file known only at
// its start and end: a damaged tag gives what could be read, never a crash.
#include "core/formats/tag_reader.h"

#include <cstdint>

using namespace songrove::formats;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    MemorySource whole(bytes);
    readTags(whole, TaggedKind::Mpeg);
    readTags(whole, TaggedKind::Mp4);
    const qsizetype half = bytes.size() / 2;
    SparseSource sparse(qint64(size) * 3, bytes.first(half), bytes.sliced(half));
    readTags(sparse, TaggedKind::Mpeg);
    return 0;
}
