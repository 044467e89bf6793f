#pragma once

#include "core/catalogue/catalogue.h"
#include "core/text/text_pool.h"

#include <QByteArrayView>
#include <QStringView>

#include <array>
#include <vector>

namespace songrove {

// Writes new rows at the end of the table or of the row store, each text straight into the
// catalogue's own store: what a reader of many rows uses instead of setCell. Rows are added
// one at a time, and the cells of the last row are written in any order. Nothing else may
// change the catalogue while a writer writes to it.
class RowWriter
{
public:
    // The table's data rows replaced: none at first (the header row stays), then each row
    // added. The stores are left as they are.
    static RowWriter replacingTable(Catalogue &catalogue, int expectedRows = 0);
    // Rows added to the row store after its first m, m raised with each.
    static RowWriter appendingToStore(Catalogue &catalogue, int expectedRows = 0);

    int rowCount() const { return *m_count; }
    // A new last row, every cell empty.
    void addRow();

    // The cells of the last row: columns 0 to 9 of the table, or 1 to 9 of the store.
    void setText(int column, QStringView text);
    void setText(Column column, QStringView text) { setText(col(column), text); }
    // A text given by its Windows-1251 codes, one byte a character.
    void setCodes(int column, QByteArrayView codes);
    void setCodes(Column column, QByteArrayView codes) { setCodes(col(column), codes); }
    // Room for a text of up to `bytes` Windows-1251 codes, and the text of `length` codes
    // then written there.
    char *codesRoom(int column, qsizetype bytes);
    void commitCodes(int column, qsizetype length);
    // The text shared with every equal one given to the same pool before.
    void setPooled(int column, CellText text, TextPool &pool);
    // The text shared with the same column of the row before when it is equal.
    void setRepeated(int column, QStringView text);
    void setRepeated(Column column, QStringView text) { setRepeated(col(column), text); }

private:
    RowWriter(std::array<TextColumn, kColumnCount> &columns, int firstColumn, int *count,
              int expectedRows);
    void put(int column, TextRef ref) { m_refs[size_t(column)]->back() = ref; }

    int m_firstColumn;
    int *m_count;
    std::array<std::vector<TextRef> *, kColumnCount> m_refs{};
    std::array<TextArena *, kColumnCount> m_arenas{};
};

} // namespace songrove
