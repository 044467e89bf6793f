#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <algorithm>
#include <array>

namespace songrove {

// Advises the system to back a large buffer with large pages: a scan or a list reader
// writes its rows and texts into fresh memory, and each small page costs a fault the first
// time it is touched.
void adviseLargePages(void *data, size_t bytes);

// Blocks of memory that the texts of many rows share, one after the other: a scan or a list
// reader makes one allocation per few thousand rows instead of one per cell. The cells made
// from a block hold their references to it like any QString; the count of a block is
// settled when the next block starts and when the arena goes, so that making a cell touches
// no counter.
class TextArena
{
public:
    TextArena() = default;
    // Blocks of at most blockUnits units (unless one text needs more), for a reader that
    // knows how much it can write in all.
    explicit TextArena(qsizetype blockUnits) : m_blockUnits(std::min(blockUnits, kBlockUnits)) {}
    ~TextArena() { settle(); }
    TextArena(const TextArena &) = delete;
    TextArena &operator=(const TextArena &) = delete;

    // Room for units UTF-16 units in the current block; a new block when they do not fit.
    char16_t *room(qsizetype units);
    // A cell for the text of length units at start, written into the room given last.
    QString cell(char16_t *start, qsizetype length)
    {
        ++m_cells;
        return QString(QArrayDataPointer<char16_t>(m_block, start, length));
    }
    // The room given last is used up to end.
    void used(char16_t *end) { m_next = end; }

    // Texts that many rows repeat one after the other (the folder, the day): written once
    // into the current block and shared from there by every cell that repeats them.
    enum class Repeated { Location, Date };
    QString repeated(Repeated which, QStringView text);

private:
    // Units of a full block (8 MB): large enough to hold whole large pages inside it.
    static constexpr qsizetype kBlockUnits = qsizetype(4) << 20;

    void settle();

    struct Repeat {
        const QTypedArrayData<char16_t> *block = nullptr; // the block it was written into
        char16_t *start = nullptr;
        qsizetype length = 0;
    };
    std::array<Repeat, 2> m_repeats{};

    QTypedArrayData<char16_t> *m_block = nullptr;
    char16_t *m_next = nullptr;
    char16_t *m_end = nullptr;
    int m_cells = 0; // cells made from the current block
    qsizetype m_blockUnits = kBlockUnits;
};

} // namespace songrove
