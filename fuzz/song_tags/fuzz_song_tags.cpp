// The tags of arbitrary bytes as MPEG audio and as MP4, whole and as a file known only at
// its start and end: a damaged tag gives what could be read, never a crash. An ID3v2 tag
// that the plain reader takes must read as TagLib reads it.
#include "core/formats/id3v2_texts.h"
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

    if (const std::optional<TagTexts> plain = readPlainId3v2(bytes)) {
        // The tag alone, so that TagLib finds no other tag at its end.
        const QByteArrayView tag = bytes.first(id3v2TagSize(bytes));
        const bool otherTags = tag.size() >= 128
            && (tag.sliced(tag.size() - 128).startsWith("TAG") || tag.contains("APETAGEX"));
        MemorySource alone(tag);
        if (!otherTags && *plain != readTagsByTagLib(alone, TaggedKind::Mpeg))
            __builtin_trap();
    }
    return 0;
}
