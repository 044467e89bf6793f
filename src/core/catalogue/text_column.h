#pragma once

#include "core/text/text_arena.h"

#include <memory>
#include <vector>

namespace songrove {

// The texts of one column of cells: one TextRef per row into the column's arena. Copies
// share the refs until one of them is written to, which then takes a copy of its own
// first, so that the table and its stored copy hold one column of refs between two edits.
// They share the arena too: texts are only ever added to it, so whatever one copy adds
// leaves the other's texts as they were.
class TextColumn
{
public:
    int size() const { return m_refs ? int(m_refs->size()) : 0; }
    TextRef ref(int i) const { return (*m_refs)[size_t(i)]; }
    const TextRef *refs() const { return m_refs ? m_refs->data() : nullptr; }
    CellText text(int i) const
    {
        const TextRef r = ref(i);
        return r.isEmpty() ? CellText() : m_arena->text(r);
    }
    CellText text(TextRef r) const { return r.isEmpty() ? CellText() : m_arena->text(r); }

    // The arena new texts of this column go to.
    TextArena &arena()
    {
        if (!m_arena)
            m_arena = std::make_shared<TextArena>();
        return *m_arena;
    }
    const TextArena *arenaIfAny() const { return m_arena.get(); }
    bool sharesArenaWith(const TextColumn &other) const
    {
        return m_arena && m_arena == other.m_arena;
    }

    // The column's own refs, to be written: copied first when they are shared.
    std::vector<TextRef> &edit()
    {
        if (!m_refs)
            m_refs = std::make_shared<std::vector<TextRef>>();
        else if (m_refs.use_count() > 1)
            m_refs = std::make_shared<std::vector<TextRef>>(*m_refs);
        return *m_refs;
    }
    // Row i names the text r of this column's arena.
    void set(int i, TextRef r)
    {
        const TextRef old = ref(i);
        if (old == r)
            return;
        noteDropped(old);
        edit()[size_t(i)] = r;
    }
    // Row i holds a copy of the text of row j of `from`, shared when both use one arena.
    void copyFrom(int i, const TextColumn &from, int j)
    {
        const TextRef r = from.ref(j);
        set(i, r.isEmpty() || sharesArenaWith(from) ? r : arena().append(from.text(r)));
    }
    // New rows are empty.
    void resize(int n)
    {
        if (n == size())
            return;
        for (int i = n; i < size(); ++i)
            noteDropped(ref(i));
        edit().resize(size_t(n));
    }
    // No rows, and a fresh arena for the next texts.
    void clear()
    {
        m_refs.reset();
        m_arena.reset();
    }
    // The refs given, which name texts of `arena`.
    void assign(std::vector<TextRef> refs, std::shared_ptr<TextArena> arena)
    {
        m_refs = std::make_shared<std::vector<TextRef>>(std::move(refs));
        m_arena = std::move(arena);
    }
    const std::shared_ptr<TextArena> &sharedArena() const { return m_arena; }

    // True when both hold the very same refs into the same arena, not only equal texts:
    // what one holds, the other holds too, until either is written.
    bool isSameAs(const TextColumn &other) const
    {
        return (m_refs == other.m_refs && m_arena == other.m_arena)
            || (size() == 0 && other.size() == 0);
    }

private:
    void noteDropped(TextRef r)
    {
        if (!r.isEmpty())
            m_arena->noteDropped(r.bytes());
    }

    std::shared_ptr<std::vector<TextRef>> m_refs;
    std::shared_ptr<TextArena> m_arena;
};

// When most of the texts of their arena are ones no cell names any more (edits, marks set
// and cleared), the two columns of one table column and its stored copy get a fresh arena
// with only the texts they name; a text that several cells name stays one text. Columns
// whose arenas differ are looked at one by one.
void compactWastefulColumns(TextColumn &table, TextColumn &stored);

} // namespace songrove
