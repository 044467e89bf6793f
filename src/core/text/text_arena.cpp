/*
 * Stores texts in blocks addressed by 32-bit offsets and reads them back through CellText in one
 * of two forms. append tries one byte a character first and falls back to UTF-16 only when a
 * character has no code; comparison of whole texts relies on that order. Writing goes through
 * room, then commit, and startBlocks supplies memory when the current block is too short.
 */
#include "core/text/text_arena.h"

#include "core/text/cp1251.h"
#include "core/text/cp1251_blocks.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace songrove {

void adviseLargePages(void *data, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    // madvise needs a page-aligned start, so the range shrinks to the whole pages inside the
    // buffer: 0x3000 bytes at 0x1010 give 0x2000 to 0x4000. A buffer holding no whole page is left
    // alone.
    constexpr std::uintptr_t kPage = 4096;
    const std::uintptr_t begin = (std::uintptr_t(data) + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t end = (std::uintptr_t(data) + bytes) & ~(kPage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE); // only advice
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

bool CellText::containsAny(char16_t c) const
{
    // Each code is decoded and compared as a unit, so a character that has no code is simply not
    // found.
    return visit([c](const auto *chars, qsizetype size) {
        for (qsizetype i = 0; i < size; ++i) {
            if (unitOf(chars[i]) == c)
                return true;
        }
        return false;
    });
}

char16_t *CellText::writeUnits(char16_t *out) const
{
    if (m_wide)
        return std::copy(units(), units() + m_size, out);
    return cp1251::decodeInto(out, bytes(), m_size);
}

QString CellText::toString() const
{
    if (m_size == 0)
        return QString();
    if (m_wide)
        return QString(reinterpret_cast<const QChar *>(units()), m_size);
    QString text(m_size, Qt::Uninitialized);
    writeUnits(reinterpret_cast<char16_t *>(text.data()));
    return text;
}

void CellText::appendTo(QString &out) const
{
    if (m_size == 0)
        return;
    if (m_wide) {
        out.append(reinterpret_cast<const QChar *>(units()), m_size);
        return;
    }
    // The old length is taken before the resize and the data pointer after it, as resizing may
    // move the buffer.
    const qsizetype had = out.size();
    out.resize(had + m_size);
    writeUnits(reinterpret_cast<char16_t *>(out.data()) + had);
}

bool operator==(CellText a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    if (a.isWide())
        return QStringView(a.units(), a.size()) == b;
    const char16_t *units = b.utf16();
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (unitOf(static_cast<unsigned char>(a.bytes()[i])) != units[i])
            return false;
    }
    return true;
}

bool operator==(CellText a, CellText b)
{
    // Each text has one form, narrow when it can be: two forms differ in some character.
    if (a.size() != b.size() || a.isWide() != b.isWide())
        return false;
    if (a.isEmpty())
        return true;
    const size_t bytes = size_t(a.size()) * (a.isWide() ? 2 : 1);
    return std::memcmp(a.bytes(), b.bytes(), bytes) == 0;
}

TextArena::~TextArena()
{
    // A long text spans several entries that point into one allocation; only the first owns it,
    // and freeing the others would be an error.
    for (const Block &block : m_blocks) {
        if (block.owned)
            std::free(block.data);
    }
}

void TextArena::startBlocks(int block, quint64 bytes)
{
    // Blocks too small for the text are passed over: they hold nothing and take no memory.
    while (block <= kDoublings && blockBytes(block) < bytes)
        ++block;
    // Past the doubling blocks the size is fixed at 2 MB, so a long text takes several in a row: 5
    // MB gives a span of 3.
    int span = 1;
    if (block > kDoublings)
        span = int((bytes + blockBytes(block) - 1) / blockBytes(block));
    const quint64 begin = blockStart(block);
    const quint64 end = blockStart(block + span);
    // Offsets must fit 32 bits. The check comes before the allocation, so the arena is unchanged
    // when it throws.
    if (end > quint64(kMostBytes) || end <= begin)
        throw std::bad_alloc();
    const size_t size = size_t(end - begin);
    char *data = static_cast<char *>(std::malloc(size));
    if (!data)
        throw std::bad_alloc();
    if (size >= size_t(1) << kFullBits)
        adviseLargePages(data, size);
    m_skipped += qint64(begin - m_next);
    m_blocks.resize(size_t(block + span));
    // Each spanned block gets its own pointer, because a later text may begin in the room left in
    // the last one and placeOf looks up the block by offset.
    for (int k = 0; k < span; ++k)
        m_blocks[size_t(block + k)] = {data + (blockStart(block + k) - begin), k == 0};
    m_block = data;
    m_blockStart = begin;
    m_next = begin;
    m_end = end;
}

char *TextArena::roomInNewBlock(qsizetype bytes)
{
    // Blocks follow one another without gaps in offsets, so the end of the current block is the
    // start of the next. Block starts are even, so the room also suits UTF-16.
    startBlocks(m_blocks.empty() ? 0 : blockOf(m_end), quint64(std::max<qsizetype>(bytes, 1)));
    return m_block;
}

namespace {

// One byte a character, for every character but a few that the block rule needs a rule
// for: none here.
constexpr cp1251::BlockRule kEveryCode{true, {u'\uFFFF', u'\uFFFF'}};

// The codes of the text written to out (room for its size); false when a character has
// none.
bool encodeCodes(QStringView text, char *out)
{
    const char16_t *in = text.utf16();
    const qsizetype size = text.size();
    // A false here does not settle the matter: the loop below tries each character again and
    // overwrites out from its beginning.
    if (cp1251::encodeWholeInBlocks(in, size, out, kEveryCode))
        return true;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = in[i];
        if (u < 0x80) {
            out[i] = char(u);
        } else if (cp1251::isLetter(u)) {
            out[i] = char(cp1251::letterCode(u));
        } else if (const auto code = cp1251::codeOf(QChar(u))) {
            out[i] = char(*code);
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

TextRef TextArena::append(QStringView text)
{
    const qsizetype size = text.size();
    if (size == 0)
        return {};
    // A failed attempt is not committed, so its room is used again. With the next offset at 7, a
    // three-character wide text starts at 8, takes 6 bytes and leaves the next offset at 14.
    if (encodeCodes(text, room(size)))
        return commit(size);
    char *units = room(size * 2, true);
    std::memcpy(units, text.utf16(), size_t(size) * 2);
    return commit(size, true);
}

TextRef TextArena::append(CellText text)
{
    // A part cut from a wide text may need no UTF-16 by itself, so it is encoded afresh; this
    // keeps one form for each stored text.
    if (text.isWide())
        return append(QStringView(text.units(), text.size()));
    return appendCodes(QByteArrayView(text.bytes(), text.size()));
}

} // namespace songrove
