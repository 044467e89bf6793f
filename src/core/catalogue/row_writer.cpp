/*
 * Appends rows to parallel text columns: each text goes into its column's arena, and the reference
 * that comes back is stored in the last row. The writer keeps pointers into the catalogue, its row
 * count included, so the catalogue must outlive it. Cells are written after addRow; without it, an
 * append to the store would overwrite the last row already there.
 */
#include "core/catalogue/row_writer.h"

#include <algorithm>

namespace songrove {

RowWriter::RowWriter(std::array<TextColumn, kColumnCount> &columns, int firstColumn, int *count,
                     int expectedRows)
    : m_firstColumn(firstColumn), m_count(count)
{
    for (int c = firstColumn; c < kColumnCount; ++c) {
        TextColumn &column = columns[size_t(c)];
        std::vector<TextRef> &refs = column.edit();
        refs.resize(size_t(*count));
        refs.reserve(size_t(std::max(*count, expectedRows)));
        m_refs[size_t(c)] = &refs;
        m_arenas[size_t(c)] = &column.arena();
    }
}

RowWriter RowWriter::replacingTable(Catalogue &catalogue, int expectedRows)
{
    for (TextColumn &column : catalogue.m_table)
        column.clear();
    // Zeroed before the constructor runs, which resizes every column to this count.
    catalogue.m_rows = 0;
    return RowWriter(catalogue.m_table, 0, &catalogue.m_rows, expectedRows);
}

RowWriter RowWriter::appendingToStore(Catalogue &catalogue, int expectedRows)
{
    // m can be set without regard to the rows held: with 10 stored rows, m = 12 becomes 10, while
    // m = 4 drops rows 5 to 10, so new rows follow the fourth.
    catalogue.m_storedCount = std::clamp(catalogue.m_storedCount, 0, catalogue.storeRowCount());
    for (int c = 1; c < kColumnCount; ++c)
        catalogue.m_store[size_t(c)].resize(catalogue.m_storedCount);
    return RowWriter(catalogue.m_store, 1, &catalogue.m_storedCount,
                     catalogue.m_storedCount + expectedRows);
}

void RowWriter::addRow()
{
    for (int c = m_firstColumn; c < kColumnCount; ++c)
        m_refs[size_t(c)]->emplace_back();
    ++*m_count;
}

void RowWriter::setText(int column, QStringView text)
{
    put(column, m_arenas[size_t(column)]->append(text));
}

void RowWriter::setCodes(int column, QByteArrayView codes)
{
    put(column, m_arenas[size_t(column)]->appendCodes(codes));
}

char *RowWriter::codesRoom(int column, qsizetype bytes)
{
    return m_arenas[size_t(column)]->room(bytes);
}

void RowWriter::commitCodes(int column, qsizetype length)
{
    put(column, m_arenas[size_t(column)]->commit(length));
}

void RowWriter::setPooled(int column, CellText text, TextPool &pool)
{
    TextArena &arena = *m_arenas[size_t(column)];
    put(column, pool.text(text, arena, [&] { return arena.append(text); }));
}

void RowWriter::setRepeated(int column, QStringView text)
{
    const std::vector<TextRef> &refs = *m_refs[size_t(column)];
    // The last entry is the cell being written, so the row above is at size - 2: index 3 of 5
    // rows.
    if (refs.size() >= 2) {
        const TextRef above = refs[refs.size() - 2];
        if (!above.isEmpty() && m_arenas[size_t(column)]->text(above) == text) {
            put(column, above);
            return;
        }
    }
    setText(column, text);
}

} // namespace songrove
