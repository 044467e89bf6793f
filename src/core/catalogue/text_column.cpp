#include "core/catalogue/text_column.h"

#include <bit>

namespace songrove {
namespace {

// Dropped texts are not worth the work of a new arena below this many bytes.
constexpr qint64 kLeastWaste = qint64(1) << 20;

bool isWasteful(const TextColumn &column)
{
    const TextArena *arena = column.arenaIfAny();
    return arena && arena->droppedBytes() > kLeastWaste
        && arena->droppedBytes() > arena->bytesUsed() / 2;
}

// The new place of each text of the old arena met so far, by its old ref.
class RefMap
{
public:
    explicit RefMap(size_t refs) : m_slots(std::bit_ceil(std::max<size_t>(16, 2 * refs))) {}

    // The new ref of `old`, or the one write() gives, remembered for the next time.
    template <typename Write>
    TextRef find(TextRef old, Write &&write)
    {
        const quint64 key = quint64(old.offset) | quint64(old.length) << 32
            | quint64(old.wide) << 63;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = (key * 0x9E3779B97F4A7C15ull) >> 20 & mask;; i = (i + 1) & mask) {
            Slot &slot = m_slots[i];
            if (slot.now.isEmpty()) {
                slot = {key, write()};
                return slot.now;
            }
            if (slot.key == key)
                return slot.now;
        }
    }

private:
    struct Slot {
        quint64 key = 0;
        TextRef now; // empty: a free slot
    };
    std::vector<Slot> m_slots;
};

void compactInto(TextColumn &column, RefMap &map, const std::shared_ptr<TextArena> &fresh)
{
    std::vector<TextRef> refs(column.refs(), column.refs() + column.size());
    for (TextRef &ref : refs) {
        if (!ref.isEmpty())
            ref = map.find(ref, [&] { return fresh->append(column.text(ref)); });
    }
    column.assign(std::move(refs), fresh);
}

void compactAlone(TextColumn &column)
{
    RefMap map(size_t(column.size()));
    compactInto(column, map, std::make_shared<TextArena>());
}

} // namespace

void compactWastefulColumns(TextColumn &table, TextColumn &stored)
{
    if (!table.sharesArenaWith(stored)) {
        if (isWasteful(table))
            compactAlone(table);
        if (isWasteful(stored))
            compactAlone(stored);
        return;
    }
    if (!isWasteful(table))
        return;
    const bool same = table.isSameAs(stored);
    const auto fresh = std::make_shared<TextArena>();
    RefMap map(size_t(table.size()) + (same ? 0 : size_t(stored.size())));
    compactInto(table, map, fresh);
    if (same)
        stored = table;
    else
        compactInto(stored, map, fresh);
}

} // namespace songrove
