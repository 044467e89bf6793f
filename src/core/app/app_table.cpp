// The use cases on the table's order and its texts: the sorts, Find and Find and check.
#include "core/app/songrove_app.h"

#include "core/search/messages.h"

namespace songrove::app {

Outcome SongroveApp::sort(SortCommand command)
{
    Outcome outcome;
    const SortResult sorted = sortCatalogue(m_catalogue, command, [this] { activate(); });
    if (!sorted.ok)
        outcome.fail(MessageKind::Error, sorted.message);
    return outcome;
}

FindStepOutcome SongroveApp::find(TableCell current, FindButton button)
{
    FindStepOutcome outcome;
    // What the user typed into the table since it was last stored goes to the stores first:
    // the activation step that shows the marks rebuilds the table from them.
    m_catalogue.StoreTable();
    outcome.step = m_finder.search(m_catalogue, current, button);
    switch (outcome.step.outcome) {
    case FindOutcome::Found:
    case FindOutcome::AskFromBeginning:
    case FindOutcome::AskFromEnd:
        break;
    case FindOutcome::NotFoundAtStart:
    case FindOutcome::NotFoundAtEnd:
        outcome.say(MessageKind::Information, searchmsg::kNotFound);
        break;
    case FindOutcome::NotFoundRussian:
        outcome.say(MessageKind::Information, searchmsg::kNotFoundRussian);
        break;
    }
    return outcome;
}

Outcome SongroveApp::declineWrap() const
{
    Outcome outcome;
    outcome.status = Status::Cancelled;
    outcome.say(MessageKind::Information, searchmsg::kNotFoundRussian);
    return outcome;
}

CheckAllOutcome SongroveApp::checkAll()
{
    CheckAllOutcome outcome;
    m_catalogue.StoreTable();
    outcome.found = m_finder.checkAll(m_catalogue);
    outcome.say(MessageKind::Information, searchmsg::foundAndMarked(outcome.found.count));
    return outcome;
}

CheckAllOutcome SongroveApp::checkAllInListFile(const QString &fileName,
                                                const FoundRow &found) const
{
    CheckAllOutcome outcome;
    const ListFindOutcome done = findInListFile(fileName, m_finder.text(), m_finder.caseSensitive(),
                                                found);
    if (!done.read.ok()) {
        outcome.fail(MessageKind::Error, done.read.failure.message);
        return outcome;
    }
    outcome.found.count = done.count;
    outcome.say(MessageKind::Information, searchmsg::foundAndMarked(done.count));
    return outcome;
}

} // namespace songrove::app
