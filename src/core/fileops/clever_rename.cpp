/*
 * Puts a word in front of names in two steps: the name cells of matching rows are rewritten first,
 * then renameFromNameColumn turns the changed cells into renames on disk. One WordSearch serves
 * both the row test and the name test, so they follow the same case rule. The cells are what links
 * the steps, so a run that does not start has to put them back.
 */
#include "core/fileops/clever_rename.h"

#include "core/fileops/messages.h"
#include "core/fileops/word_search.h"

namespace songrove::fileops {
namespace {

bool wantsWord(const WordSearch &search, const QString &name, CleverCondition condition)
{
    switch (condition) {
    case CleverCondition::NotInName:
        return !search.occursIn(search.comparable(name));
    case CleverCondition::NotInFirstHalf: {
        const QString folded = search.comparable(name);
        // The half is rounded down and counts the extension: of "BEATLES.KAR" (11 units) the first
        // 5, "BEATL", are searched, so the word "BEATLES" counts as missing there and is added
        // again.
        return !search.occursIn(QStringView(folded).left(folded.size() / 2));
    }
    case CleverCondition::Always:
        break;
    }
    return true;
}

} // namespace

int markCleverNames(Catalogue &catalogue, const QString &word, const CleverRenameOptions &options)
{
    const WordSearch search(word, options.caseSensitive);
    int changed = 0;
    for (int r = 1; r <= catalogue.rowCount(); ++r) {
        if (!search.inRow(catalogue, r))
            continue;
        const QString name = catalogue.cell(Column::Name, r);
        if (!wantsWord(search, name, options.condition))
            continue;
        catalogue.setCell(Column::Name, r, word + kCleverJoiner + name);
        ++changed;
    }
    return changed;
}

RenameRunReport cleverRename(Catalogue &catalogue, const QString &word,
                             const CleverRenameOptions &options, RenameRunSetup setup)
{
    // Taken before the cells are marked. Without it a second try under Always would put the word
    // in front twice.
    std::vector<QString> before(static_cast<size_t>(catalogue.rowCount()));
    for (int r = 1; r <= catalogue.rowCount(); ++r)
        before[static_cast<size_t>(r - 1)] = catalogue.cell(Column::Name, r);
    markCleverNames(catalogue, word, options);
    setup.kind = RenamingKind::Clever;
    setup.failureText = [](const QString &path) {
        return fileopsmsg::nameColumnFailure(path, true);
    };
    RenameRunReport report = renameFromNameColumn(catalogue, setup);
    // A run that did not start leaves the names as they were, so that it can be run again.
    if (!report.notStarted.isEmpty()) {
        for (int r = 1; r <= catalogue.rowCount(); ++r)
            catalogue.setCell(Column::Name, r, before[static_cast<size_t>(r - 1)]);
    }
    return report;
}

} // namespace songrove::fileops
