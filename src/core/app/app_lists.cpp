// The list-file use cases: Open list file, Save list and Save list as.
#include "core/app/songrove_app.h"

#include "core/listfile/list_commands.h"

namespace songrove::app {

namespace {

ListOutcome outcomeOf(const listfile::Outcome &done)
{
    ListOutcome outcome;
    outcome.fileName = done.fileName;
    switch (done.status) {
    case listfile::Outcome::Status::Done:
        break;
    case listfile::Outcome::Status::Cancelled:
        outcome.status = Status::Cancelled;
        break;
    case listfile::Outcome::Status::Failed:
        outcome.fail(MessageKind::Error, done.failure.message);
        break;
    }
    return outcome;
}

} // namespace

ListOutcome SongroveApp::openList(const QString &fileName, Progress &progress)
{
    m_catalogue.StoreTable();
    ListOutcome outcome;
    {
        WorkBar bar(progress);
        outcome = outcomeOf(listfile::openListFile(m_catalogue, fileName, bar.whole()));
    }
    if (!outcome.ok()) {
        // A damaged or foreign file loses nothing: the catalogue comes back from the stores,
        // which the load has not touched, before the message tells why.
        activate();
        return outcome;
    }
    m_tableShown = m_catalogue.rowCount() > 0;
    m_resultText.clear(); // it told of the table the list replaced
    return outcome;
}

ListOutcome SongroveApp::saveList(const AskListName &askName)
{
    const QString proposed = m_catalogue.listFileName.value_or(QString());
    return outcomeOf(listfile::saveList(m_catalogue, [&] { return askName(proposed); }));
}

ListOutcome SongroveApp::saveListAs(const AskListName &askName)
{
    const QString proposed = m_catalogue.listFileName.value_or(QString());
    return outcomeOf(listfile::saveListAs(m_catalogue, [&] { return askName(proposed); }));
}

ListOutcome SongroveApp::writeList(const QString &fileName)
{
    return outcomeOf(listfile::writeListFile(m_catalogue, fileName));
}

} // namespace songrove::app
