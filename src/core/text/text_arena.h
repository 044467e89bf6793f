#pragma once

#include "core/text/cp1251.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <bit>
#include <cstring>
#include <new>
#include <vector>

namespace songrove {

// Advises the system to back a large buffer with large pages: a reader that writes many
// texts into fresh memory pays a fault for each small page the first time it is touched.
void adviseLargePages(void *data, size_t bytes);

// The character of one Windows-1251 code, as a UTF-16 unit.
inline char16_t unitOf(unsigned char code)
{
    if (code < cp1251::kHighCode)
        return code;
    if (code >= cp1251::kFirstLetterCode)
        return char16_t(code + cp1251::kLetterShift);
    return cp1251::kHigh[code - cp1251::kHighCode];
}

// A text as an arena holds it, without a copy: one byte a character (the Windows-1251 code
// of each) when the text has a code for every character, else UTF-16. Valid as long as the
// arena that gave it holds the text.
class CellText
{
public:
    constexpr CellText() = default;
    constexpr CellText(const char *bytes, qsizetype size) : m_data(bytes), m_size(size) {}
    constexpr CellText(const char16_t *units, qsizetype size)
        : m_data(units), m_size(size), m_wide(true)
    {
    }

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    bool isWide() const { return m_wide; }
    // The codes (narrow) or the units (wide).
    const char *bytes() const { return static_cast<const char *>(m_data); }
    const char16_t *units() const { return static_cast<const char16_t *>(m_data); }

    char16_t at(qsizetype i) const
    {
        return m_wide ? units()[i] : unitOf(static_cast<unsigned char>(bytes()[i]));
    }
    bool contains(char16_t c) const
    {
        if (m_wide || c >= 0x80)
            return containsAny(c);
        // An ASCII character is its own code, and no other code is it.
        for (qsizetype i = 0; i < m_size; ++i) {
            if (bytes()[i] == char(c))
                return true;
        }
        return false;
    }
    // The characters from pos on, n of them (a part of a text may have been written in the
    // other form: for reading, not for comparing with whole texts).
    CellText mid(qsizetype pos, qsizetype n) const
    {
        return m_wide ? CellText(units() + pos, n) : CellText(bytes() + pos, n);
    }
    QString toString() const;
    void appendTo(QString &out) const;
    // The UTF-16 units written to out (room for size() units); the end of what it wrote.
    char16_t *writeUnits(char16_t *out) const;

    // Calls f(codes, size) with the codes as unsigned char, or f(units, size) with the
    // UTF-16 units: one loop written once for both.
    template <typename F>
    decltype(auto) visit(F &&f) const
    {
        if (m_wide)
            return f(units(), m_size);
        return f(reinterpret_cast<const unsigned char *>(bytes()), m_size);
    }

    friend bool operator==(CellText a, QStringView b);
    friend bool operator==(CellText a, CellText b);

private:
    bool containsAny(char16_t c) const;

    // Never null, not even for the empty text: its bytes can go to memcpy and memchr.
    const void *m_data = "";
    qsizetype m_size = 0;
    bool m_wide = false;
};

// The UTF-16 unit of a character as visit() hands it over (a code: unitOf above).
inline char16_t unitOf(char16_t unit)
{
    return unit;
}

// Where an arena holds a text: the place of its first byte, its length in characters, and
// whether they are UTF-16 units. The empty text has length 0.
struct TextRef {
    quint32 offset = 0;
    quint32 length : 31 = 0;
    quint32 wide : 1 = 0;

    static TextRef of(quint64 offset, qsizetype length, bool wide)
    {
        TextRef ref;
        ref.offset = quint32(offset);
        ref.length = quint32(length) & 0x7FFFFFFFu;
        ref.wide = wide ? 1 : 0;
        return ref;
    }
    bool isEmpty() const { return length == 0; }
    // The bytes the text takes in its arena.
    qint64 bytes() const { return qint64(length) * (wide ? 2 : 1); }
    friend bool operator==(TextRef, TextRef) = default;
};

// Texts written one after the other into blocks of memory that never move, each named by a
// TextRef; a text is never changed once written, so that any number of cells can name it.
// The first blocks are small and double in size up to 2 MB, so that a small table costs
// little; a text too long for a block gets a block of its own.
class TextArena
{
public:
    // The most bytes an arena holds: its places are 32-bit; and the longest text.
    static constexpr qint64 kMostBytes = qint64(1) << 32;
    static constexpr quint64 kMostLength = 0x7FFFFFFF;

    TextArena() = default;
    TextArena(const TextArena &) = delete;
    TextArena &operator=(const TextArena &) = delete;
    ~TextArena();

    CellText text(TextRef ref) const
    {
        if (ref.length == 0)
            return {};
        const char *at = placeOf(ref.offset);
        if (ref.wide)
            return {reinterpret_cast<const char16_t *>(at), qsizetype(ref.length)};
        return {at, qsizetype(ref.length)};
    }

    // Room for a text of up to `bytes` bytes (aligned for UTF-16 when wide), valid until the
    // next room() or commit().
    char *room(qsizetype bytes, bool wide = false)
    {
        const quint64 start = wide ? (m_next + 1) & ~quint64(1) : m_next;
        if (m_block && start + quint64(bytes) <= m_end) {
            m_next = start;
            return m_block + (start - m_blockStart);
        }
        return roomInNewBlock(bytes);
    }
    // The text of `length` characters (codes, or UTF-16 units when wide) written at the
    // room given last.
    TextRef commit(qsizetype length, bool wide = false)
    {
        if (length <= 0)
            return {};
        if (quint64(length) > kMostLength)
            throw std::bad_alloc();
        const TextRef ref = TextRef::of(m_next, length, wide);
        m_next += quint64(ref.bytes());
        return ref;
    }

    // A copy of the text: one byte a character when Windows-1251 has a code for each of
    // them, else UTF-16.
    TextRef append(QStringView text);
    TextRef append(CellText text);
    // The same for the bytes of a text in Windows-1251.
    TextRef appendCodes(QByteArrayView codes)
    {
        if (codes.isEmpty())
            return {};
        std::memcpy(room(codes.size()), codes.data(), size_t(codes.size()));
        return commit(codes.size());
    }

    // Bytes taken by the texts written so far, the room left unused at the end of blocks
    // included.
    qint64 bytesUsed() const { return qint64(m_next) - m_skipped; }

    // Bytes of texts that a holder let go, which others may still name: once they are many,
    // the arena is worth making again without the texts nobody names.
    void noteDropped(qint64 bytes) { m_dropped += bytes; }
    qint64 droppedBytes() const { return m_dropped; }

private:
    static constexpr int kFirstBits = 9;                      // the first block: 512 bytes
    static constexpr int kFullBits = 21;                      // a full block: 2 MB
    static constexpr int kDoublings = kFullBits - kFirstBits; // blocks 1 to 12 double

    static int blockOf(quint64 offset)
    {
        if (offset < (quint64(1) << kFirstBits))
            return 0;
        if (offset < (quint64(1) << kFullBits))
            return int(std::bit_width(offset)) - kFirstBits;
        return kDoublings + int(offset >> kFullBits);
    }
    static quint64 blockStart(int block)
    {
        if (block == 0)
            return 0;
        if (block <= kDoublings)
            return quint64(1) << (block + kFirstBits - 1);
        return quint64(block - kDoublings) << kFullBits;
    }
    static quint64 blockBytes(int block)
    {
        return block == 0 ? quint64(1) << kFirstBits : blockStart(block + 1) - blockStart(block);
    }
    const char *placeOf(quint32 offset) const
    {
        const int block = blockOf(offset);
        return m_blocks[size_t(block)].data + (offset - blockStart(block));
    }
    // Makes the block (or the blocks, for a long text) from `block` on the current one.
    void startBlocks(int block, quint64 bytes);
    char *roomInNewBlock(qsizetype bytes);

    struct Block {
        char *data = nullptr; // none for a block passed over
        bool owned = false;   // false for the later blocks a long text spans
    };
    std::vector<Block> m_blocks;
    char *m_block = nullptr; // the current block, which begins at m_blockStart
    quint64 m_blockStart = 0;
    quint64 m_next = 0;   // where the next text begins
    quint64 m_end = 0;    // the end of the current block
    qint64 m_skipped = 0; // blocks passed over, which take no memory
    qint64 m_dropped = 0;
};

} // namespace songrove
