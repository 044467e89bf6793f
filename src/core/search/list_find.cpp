/*
 * Runs one RowFinder over each row the list reader hands to the sink, counting and passing on hits
 * while the read is under way.
 */
#include "core/search/list_find.h"

#include "core/search/row_finder.h"

namespace songrove {

ListFindOutcome findInListFile(const QString &path, const QString &text, bool caseSensitive,
                               const FoundRow &found)
{
    ListFindOutcome outcome;
    RowFinder finder(text, caseSensitive);
    listfile::RowSink sink;
    sink.row = [&](int row, TableRow &cells) {
        if (!finder.holds(cells))
            return;
        ++outcome.count;
        // Calling an empty std::function would throw; without a callback the rows are only
        // counted.
        if (found)
            found(row, cells[static_cast<size_t>(Column::Name)]);
    };
    // The lambda holds references to this function's locals, and a failed read does not reset the
    // count.
    outcome.read = listfile::readListRows(path, sink);
    return outcome;
}

} // namespace songrove
